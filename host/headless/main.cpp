// varnolt-run: the headless launcher. Runs the module on a virtual clock with
// an optional input script and PNG screenshots; see --help.
#include <cstdio>

#include "host/headless_runner.h"
#include "host/launcher_flags.h"

namespace {

int Fail(const char* what) {
  fprintf(stderr, "varnolt-run: self-check failed: %s\n", what);
  return 1;
}

// Query, init, shutdown. Start-up needs its pictures, so this runs over the
// data archive (the build's by default); without one it ends in the fatal
// "Failed to open file" message.
int SelfCheck(const host::RunOptions& options) {
  host::VirtualClock clock;
  host::Launcher launcher(options.launcher, clock);
  if (launcher.Send(kCmdQuery) != kCmdQuery) return Fail("query left a request");
  if (launcher.Word(kHostWordEvent) != eg::kSize) return Fail("wrong EngineGlobals size");
  if (launcher.Word(kHostWordPoint) != __builtin_bswap32(kSoundCallbackToken)) {
    return Fail("wrong sound callback token");
  }
  launcher.Send(kCmdInit);
  launcher.Send(kCmdShutdown);
  printf("varnolt-run: self-check passed (query, init, shutdown)\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  host::RunOptions options;
  bool help = false;
  const std::string error = host::ParseRunFlags(argc, argv, &options, &help);
  if (!error.empty()) {
    fprintf(stderr, "varnolt-run: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (help) {
    printf("%s%s", host::kRunUsage, host::LauncherFlagsHelp());
    return 0;
  }
  if (options.selfCheck) return SelfCheck(options);
  return host::HeadlessRunner(options).Run().exitCode;
}
