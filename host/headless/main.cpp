// varnolt-headless: runs the module without a window, on a virtual clock.
// Until the demo game runs, it performs the launcher self-check: the query,
// the init command over an empty archive, and the shutdown.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/launcher.h"
#include "host/launcher_flags.h"

namespace {

int Fail(const char* what) {
  fprintf(stderr, "varnolt-headless: self-check failed: %s\n", what);
  return 1;
}

int SelfCheck(const host::LauncherOptions& options) {
  host::VirtualClock clock;
  host::Launcher launcher(options, clock);
  if (launcher.Send(kCmdQuery) != kCmdQuery) return Fail("query left a request");
  if (launcher.Word(kHostWordEvent) != eg::kSize) return Fail("wrong EngineGlobals size");
  if (launcher.Word(kHostWordPoint) != __builtin_bswap32(kSoundCallbackToken)) {
    return Fail("wrong sound callback token");
  }
  launcher.Send(kCmdInit);
  launcher.Send(kCmdShutdown);
  printf("varnolt-headless: self-check passed (query, init over an empty archive, shutdown)\n");
  return 0;
}

void PrintHelp() {
  printf("usage: varnolt-headless [--self-check] [options]\n%s", host::LauncherFlagsHelp());
}

}  // namespace

int main(int argc, char** argv) {
  host::LauncherFlags flags;
  std::string error;
  for (int i = 1; i < argc; ++i) {
    const host::FlagResult result = host::ParseLauncherFlag(argc, argv, &i, &flags, &error);
    if (result == host::FlagResult::kTaken) continue;
    if (result == host::FlagResult::kNotMine && strcmp(argv[i], "--help") == 0) {
      PrintHelp();
      return 0;
    }
    if (result == host::FlagResult::kNotMine && strcmp(argv[i], "--self-check") == 0) continue;
    if (result == host::FlagResult::kNotMine) error = std::string("unknown option ") + argv[i];
    fprintf(stderr, "varnolt-headless: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (!host::FinishLauncherFlags(&flags, &error)) {
    fprintf(stderr, "varnolt-headless: %s\n", error.c_str());
    return 2;
  }
  return SelfCheck(flags.options);
}
