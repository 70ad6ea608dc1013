// The command-line flags both launchers share: heap size, save directory,
// display mode, screen size and rotation flag. Each program walks its own
// argv, offers every argument here first and handles the rest itself; then
// FinishLauncherFlags fills the defaults and refuses screens the module
// cannot use. Accepts "--flag value" and "--flag=value".
#pragma once

#include <string>
#include <vector>

#include "host/launcher.h"

namespace host {

struct LauncherFlags {
  LauncherOptions options;
  bool screenGiven = false;
  bool saveDirGiven = false;
  bool dataGiven = false;
};

enum class FlagResult { kNotMine, kTaken, kError };

// Looks at argv[*i] (and its value); on kTaken *i is left on the last
// argument used. On kError `error` says what is wrong.
FlagResult ParseLauncherFlag(int argc, char** argv, int* i, LauncherFlags* flags,
                             std::string* error);

// Default screen for the mode and default save directory where not given;
// false with `error` when the display cannot be used.
bool FinishLauncherFlags(LauncherFlags* flags, std::string* error);

// Where a launcher looks for its data archive when --data is not given:
// beside the program (the build tree), else in ../share/varnolt/ relative to
// it (an installed program). Both paths, in that order.
std::vector<std::string> DataSearchPaths();
// The first of DataSearchPaths that exists, else empty (an archive with no
// members).
std::string DefaultDataPath();

// $XDG_DATA_HOME/varnolt, else $HOME/.local/share/varnolt, else ./varnolt-data.
std::string DefaultSaveDir();

// "" when the options' data archive (if any) is a regular file within the
// 7,208,960-byte limit that can be read; else "data archive PATH <why>".
// Both launchers ask before the module starts.
std::string DataFileProblem(const LauncherOptions& options);
// The same for an archive that was looked for: when none was found, "no
// data archive beside the program (PATH) or in PATH; name one with --data".
std::string FoundDataProblem(const LauncherOptions& options);

// Where saved games go when --save-dir is not given.
enum class SaveDirDefault { kXdg, kMemory };

// The lines --help prints for the shared flags.
std::string LauncherFlagsHelp(SaveDirDefault saveDir = SaveDirDefault::kXdg);

// Reads the value of "--name value" or "--name=value" at argv[*i]; null
// when argv[*i] is not that flag. `missing` is set when the value is absent.
const char* FlagValue(int argc, char** argv, int* i, const char* name, bool* missing);

// A whole decimal number in [low, high].
bool ParseNumber(const char* text, uint32_t low, uint32_t high, uint32_t* value);

}  // namespace host
