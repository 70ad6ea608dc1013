/*
 * Runs the module for a number of frames on a virtual clock and records its pictures, checksums,
 * sound and requests. ParseRunFlags comes first, then LoadRunFiles, since a recording may set the
 * frame count; the runner is built from the finished options. Run lets a ScriptPlayer step the
 * frames, and commands sent through Send are where the sound capture, the change pictures and the
 * request counts hook in. A file that cannot be written sets exit code 1 in the shared result but
 * does not stop the run.
 */
#include "host/headless_runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/display_layout.h"
#include "host/launcher_flags.h"
#include "host/png_writer.h"
#include "host/program_name.h"

namespace host {

namespace {

// Indexed by command number, so the order matters; CommandName answers "command" for a number past
// the end.
const char* const kCommandNames[] = {"query", "init", "frame", "event", "shutdown", "release",
                                     "reload"};
const char* CommandName(uint32_t command) {
  return command < sizeof kCommandNames / sizeof kCommandNames[0] ? kCommandNames[command]
                                                                   : "command";
}

struct RequestName {
  uint32_t request;
  const char* name;
};
constexpr RequestName kRequestNames[] = {
    {kRequestQuit, "quit"}, {kRequestFileClosed, "file closed"}, {kRequestHeroHit, "vibrate"}};

// "request 0x10001 (quit)"; a request the launcher does not know has no name.
std::string RequestText(uint32_t request) {
  char text[64];
  snprintf(text, sizeof text, "request 0x%X", request);
  for (const RequestName& r : kRequestNames) {
    if (r.request == request) return std::string(text) + " (" + r.name + ")";
  }
  return text;
}

// With its parents; a failure shows when the first picture cannot be written.
void MakeDirectory(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(path, error);
}

}  // namespace

HeadlessRunner::HeadlessRunner(const RunOptions& options)
    : options_(options), clock_(options.startMs), launcher_(options.launcher, clock_) {
  const uint32_t mode = options.launcher.soundMode;
  // The capture is also made when only a WAV file is asked for, so --audio-out with an explicit
  // --sound-mode 0 still has one.
  if (mode == kSoundModePolled || mode == kSoundModeStream || !options.audioOut.empty()) {
    audio_ = std::make_unique<AudioCapture>(launcher_);
  }
  launcher_.pool().KillInPersist(options.killInPersist);
  launcher_.pool().KillAfterPersist(options.killAfterPersist);
}

uint32_t HeadlessRunner::Send(uint32_t command, uint32_t word1, uint32_t word2) {
  // Must be set before the launcher runs the command: the call observer set in Run can take a
  // picture in the middle of it, and ShotIfChanged puts this command's name in the file name.
  command_ = command;
  // The two audio calls bracket the command; the time passed is the clock's reading before it
  // runs.
  if (audio_) audio_->BeforeCommand(command, clock_.NowMs());
  const uint32_t word0 = launcher_.Send(command, word1, word2);
  if (audio_) audio_->AfterCommand();
  if (!options_.changesDir.empty()) ShotIfChanged();
  // Answers up to 0x10000 are not counted as requests; 0x10001, for one, goes on to the tally
  // below.
  if (word0 <= 0x10000) return word0;
  ++result_.requests[word0];
  // Only noted for the caller. The loop in Run does not test this flag; it ends on what RunFrame
  // reports.
  if (word0 == kRequestQuit) result_.quitRequested = true;
  // File-closed requests get no line of their own here, but they are counted and so show up in the
  // summary.
  if (!options_.quiet && word0 != kRequestFileClosed) {
    printf("%s: frame %u: %s\n", ProgramName(), result_.framesRun, RequestText(word0).c_str());
  }
  return word0;
}

uint32_t HeadlessRunner::SendCommand(uint32_t command, uint32_t word1, uint32_t word2) {
  return Send(command, word1, word2);
}

bool HeadlessRunner::WriteShot(const std::string& path, const std::vector<uint16_t>& pixels,
                               uint32_t width, uint32_t height) {
  if (WritePng565(path, pixels.data(), width, height, width)) return true;
  fprintf(stderr, "%s: cannot write %s\n", ProgramName(), path.c_str());
  result_.exitCode = 1;
  return false;
}

void HeadlessRunner::ShotIfChanged() {
  Picture shot = LauncherPicture(launcher_);
  // The first picture is written whatever it holds, because there is nothing yet to compare it
  // with; after that only a change in the pixels counts.
  if (shotTaken_ && shot.pixels == lastShot_) return;
  shotTaken_ = true;
  char name[48];
  // The number goes up before the write, so a failed write leaves a gap in the file numbers, while
  // changesWritten counts only the files stored. A name looks like /0003-frame.png.
  snprintf(name, sizeof name, "/%04u-%s.png", ++changeShots_, CommandName(command_));
  if (WriteShot(options_.changesDir + name, shot.pixels, shot.width, shot.height)) {
    ++result_.changesWritten;
  }
  // The pixels are moved away only after WriteShot has used them. This also happens after a failed
  // write, so an unchanged picture is not tried again.
  lastShot_ = std::move(shot.pixels);
}

void HeadlessRunner::FinishAudio() {
  if (!audio_) return;
  // Finish gets the clock's final reading and has to come before WriteWav; it runs even when no
  // file was asked for.
  audio_->Finish(clock_.NowMs());
  if (options_.audioOut.empty() || audio_->WriteWav(options_.audioOut)) return;
  fprintf(stderr, "%s: cannot write %s\n", ProgramName(), options_.audioOut.c_str());
  result_.exitCode = 1;
}

void HeadlessRunner::Screenshots(uint32_t frame) {
  std::vector<std::string> paths;
  // Several paths may be asked for at one frame. They are gathered together with the periodic one,
  // so the picture is fetched once and written to each path.
  const auto [first, last] = options_.screenshots.equal_range(frame);
  for (auto it = first; it != last; ++it) paths.push_back(it->second);
  // Zero means no periodic pictures and also keeps the remainder from dividing by zero. Frame 0
  // always matches: with N = 10 the frames are 0, 10, 20 and so on.
  if (options_.screenshotEvery != 0 && frame % options_.screenshotEvery == 0) {
    char name[32];
    snprintf(name, sizeof name, "/frame%05u.png", frame);
    paths.push_back(options_.screenshotDir + name);
  }
  if (paths.empty()) return;
  const Picture shot = LauncherPicture(launcher_);
  for (const std::string& path : paths) WriteShot(path, shot.pixels, shot.width, shot.height);
}

void HeadlessRunner::Hash(uint32_t frame) {
  const uint32_t crc = PictureCrc(LauncherPicture(launcher_));
  result_.hashes[frame] = crc;
  printf("%s\n", HashLine(frame, crc).c_str());
}

void HeadlessRunner::PrintSummary() const {
  printf("%s: %u frames", ProgramName(), result_.framesRun);
  for (const auto& [request, count] : result_.requests) {
    printf(", %s x%u", RequestText(request).c_str(), count);
  }
  printf("\n");
  if (!options_.changesDir.empty()) {
    printf("%s: %u pictures in %s\n", ProgramName(), result_.changesWritten,
           options_.changesDir.c_str());
  }
}

// Drives the whole session in a fixed order: directories, query, init, the frames, shutdown, then
// the sound file and the summary. The shutdown is sent however the loop ended, so its pictures,
// sound and requests are part of the result.
RunResult HeadlessRunner::Run() {
  if (!options_.screenshotDir.empty()) MakeDirectory(options_.screenshotDir);
  if (!options_.changesDir.empty()) {
    MakeDirectory(options_.changesDir);
    // Only frame steps and events leave the module idle between commands;
    // start-up and shutdown draw inside theirs.
    launcher_.SetCallObserver([this](uint32_t) { ShotIfChanged(); });
  }
  ScriptPlayer player(options_.script, clock_, *this,
                      ClockPace{options_.frameMs, options_.stepMs});
  player.BeforeStart();
  Send(kCmdQuery);
  Send(kCmdInit);
  if (afterInit_) afterInit_(launcher_);
  bool more = true;
  for (uint32_t frame = 0; frame < options_.frames && more; ++frame) {
    bool entered = false;
    // The hook runs before the player decides about the frame, so it may be called for a frame
    // that is then not entered.
    if (beforeFrame_) beforeFrame_(launcher_, frame);
    more = player.RunFrame(frame, &entered);
    // A frame that was not entered is neither counted nor pictured. When RunFrame entered the
    // frame but returns false, that frame still gets its screenshots and hash before the loop
    // stops.
    if (!entered) break;
    result_.framesRun = frame + 1;
    Screenshots(frame);
    if (options_.hashes.frames.count(frame) != 0) Hash(frame);
  }
  // Uses the last frame really run, which is below the planned last one if the run ended early; a
  // run without frames has no hash.
  if (options_.hashes.last && result_.framesRun > 0) Hash(result_.framesRun - 1);
  player.BeforeShutdown();
  Send(kCmdShutdown);
  // Comes after the shutdown so that the capture covers that command too.
  FinishAudio();
  if (!options_.quiet) PrintSummary();
  fflush(stdout);
  return result_;
}

// Relies on the events being sorted by frame and keeps them so. upper_bound places the new event
// after those of the same frame: posting at 5 into frames 3, 5, 5, 8 puts it just before the 8, so
// events of one frame stay in posting order.
void HeadlessRunner::Post(const ScriptEvent& event) {
  std::vector<ScriptEvent>& events = options_.script.events;
  const auto later = std::upper_bound(events.begin(), events.end(), event.frame,
                                      [](uint32_t frame, const ScriptEvent& e) { return frame < e.frame; });
  events.insert(later, event);
}

// Replaces any end the script already had; the fresh ScriptEvent clears its other fields before
// the frame is set.
void HeadlessRunner::EndAt(uint32_t frame) {
  options_.script.ends = true;
  options_.script.end = ScriptEvent();
  options_.script.end.frame = frame;
}

// The defaults quoted here are plain text, so a default changed in the options has to be changed
// here as well.
const char kRunUsage[] =
    "usage: varnolt-run [options]\n"
    "  --frames N             frames to run before the shutdown (default 100)\n"
    "  --script FILE          input script or recording (see the README); a\n"
    "                         recording's end sets the frames\n"
    "  --step-ms N            clock advance after each frame step (default 0)\n"
    "  --frame-ms N           clock advance before each frame (default 40)\n"
    "  --screenshot F:PATH    write frame F as a PNG (repeatable)\n"
    "  --screenshot-every N DIR  write every Nth frame into DIR\n"
    "  --screenshot-changes DIR  write the screen into DIR whenever it changed,\n"
    "                         also inside commands (start-up and shutdown)\n"
    "  --hash F[,F...]        print \"frame F crc32 XXXXXXXX\" of the picture after\n"
    "                         frame F; \"last\" is the last frame run\n"
    "  --sound-mode 0|1|2     sound mode: 0 none, 1 polled, 2 the module's\n"
    "                         callback on an audio thread (default 0, or 1 with\n"
    "                         --audio-out)\n"
    "  --audio-out FILE       write the run's sound as a WAV file (16-bit mono,\n"
    "                         22050 Hz, as long as the run's virtual time)\n"
    "  --quiet                print nothing but errors\n"
    "  --self-check           query, init, shutdown, and report\n"
    "  --help                 this text\n"
    "test flags (the saves' kill runs):\n"
    "  --kill-in-persist NAME     end by SIGKILL once half of pool file NAME's\n"
    "                             temp file is written (NAME as on disk,\n"
    "                             savegame~save0.dat)\n"
    "  --kill-after-persist NAME  end by SIGKILL right after pool file NAME was\n"
    "                             stored\n";

namespace {

using RunValueHandler = std::string (*)(const char* value, RunOptions* o);

// The limit of 0x7FFFFFFF leaves room for frame + 1 in 32 bits. As in the other handlers, an empty
// string means success and anything else is the message for the user.
std::string TakeNumber(const char* value, uint32_t* out, const char* flag) {
  return ParseNumber(value, 0, 0x7FFFFFFF, out) ? "" : std::string(flag) + " needs a number";
}

std::string TakePoolName(const char* value, std::string* out, const char* flag) {
  if (!IsSafePoolFileName(value)) return std::string(flag) + " needs a pool file name";
  *out = value;
  return "";
}

std::string TakeKillIn(const char* value, RunOptions* o) {
  return TakePoolName(value, &o->killInPersist, "--kill-in-persist");
}

std::string TakeKillAfter(const char* value, RunOptions* o) {
  return TakePoolName(value, &o->killAfterPersist, "--kill-after-persist");
}

std::string TakeScript(const char* value, RunOptions* o) {
  if (value[0] == 0) return "--script needs a file";
  o->scriptPath = value;
  return "";
}

std::string TakeScreenshot(const char* value, RunOptions* o) {
  // Splits at the first colon, so the path may contain more of them: 12:a:b.png is frame 12 and
  // path a:b.png.
  const char* colon = strchr(value, ':');
  uint32_t frame = 0;
  if (colon == nullptr || colon[1] == 0 ||
      !ParseNumber(std::string(value, colon).c_str(), 0, 0x7FFFFFFF, &frame)) {
    return "--screenshot needs FRAME:PATH";
  }
  o->screenshots.emplace(frame, colon + 1);
  return "";
}

std::string TakeSoundMode(const char* value, RunOptions* o) {
  if (!ParseNumber(value, 0, 2, &o->launcher.soundMode)) return "--sound-mode takes 0, 1 or 2";
  // Remembers that the mode was chosen, so that --audio-out does not replace an explicit 0 with
  // polled sound in ParseRunFlags.
  o->soundModeGiven = true;
  return "";
}

std::string TakeAudioOut(const char* value, RunOptions* o) {
  if (value[0] == 0) return "--audio-out needs a file";
  o->audioOut = value;
  return "";
}

std::string TakeFrames(const char* value, RunOptions* o) {
  // An explicit count wins over a recording's end in LoadRunFiles, which looks at this flag.
  o->framesGiven = true;
  return TakeNumber(value, &o->frames, "--frames");
}

std::string TakeHash(const char* value, RunOptions* o) {
  return ParseHashFrames(value, &o->hashes) ? "" : "--hash takes frames F[,F...] or last";
}

std::string TakeChangesDir(const char* value, RunOptions* o) {
  if (value[0] == 0) return "--screenshot-changes needs a directory";
  o->changesDir = value;
  return "";
}

struct RunValueFlag {
  const char* name;
  RunValueHandler take;
};

// Flags that take exactly one value. --screenshot-every takes two and is handled in ParseRunFlag;
// the lambdas only add the flag's name for TakeNumber's message.
const RunValueFlag kRunValueFlags[] = {
    {"--frames", TakeFrames},
    {"--step-ms", [](const char* v, RunOptions* o) { return TakeNumber(v, &o->stepMs, "--step-ms"); }},
    {"--frame-ms", [](const char* v, RunOptions* o) { return TakeNumber(v, &o->frameMs, "--frame-ms"); }},
    {"--script", TakeScript},
    {"--screenshot-changes", TakeChangesDir},
    {"--screenshot", TakeScreenshot},
    {"--sound-mode", TakeSoundMode},
    {"--audio-out", TakeAudioOut},
    {"--hash", TakeHash},
    {"--kill-in-persist", TakeKillIn},
    {"--kill-after-persist", TakeKillAfter},
};

std::string NeverReached(const std::string& asked, uint32_t frame, uint32_t frames) {
  const std::string at = std::to_string(frame);
  // Frame 100 of a 100-frame run reports the range 0 to 99. No frames needs its own wording,
  // because frames - 1 would wrap around.
  const std::string range = frames == 0 ? "the run has no frames"
                                        : "the run has frames 0 to " + std::to_string(frames - 1);
  return asked + ": frame " + at + " is never reached (" + range + ")";
}

// A picture or hash asked for at a frame the run never shows would be
// dropped without a word; the first such request is refused.
std::string UnreachedFrame(const RunOptions& o) {
  // Compares with the planned number of frames; a run that ends early can still miss a request
  // accepted here.
  for (const auto& [frame, path] : o.screenshots) {
    if (frame >= o.frames) {
      return NeverReached("--screenshot " + std::to_string(frame) + ":" + path, frame, o.frames);
    }
  }
  for (uint32_t frame : o.hashes.frames) {
    if (frame >= o.frames) return NeverReached("--hash " + std::to_string(frame), frame, o.frames);
  }
  if (o.hashes.last && o.frames == 0) return "--hash last: the run has no frames";
  return "";
}

// One argument of varnolt-run's own; *i is left on the last one used.
std::string ParseRunFlag(int argc, char** argv, int* i, RunOptions* o, bool* help) {
  const std::string flag = argv[*i];
  // The comma expression sets the option and then returns the empty string that means success.
  if (flag == "--help") return (*help = true), "";
  if (flag == "--quiet") return (o->quiet = true), "";
  if (flag == "--self-check") return (o->selfCheck = true), "";
  if (flag == "--screenshot-every") {
    // Both values must be present, and N starts at 1 because 0 is the setting for no periodic
    // pictures.
    if (*i + 2 >= argc || !ParseNumber(argv[*i + 1], 1, 0x7FFFFFFF, &o->screenshotEvery)) {
      return "--screenshot-every needs N DIR";
    }
    o->screenshotDir = argv[*i + 2];
    *i += 2;
    return "";
  }
  for (const RunValueFlag& f : kRunValueFlags) {
    bool missing = false;
    const char* value = FlagValue(argc, argv, i, f.name, &missing);
    if (missing) return std::string(f.name) + " needs a value";
    // A null value without missing set means the argument is not this flag, and the search goes on
    // with the next row.
    if (value != nullptr) return f.take(value, o);
  }
  return "unknown option " + flag;
}

}  // namespace

// Offers each argument to the shared launcher flags first and to the runner's own only when they
// do not take it. The first error ends the parse; --help does not, so a bad argument after it is
// still reported.
std::string ParseRunFlags(int argc, char** argv, RunOptions* options, bool* help) {
  *help = false;
  LauncherFlags flags;
  flags.options = options->launcher;
  for (int i = 1; i < argc; ++i) {
    std::string error;
    const FlagResult shared = ParseLauncherFlag(argc, argv, &i, &flags, &error);
    if (shared == FlagResult::kError) return error;
    if (shared == FlagResult::kTaken) continue;
    error = ParseRunFlag(argc, argv, &i, options, help);
    if (!error.empty()) return error;
  }
  // A recording sets the frames when it is read.
  const bool framesKnown = options->framesGiven || options->scriptPath.empty();
  // With a script and no --frames the count is not settled yet, and LoadRunFiles makes this check
  // instead.
  std::string error = framesKnown ? UnreachedFrame(*options) : "";
  if (!error.empty()) return error;
  options->dataGiven = flags.dataGiven;
  if (!FinishLauncherFlags(&flags, &error)) return error;
  // Runs are repeatable: the pool stays in memory unless a directory is named.
  if (!flags.saveDirGiven) flags.options.saveDir.clear();
  // TakeSoundMode wrote to options->launcher while the shared flags were gathered in a separate
  // copy. The mode has to be carried over before that copy replaces options->launcher below.
  flags.options.soundMode = options->launcher.soundMode;
  if (!options->audioOut.empty() && !options->soundModeGiven) flags.options.soundMode = kSoundModePolled;
  options->launcher = flags.options;
  return "";
}

std::string LoadRunFiles(RunOptions* options) {
  const LauncherOptions& launcher = options->launcher;
  const std::string data =
      options->dataGiven ? DataFileProblem(launcher) : FoundDataProblem(launcher);
  if (!data.empty()) return data;
  if (options->scriptPath.empty()) return "";
  // Reading the script needs the final display mode, screen height and rotation, so the flags must
  // have been parsed before.
  ScriptResult script = LoadInputScript(
      options->scriptPath, KeyLayout{launcher.displayMode, launcher.screenHeight, launcher.rotated});
  if (!script.error.empty()) return script.error;
  options->script = std::move(script);
  // The requested frames were already checked against an explicit count in ParseRunFlags.
  if (options->framesGiven) return "";
  // Up to the frame the session ended in.
  if (options->script.ends) options->frames = options->script.end.frame + 1;
  return UnreachedFrame(*options);
}

}  // namespace host
