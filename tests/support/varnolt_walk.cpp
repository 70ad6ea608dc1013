// varnolt-walk: varnolt-run with the walk's start-up of the end-to-end tests
// (tests/support/walk_startup.h), so a developer can replay a walk script
// over the demo world and look at its PNGs:
//   build/tests/varnolt-walk --data build/data.zip --at 5:6 --script tests/e2e/scripts/the_lever.txt
//       --screenshot-every 10 /tmp/walk
// --at X:Y puts the hero on that cell of the village (default 8:6); every
// other flag is varnolt-run's.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/headless_runner.h"
#include "host/launcher_flags.h"
#include "tests/support/walk_startup.h"

namespace {

// Takes --at X:Y out of the arguments; false when its value is bad.
bool TakeStart(std::vector<char*>* args, WalkStart* at) {
  for (size_t i = 1; i + 1 < args->size(); ++i) {
    if (strcmp((*args)[i], "--at") != 0) continue;
    if (sscanf((*args)[i + 1], "%d:%d", &at->x, &at->y) != 2) return false;
    args->erase(args->begin() + long(i), args->begin() + long(i) + 2);
    return true;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  WalkStart at;
  if (!TakeStart(&args, &at)) {
    fprintf(stderr, "varnolt-walk: --at wants X:Y\n");
    return 2;
  }
  host::RunOptions options;
  bool help = false;
  std::string error = host::ParseRunFlags(int(args.size()), args.data(), &options, &help);
  if (error.empty() && !help) error = host::LoadRunFiles(&options);
  if (!error.empty() || help) {
    fprintf(help ? stdout : stderr, "%s\n%s", error.c_str(), host::kRunUsage);
    return help ? 0 : 2;
  }
  options.launcher.heapRegions = {24u << 20};
  std::vector<StandInEntry> screens;
  host::HeadlessRunner runner(options);
  runner.SetAfterInit([&](host::Launcher&) { StartWalkGame(at, &screens); });
  const int code = runner.Run().exitCode;
  for (const StandInEntry& e : screens) printf("entered %s %ld\n", e.name.c_str(), long(e.arg));
  ForgetWalkGlobals();
  return code;
}
