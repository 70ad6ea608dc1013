// The SDL audio output of the desktop launcher: 22050 Hz, mono, signed
// 16-bit, fed by queueing the blocks the module mixes. The device is opened
// by the first block the module delivers, so a module without sound leaves
// it closed; when no device can be opened the launcher stops asking.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace desktop {

class AudioDevice {
 public:
  // Queued audio below this and the launcher asks the module for a block:
  // two blocks, about 190 ms.
  static constexpr uint32_t kQueueTargetSamples = 2 * 2048;

  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  bool WantsMore() const;
  void Play(const int16_t* samples, uint32_t count);
  bool open() const { return device_ != 0; }

 private:
  bool Open();

  SDL_AudioDeviceID device_ = 0;
  bool failed_ = false;
};

}  // namespace desktop
