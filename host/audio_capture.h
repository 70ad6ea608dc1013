// The headless launcher's audio: before each command it asks the module for
// the samples the virtual clock has made due since command 1,
//   due = floor((now - clock at command 1) x 22050 / 1000) - delivered,
// at most 2048 at a time, and keeps the answer: in sound mode 1 what the
// module's poll left in the sound block after the command, in sound mode 2
// what the sound-stream callback writes when the launcher's audio thread
// calls it right after the command, holding the audio lock (lock-step, so a
// run is the same every time). A request left unanswered is kept as silence,
// and Finish adds silence for whatever is still due, so the capture always
// spans the run's virtual time. Both modes give the same samples.
//
// Make it before the query (it lays the sound block); it lives as long as
// its launcher, which it drives no further than this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/audio_feed.h"
#include "host/launcher.h"

namespace host {

class AudioThread;

class AudioCapture {
 public:
  explicit AudioCapture(Launcher& launcher);
  ~AudioCapture();
  AudioCapture(const AudioCapture&) = delete;
  AudioCapture& operator=(const AudioCapture&) = delete;

  // Around every command; the clock starts counting at command 1.
  void BeforeCommand(uint32_t command, uint32_t nowMs);
  void AfterCommand();
  // Silence for what is still due at nowMs (after the last command).
  void Finish(uint32_t nowMs);

  const std::vector<int16_t>& Samples() const { return samples_; }
  // 16-bit mono PCM at 22050 Hz; false when the file cannot be written.
  bool WriteWav(const std::string& path) const;

 private:
  uint64_t Due(uint32_t nowMs) const;
  void Keep(const int16_t* samples, uint32_t count, uint32_t asked);
  void Stream(uint32_t count);

  Launcher& launcher_;
  AudioFeed feed_;
  std::unique_ptr<AudioThread> thread_;  // sound mode 2
  bool started_ = false;
  uint32_t startMs_ = 0;
  uint32_t asked_ = 0;  // this command's request
  std::vector<int16_t> samples_;
};

}  // namespace host
