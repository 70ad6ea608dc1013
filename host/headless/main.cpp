// varnolt-headless: runs the module without a window, on a virtual clock.
// Until the demo game runs, it performs the launcher self-check: the query,
// the init command over an empty archive, and the shutdown.
#include <cstdio>
#include <cstring>

#include "host/launcher.h"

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

const char kUsage[] =
    "usage: varnolt-headless [--self-check] [--data FILE] [--save-dir DIR]\n"
    "  --data FILE     the data archive (default: an empty archive)\n"
    "  --save-dir DIR  where the file pool is stored (default: memory only)\n";

}  // namespace

int main(int argc, char** argv) {
  host::LauncherOptions options;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (strcmp(argv[i], "--help") == 0) {
      printf("%s", kUsage);
      return 0;
    } else if (strcmp(argv[i], "--data") == 0 && hasValue) {
      options.dataPath = argv[++i];
    } else if (strcmp(argv[i], "--save-dir") == 0 && hasValue) {
      options.saveDir = argv[++i];
    } else if (strcmp(argv[i], "--self-check") != 0) {
      fprintf(stderr, "%s", kUsage);
      return 2;
    }
  }
  return SelfCheck(options);
}
