#include "host/audio_capture.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "tools/wav/wav_writer.h"

namespace host {

// Sound mode 2's audio thread, in lock-step with the commands: Pull hands it
// one request and returns once the callback has answered it, so the callback
// runs on a thread of its own (as on the handheld) yet at a fixed point.
class AudioThread {
 public:
  explicit AudioThread(Launcher& launcher) : launcher_(launcher), thread_([this] { Loop(); }) {}

  ~AudioThread() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Pull(int16_t* out, uint32_t count) {
    std::unique_lock<std::mutex> hold(mutex_);
    out_ = out;
    count_ = count;
    job_ = true;
    wake_.notify_all();
    wake_.wait(hold, [this] { return !job_; });
  }

 private:
  void Loop() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
      wake_.wait(hold, [this] { return job_ || stop_; });
      if (stop_) return;
      hold.unlock();
      Answer();
      hold.lock();
      job_ = false;
      wake_.notify_all();
    }
  }

  // What a launcher's sound thread does: the callback, inside the audio lock.
  void Answer() {
    const SoundStreamFn callback = launcher_.SoundCallback();
    if (callback == nullptr) {
      memset(out_, 0, size_t(count_) * sizeof(int16_t));
      return;
    }
    launcher_.LockAudio();
    callback(nullptr, nullptr, out_, count_);
    launcher_.UnlockAudio();
  }

  Launcher& launcher_;
  std::mutex mutex_;
  std::condition_variable wake_;
  int16_t* out_ = nullptr;
  uint32_t count_ = 0;
  bool job_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

AudioCapture::AudioCapture(Launcher& launcher) : launcher_(launcher), feed_(launcher) {
  if (launcher.options().soundMode == kSoundModeStream) thread_ = std::make_unique<AudioThread>(launcher);
}

AudioCapture::~AudioCapture() = default;

uint64_t AudioCapture::Due(uint32_t nowMs) const {
  if (!started_) return 0;
  const uint64_t total = uint64_t(uint32_t(nowMs - startMs_)) * sb::kRate / 1000;
  return total > samples_.size() ? total - samples_.size() : 0;
}

void AudioCapture::BeforeCommand(uint32_t command, uint32_t nowMs) {
  if (command == kCmdInit && !started_) {
    started_ = true;
    startMs_ = nowMs;
  }
  asked_ = uint32_t(std::min<uint64_t>(Due(nowMs), AudioFeed::kBlockSamples));
  if (asked_ == 0) return;
  if (launcher_.options().soundMode == kSoundModePolled) feed_.BeforeCommand(asked_);
  else feed_.SetCount(asked_);  // the launcher keeps the block's count at what it asks for
}

void AudioCapture::AfterCommand() {
  if (asked_ == 0) return;
  const uint32_t mode = launcher_.options().soundMode;
  if (mode == kSoundModeStream) {
    Stream(asked_);
  } else if (mode == kSoundModePolled) {
    const int16_t* answer = nullptr;
    const uint32_t n = feed_.TakeSamples(&answer);
    if (n == 0) feed_.Withdraw();
    Keep(answer, std::min(n, asked_), asked_);
  } else {
    Keep(nullptr, 0, asked_);
  }
  asked_ = 0;
}

// count samples, then silence up to what was asked.
void AudioCapture::Keep(const int16_t* samples, uint32_t count, uint32_t asked) {
  if (count != 0) samples_.insert(samples_.end(), samples, samples + count);
  samples_.resize(samples_.size() + (asked - count), 0);
}

void AudioCapture::Stream(uint32_t count) {
  const size_t at = samples_.size();
  samples_.resize(at + count, 0);
  thread_->Pull(samples_.data() + at, count);
}

void AudioCapture::Finish(uint32_t nowMs) { samples_.resize(samples_.size() + Due(nowMs), 0); }

bool AudioCapture::WriteWav(const std::string& path) const {
  wav::Sound sound;
  sound.rate = sb::kRate;
  sound.channels = 1;
  sound.samples = samples_;
  return wav::SaveFile(path, wav::WritePcm16(sound));
}

}  // namespace host
