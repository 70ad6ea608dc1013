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

int SelfCheck() {
  host::VirtualClock clock;
  host::Launcher launcher(host::LauncherOptions{}, clock);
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

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--help") == 0) {
      printf("usage: varnolt-headless [--self-check]\n");
      return 0;
    }
  }
  return SelfCheck();
}
