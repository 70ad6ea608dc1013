// The desktop launcher's command line: the flags shared with the headless
// launcher plus the window's own (scale, fullscreen, frame rate, sound).
#pragma once

#include <string>

#include "host/launcher_flags.h"

namespace desktop {

struct DesktopOptions {
  host::LauncherFlags launcher;
  uint32_t scale = 0;  // 0: the largest that fits the desktop
  bool fullscreen = false;
  uint32_t framesPerSecond = 60;
  uint32_t soundMode = 1;  // 1 polled, 2 the module's callback on SDL's audio thread
  bool sound = true;       // false: --mute, no sound at all
  bool help = false;
};

constexpr uint32_t kMaxScale = 16;

// false with `error` on a bad argument; --help sets `help` and stops.
bool ParseDesktopArgs(int argc, char** argv, DesktopOptions* options, std::string* error);

// The whole --help text: usage, flags and the key table.
std::string DesktopHelp();

}  // namespace desktop
