/*
 * Turns command-line arguments into LauncherOptions. ParseLauncherFlag tries one argument against
 * a table of names and handlers; a handler validates and stores the value, and some also mark it
 * as given. FinishLauncherFlags then fills what was not marked and tests the display settings
 * together, so it must run after the last flag. The data archive functions turn the chosen path,
 * or a failed search, into a message.
 */
#include "host/launcher_flags.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/vfs_abi.h"
#include "host/display_layout.h"
#include "host/regular_file.h"

namespace host {

namespace {

// Keeps the byte counts within 32 bits: 1024 MB plus 48 MB of slack, shifted by 20, is
// 1,124,073,472.
constexpr uint32_t kMaxHeapMB = 1024;
// Room in the arena beside the heap: frame buffer, stack, sound block,
// archive pages and the pool's launcher records.
constexpr uint32_t kArenaSlackMB = 48;

// Splits at the first 'x', so "320x480x2" fails on the height "480x2". The width is stored before
// the height is checked, so the outputs count only when this returns true.
bool ParseScreen(const char* text, uint32_t* width, uint32_t* height) {
  const char* x = strchr(text, 'x');
  if (x == nullptr) return false;
  const std::string w(text, size_t(x - text));
  return ParseNumber(w.c_str(), 1, 4096, width) && ParseNumber(x + 1, 1, 4096, height);
}

void SetHeapMB(LauncherOptions* options, uint32_t mb) {
  options->heapRegions = {mb << 20};
  const uint32_t arenaMB = mb + kArenaSlackMB;
  // The arena grows but never shrinks: from the default 64 MB, --heap 16 needs exactly 64 and
  // changes nothing, while --heap 17 raises it to 65.
  if (arenaMB > (options->arenaBytes >> 20)) options->arenaBytes = arenaMB << 20;
}

using ValueHandler = bool (*)(const char* value, LauncherFlags* flags, std::string* error);

bool TakeHeap(const char* value, LauncherFlags* flags, std::string* error) {
  uint32_t mb = 0;
  if (!ParseNumber(value, 1, kMaxHeapMB, &mb)) {
    *error = "--heap takes megabytes, 1 to 1024";
    return false;
  }
  SetHeapMB(&flags->options, mb);
  return true;
}

bool TakeSaveDir(const char* value, LauncherFlags* flags, std::string* error) {
  if (*value == 0) {
    *error = "--save-dir needs a directory";
    return false;
  }
  flags->options.saveDir = value;
  flags->saveDirGiven = true;
  return true;
}

bool TakeData(const char* value, LauncherFlags* flags, std::string* error) {
  if (*value == 0) {
    *error = "--data needs an archive file";
    return false;
  }
  flags->options.dataPath = value;
  flags->dataGiven = true;
  return true;
}

bool TakeDisplay(const char* value, LauncherFlags* flags, std::string* error) {
  // The length test also covers an empty value, for which strchr would find the terminating zero
  // of the mode string.
  if (strlen(value) != 1 || strchr(kDisplayModes, value[0]) == nullptr) {
    *error = "--display is one letter of P, H, L, Q, 6, S";
    return false;
  }
  flags->options.displayMode = value[0];
  return true;
}

bool TakeScreen(const char* value, LauncherFlags* flags, std::string* error) {
  if (!ParseScreen(value, &flags->options.screenWidth, &flags->options.screenHeight)) {
    *error = "--screen takes WIDTHxHEIGHT, for instance 320x480";
    return false;
  }
  flags->screenGiven = true;
  return true;
}

struct ValueFlag {
  const char* name;
  ValueHandler take;
};

const ValueFlag kValueFlags[] = {
    {"--heap", TakeHeap},
    {"--save-dir", TakeSaveDir},
    {"--data", TakeData},
    {"--display", TakeDisplay},
    {"--screen", TakeScreen},
};

}  // namespace

// The character after the name decides: "--data=x" gives "x", "--data" takes the next argument
// whatever it looks like, and "--database" is not this flag. Only the second form moves the index.
// "--data=" yields an empty string without setting `missing`, so refusing it is left to the
// handler.
const char* FlagValue(int argc, char** argv, int* i, const char* name, bool* missing) {
  const char* arg = argv[*i];
  const size_t n = strlen(name);
  *missing = false;
  if (strncmp(arg, name, n) != 0) return nullptr;
  if (arg[n] == '=') return arg + n + 1;
  if (arg[n] != 0) return nullptr;
  if (*i + 1 >= argc) {
    *missing = true;
    return "";
  }
  return argv[++*i];
}

bool ParseNumber(const char* text, uint32_t low, uint32_t high, uint32_t* value) {
  // strtoull would skip blanks and accept a sign, turning "-1" into a huge number, so a leading
  // digit is required.
  if (text == nullptr || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  const unsigned long long n = strtoull(text, &end, 10);
  // Text too large for 64 bits comes back as ULLONG_MAX and fails the upper limit, so the cast
  // below cannot lose bits.
  if (*end != 0 || n < low || n > high) return false;
  *value = uint32_t(n);
  return true;
}

FlagResult ParseLauncherFlag(int argc, char** argv, int* i, LauncherFlags* flags,
                             std::string* error) {
  if (strcmp(argv[*i], "--rotated") == 0) {
    flags->options.rotated = true;
    return FlagResult::kTaken;
  }
  for (const ValueFlag& flag : kValueFlags) {
    bool missing = false;
    const char* value = FlagValue(argc, argv, i, flag.name, &missing);
    // A null leaves the index alone, so the next name can be tried on the same argument.
    if (value == nullptr) continue;
    if (missing) {
      *error = std::string(flag.name) + " needs a value";
      return FlagResult::kError;
    }
    return flag.take(value, flags, error) ? FlagResult::kTaken : FlagResult::kError;
  }
  return FlagResult::kNotMine;
}

bool FinishLauncherFlags(LauncherFlags* flags, std::string* error) {
  LauncherOptions& o = flags->options;
  // The default depends on the display mode, so it waits for all flags; --screen and --display
  // then work in either order.
  if (!flags->screenGiven) DefaultScreen(o.displayMode, &o.screenWidth, &o.screenHeight);
  // The mark decides, not an empty string, since an empty saveDir is itself a setting: pool in
  // memory.
  if (!flags->saveDirGiven) o.saveDir = DefaultSaveDir();
  if (!flags->dataGiven) o.dataPath = DefaultDataPath();
  const DisplayLayout layout = LayoutDisplay(o.displayMode, o.screenWidth, o.screenHeight,
                                             o.rotated);
  if (layout.error != nullptr) {
    *error = layout.error;
    return false;
  }
  return true;
}

std::vector<std::string> DataSearchPaths() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // For example, /opt/bin/varnolt gives /opt/bin/data.zip and /opt/share/varnolt/data.zip.
  const std::filesystem::path dir = program.parent_path();
  return {(dir / "data.zip").string(),
          (dir.parent_path() / "share" / "varnolt" / "data.zip").string()};
}

std::string DefaultDataPath() {
  for (const std::string& path : DataSearchPaths()) {
    struct stat st;
    // Existence is enough here, even for a directory; DataFileProblem judges kind and size.
    if (stat(path.c_str(), &st) == 0) return path;
  }
  return "";
}

std::string DefaultSaveDir() {
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg != nullptr && *xdg == '/') return std::string(xdg) + "/varnolt";
  const char* home = getenv("HOME");
  if (home != nullptr && *home != 0) return std::string(home) + "/.local/share/varnolt";
  return "varnolt-data";
}

std::string DataFileProblem(const LauncherOptions& options) {
  if (options.dataPath.empty()) return "";
  const std::string problem = RegularFileProblem(options.dataPath, kArchiveMaxBytes);
  return problem.empty() ? "" : "data archive " + options.dataPath + " " + problem;
}

std::string FoundDataProblem(const LauncherOptions& options) {
  if (!options.dataPath.empty()) return DataFileProblem(options);
  const std::vector<std::string> paths = DataSearchPaths();
  // DataSearchPaths gives two paths or, when the program's own link cannot be read, none.
  if (paths.size() != 2) return "no data archive: the program cannot find itself; name one with --data";
  return "no data archive beside the program (" + paths[0] + ") or in " +
         std::filesystem::path(paths[1]).parent_path().string() + "; name one with --data";
}

// The parameter changes only the text; FinishLauncherFlags fills DefaultSaveDir whenever
// saveDirGiven is false.
std::string LauncherFlagsHelp(SaveDirDefault saveDir) {
  const char* saveDirLines =
      saveDir == SaveDirDefault::kMemory
          ? "  --save-dir DIR     where saved games are kept (default: none; the file\n"
            "                     pool stays in memory, so runs repeat exactly)\n"
          : "  --save-dir DIR     where saved games are kept (default\n"
            "                     $XDG_DATA_HOME/varnolt or ~/.local/share/varnolt)\n";
  return std::string(
             "  --display LETTER   display mode: P 320x320 (default), H 320x320 on a\n"
             "                     larger screen, L 480x320, Q 320x480, 6 160x160,\n"
             "                     S 320x320 square\n"
             "  --screen WxH       the handheld screen (default: P, S 320x320; H, L\n"
             "                     480x320; Q 320x480; 6 160x160). L also takes 320x480\n"
             "                     and H a 480-high screen, held sideways\n"
             "  --rotated          on a screen held sideways (L or H), turn the picture\n"
             "                     the other way\n"
             "  --heap MB          engine heap in megabytes (default 16)\n") +
         saveDirLines +
         "  --data FILE        the game data archive (default: data.zip beside the\n"
         "                     program, else ../share/varnolt/data.zip)\n";
}

}  // namespace host
