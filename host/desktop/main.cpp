// varnolt: the desktop launcher. Plays the game in a window; see --help.
#include <cstdio>
#include <string>

#include "host/desktop/desktop_app.h"
#include "host/desktop/desktop_flags.h"
#include "host/launcher_flags.h"

int main(int argc, char** argv) {
  desktop::DesktopOptions options;
  std::string error;
  if (!desktop::ParseDesktopArgs(argc, argv, &options, &error)) {
    fprintf(stderr, "varnolt: %s (see --help)\n", error.c_str());
    return 2;
  }
  // Answered before the files are looked at, so the help shows even without the game's data.
  if (options.help) {
    fputs(desktop::DesktopHelp().c_str(), stdout);
    return 0;
  }
  // A bad file ends the program here with status 2, before the app is made and a window can open.
  const std::string fileError = desktop::LoadDesktopFiles(&options);
  if (!fileError.empty()) {
    fprintf(stderr, "varnolt: %s\n", fileError.c_str());
    return 2;
  }
  desktop::DesktopApp app(options);
  return app.Run();
}
