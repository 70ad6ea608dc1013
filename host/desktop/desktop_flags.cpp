/*
 * Sorts each argument into DesktopOptions by offering it to the shared launcher flags first and
 * then to the window's own. A helper answers whether the flag was not its own, was taken or was
 * wrong, and the first answer other than kNotMine ends the search. Rules that span several flags
 * wait until the arguments are read. LoadDesktopFiles works on the finished options, so it must
 * run after ParseDesktopArgs, and turns replayPath into the script in replay.
 */
#include "host/desktop/desktop_flags.h"

#include <cstring>

#include "host/desktop/input_map.h"

namespace desktop {

namespace {

enum class Own { kNotMine, kTaken, kError };

// A null text means that the argument is another flag, and error is left alone so that the next
// helper can try. A missing value and one that ParseNumber refuses share one message, which names
// the range.
Own TakeNumber(int argc, char** argv, int* i, const char* name, uint32_t low, uint32_t high,
               uint32_t* value, std::string* error) {
  bool missing = false;
  const char* text = host::FlagValue(argc, argv, i, name, &missing);
  if (text == nullptr) return Own::kNotMine;
  if (!missing && host::ParseNumber(text, low, high, value)) return Own::kTaken;
  *error = std::string(name) + " takes a number from " + std::to_string(low) + " to " +
           std::to_string(high);
  return Own::kError;
}

Own TakeFile(int argc, char** argv, int* i, const char* name, std::string* path,
             std::string* error) {
  bool missing = false;
  const char* text = host::FlagValue(argc, argv, i, name, &missing);
  if (text == nullptr) return Own::kNotMine;
  // An empty path is refused because an empty recordPath or replayPath stands for a flag that was
  // not given.
  if (!missing && *text != 0) {
    *path = text;
    return Own::kTaken;
  }
  *error = std::string(name) + " needs a file";
  return Own::kError;
}

Own TakeHash(int argc, char** argv, int* i, DesktopOptions* o, std::string* error) {
  bool missing = false;
  const char* text = host::FlagValue(argc, argv, i, "--hash", &missing);
  if (text == nullptr) return Own::kNotMine;
  if (!missing && host::ParseHashFrames(text, &o->hashes)) return Own::kTaken;
  *error = "--hash takes frames F[,F...] or last";
  return Own::kError;
}

// The flags that name files or frames.
Own TakeNamedFlag(int argc, char** argv, int* i, DesktopOptions* o, std::string* error) {
  const Own record = TakeFile(argc, argv, i, "--record", &o->recordPath, error);
  if (record != Own::kNotMine) return record;
  const Own replay = TakeFile(argc, argv, i, "--replay", &o->replayPath, error);
  if (replay != Own::kNotMine) return replay;
  return TakeHash(argc, argv, i, o, error);
}

Own TakeOwnFlag(int argc, char** argv, int* i, DesktopOptions* o, std::string* error) {
  const char* arg = argv[*i];
  if (strcmp(arg, "--fullscreen") == 0) {
    o->fullscreen = true;
    return Own::kTaken;
  }
  if (strcmp(arg, "--mute") == 0) {
    o->sound = false;
    return Own::kTaken;
  }
  if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
    o->help = true;
    return Own::kTaken;
  }
  // The low end is 1, so --scale 0 is an error; the 0 that means the largest fit comes from the
  // default.
  const Own scale = TakeNumber(argc, argv, i, "--scale", 1, kMaxScale, &o->scale, error);
  if (scale != Own::kNotMine) return scale;
  const Own mode = TakeNumber(argc, argv, i, "--sound-mode", 1, 2, &o->soundMode, error);
  if (mode != Own::kNotMine) return mode;
  const Own named = TakeNamedFlag(argc, argv, i, o, error);
  if (named != Own::kNotMine) return named;
  // The last helper's kNotMine is passed on as it is and becomes the unknown option error in
  // ParseDesktopArgs.
  return TakeNumber(argc, argv, i, "--fps", 10, 240, &o->framesPerSecond, error);
}

}  // namespace

bool ParseDesktopArgs(int argc, char** argv, DesktopOptions* options, std::string* error) {
  // --help ends the loop, so a bad option after it goes unread, while one before it still fails.
  for (int i = 1; i < argc && !options->help; ++i) {
    const host::FlagResult shared =
        host::ParseLauncherFlag(argc, argv, &i, &options->launcher, error);
    if (shared == host::FlagResult::kError) return false;
    if (shared == host::FlagResult::kTaken) continue;
    const Own own = TakeOwnFlag(argc, argv, &i, options, error);
    if (own == Own::kError) return false;
    if (own == Own::kNotMine) {
      *error = std::string("unknown option ") + argv[i];
      return false;
    }
  }
  // Help leaves before the checks below, so it is given even when --record and --replay both came
  // before it.
  if (options->help) return true;
  if (!options->recordPath.empty() && !options->replayPath.empty()) {
    *error = "--record and --replay cannot go together";
    return false;
  }
  // Set after the loop so that the order of the flags does not matter: --mute before or after
  // --sound-mode 2 gives mode 0.
  options->launcher.options.soundMode = options->sound ? options->soundMode : 0;
  return host::FinishLauncherFlags(&options->launcher, error);
}

std::string LoadDesktopFiles(DesktopOptions* options) {
  const host::LauncherOptions& o = options->launcher.options;
  const std::string data =
      options->launcher.dataGiven ? host::DataFileProblem(o) : host::FoundDataProblem(o);
  // data is the answer in both cases: the archive's problem, or empty when there is nothing to
  // replay.
  if (!data.empty() || options->replayPath.empty()) return data;
  // The script's keys are read by the display settings, so the flags must be final by now.
  host::ScriptResult script = host::LoadInputScript(
      options->replayPath, host::KeyLayout{o.displayMode, o.screenHeight, o.rotated});
  if (!script.error.empty()) return script.error;
  options->replay = std::move(script);
  return "";
}

std::string DesktopHelp() {
  return std::string(
             "usage: varnolt [options]\n"
             "Plays Varnolt in a window: the mouse is the pen, the keyboard the keys.\n\n"
             "options:\n") +
         host::LauncherFlagsHelp() +
         "  --scale N          window at N times the screen (default: the largest\n"
         "                     that fits the desktop)\n"
         "  --fullscreen       start fullscreen (F11 toggles)\n"
         "  --fps N            frames a second, 10 to 240 (default 60)\n"
         "  --sound-mode N     1: the game mixes after each step (default);\n"
         "                     2: the audio thread asks the game for sound\n"
         "  --mute             no sound\n"
         "  --record FILE      write the session into FILE (events and clock only),\n"
         "                     for varnolt-run --script FILE or --replay FILE\n"
         "  --replay FILE      play a recording at its pace (input is ignored but\n"
         "                     closing the window); give it the same display flags\n"
         "  --hash F[,F...]    print \"frame F crc32 XXXXXXXX\" of the picture after\n"
         "                     frame F; \"last\": the last frame, before shutdown\n"
         "  --help             this text\n\n"
         "controls:\n" +
         ControlsHelp();
}

}  // namespace desktop
