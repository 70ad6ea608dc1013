// varnolt-run: the headless launcher. Runs the module on a virtual clock with
// an optional input script and PNG screenshots; see --help.
#include <cstdio>

#include "host/headless_runner.h"
#include "host/launcher_flags.h"
#include "host/program_name.h"

namespace {

int Fail(const char* what) {
  fprintf(stderr, "%s: self-check failed: %s\n", host::ProgramName(), what);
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
  printf("%s: self-check passed (query, init, shutdown)\n", host::ProgramName());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  host::RunOptions options;
  bool help = false;
  const std::string error = host::ParseRunFlags(argc, argv, &options, &help);
  if (!error.empty()) {
    fprintf(stderr, "%s: %s (see --help)\n", host::ProgramName(), error.c_str());
    return 2;
  }
  if (help) {
    printf("%s%s", host::kRunUsage, host::LauncherFlagsHelp(host::SaveDirDefault::kMemory).c_str());
    return 0;
  }
  const std::string fileError = host::LoadRunFiles(&options);
  if (!fileError.empty()) {
    fprintf(stderr, "%s: %s\n", host::ProgramName(), fileError.c_str());
    return 2;
  }
  if (options.selfCheck) return SelfCheck(options);
  return host::HeadlessRunner(options).Run().exitCode;
}
