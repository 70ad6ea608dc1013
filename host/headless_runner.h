// The headless launcher's run loop: query, init, then frames (the frame steps
// up to the module's present) on a virtual clock with the input script's
// events delivered before the frame they name (host::ScriptPlayer, which
// also replays a recording's clock), PNG screenshots and picture hashes on
// request, and the shutdown after the last frame, at the script's end or on
// the module's quit request. Screenshots show the logical picture upright,
// cut out of the frame buffer by the display layout (as the desktop
// launcher's do). Used by varnolt-run and the end-to-end tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/audio_capture.h"
#include "host/input_script.h"
#include "host/launcher.h"
#include "host/picture_hash.h"
#include "host/script_player.h"

namespace host {

struct RunOptions {
  LauncherOptions launcher;
  bool dataGiven = false;  // --data; else the archive was looked for beside the program
  InputScript script;
  uint32_t frames = 100;  // a script's end line sets them unless --frames was given
  bool framesGiven = false;
  uint32_t startMs = 1000;
  uint32_t stepMs = 0;    // clock advance after each frame step
  uint32_t frameMs = 40;  // clock advance before each frame
  std::multimap<uint32_t, std::string> screenshots;  // frame -> PNG paths
  uint32_t screenshotEvery = 0;
  std::string screenshotDir;
  // A PNG into this directory whenever the frame buffer has changed, looked
  // at after every command and at every call the module makes to the
  // launcher (so the start-up and shutdown pictures, shown inside commands
  // 1 and 4, are caught where a launcher can see them).
  std::string changesDir;
  HashFrames hashes;  // --hash: lines "frame N crc32 XXXXXXXX" on stdout
  bool quiet = false;
  bool selfCheck = false;
  std::string scriptPath;  // --script, read by LoadRunFiles into `script`
  // The run's sound as a WAV file (16-bit mono, 22050 Hz) spanning its
  // virtual time; sound mode 1 unless one was given.
  std::string audioOut;
  bool soundModeGiven = false;
  // Test flags: SIGKILL while storing this pool file (half its temp file
  // written), or right after its rename (flattened names, "savegame~x.dat").
  std::string killInPersist, killAfterPersist;
};

struct RunResult {
  int exitCode = 0;
  uint32_t framesRun = 0;  // frames in which at least one command was sent
  std::map<uint32_t, uint32_t> hashes;  // frame -> CRC-32 of the picture, for --hash
  uint32_t changesWritten = 0;  // PNGs written into changesDir (not those that failed)
  bool quitRequested = false;
  std::map<uint32_t, uint32_t> requests;  // request -> times seen
};

class HeadlessRunner : public CommandSink {
 public:
  explicit HeadlessRunner(const RunOptions& options);
  // Runs after command 1, while the module is bound (tests install apps).
  void SetAfterInit(std::function<void(Launcher&)> hook) { afterInit_ = std::move(hook); }
  // Runs before each frame's events and commands, with the frame's number,
  // while the module is bound (tests look at or change module state there).
  void SetBeforeFrame(std::function<void(Launcher&, uint32_t frame)> hook) { beforeFrame_ = std::move(hook); }
  RunResult Run();
  // From the before-frame hook: an event of the frame about to run (its
  // `frame` is that frame's number), delivered after the script's own for
  // it; a driver that answers what it sees plays through here exactly what
  // a script with the same lines would.
  void Post(const ScriptEvent& event);
  // From the before-frame hook: the run shuts down in that frame, as at a
  // script's end line.
  void EndAt(uint32_t frame);
  Launcher& launcher() { return launcher_; }
  VirtualClock& clock() { return clock_; }
  // The sound asked for in sound modes 1 and 2 (or with audioOut); else null.
  const AudioCapture* audio() const { return audio_.get(); }

  uint32_t SendCommand(uint32_t command, uint32_t word1, uint32_t word2) override;
  bool Stopped() const override { return result_.quitRequested; }

 private:
  uint32_t Send(uint32_t command, uint32_t word1 = 0, uint32_t word2 = 0);
  void Screenshots(uint32_t frame);
  void Hash(uint32_t frame);
  void PrintSummary() const;
  // False (and exit code 1 for the run) when the PNG could not be written.
  bool WriteShot(const std::string& path, const std::vector<uint16_t>& pixels, uint32_t width,
                 uint32_t height);
  // The changesDir shot: the first look always writes, later ones on change.
  void ShotIfChanged();
  void FinishAudio();

  RunOptions options_;
  VirtualClock clock_;
  Launcher launcher_;
  std::unique_ptr<AudioCapture> audio_;  // made before the query: it lays the sound block
  std::function<void(Launcher&)> afterInit_;
  std::function<void(Launcher&, uint32_t)> beforeFrame_;
  RunResult result_;
  uint32_t command_ = 0;              // the command being sent
  std::vector<uint16_t> lastShot_;    // the picture at the last change shot
  bool shotTaken_ = false;
  uint32_t changeShots_ = 0;          // change shots tried, for their names
};

// Parses varnolt-run's command line into options; returns an error message,
// empty when the line was good. Sets *help when --help was given. A
// --screenshot of a frame the run never reaches is an error. The files the
// line names are not read here (LoadRunFiles).
std::string ParseRunFlags(int argc, char** argv, RunOptions* options, bool* help);
// Checks the data archive and reads the input script the line named, before
// the module starts; returns an error naming the file and why, empty when
// both can be used.
std::string LoadRunFiles(RunOptions* options);
extern const char kRunUsage[];

}  // namespace host
