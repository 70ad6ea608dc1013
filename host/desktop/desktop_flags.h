// The desktop launcher's command line: the flags shared with the headless
// launcher plus the window's own (scale, fullscreen, frame rate, sound,
// recording and replay, picture hashes).
#pragma once

#include <string>

#include "host/input_script.h"
#include "host/launcher_flags.h"
#include "host/picture_hash.h"

namespace desktop {

struct DesktopOptions {
  host::LauncherFlags launcher;
  uint32_t scale = 0;  // 0: the largest that fits the desktop
  bool fullscreen = false;
  uint32_t framesPerSecond = 60;
  uint32_t soundMode = 1;  // 1 polled, 2 the module's callback on SDL's audio thread
  bool sound = true;       // false: --mute, no sound at all
  std::string recordPath;  // --record: the session is written there
  std::string replayPath;  // --replay: a recording played at its pace
  host::InputScript replay;  // read by LoadDesktopFiles
  host::HashFrames hashes;   // --hash: "frame N crc32 XXXXXXXX" on stdout
  bool help = false;
};

constexpr uint32_t kMaxScale = 16;

// false with `error` on a bad argument; --help sets `help` and stops.
bool ParseDesktopArgs(int argc, char** argv, DesktopOptions* options, std::string* error);

// Checks the data archive and reads the recording to replay, before the
// window opens; an error naming the file and why, empty when both can be used.
std::string LoadDesktopFiles(DesktopOptions* options);

// The whole --help text: usage, flags and the key table.
std::string DesktopHelp();

}  // namespace desktop
