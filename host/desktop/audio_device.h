// The SDL audio output of the desktop launcher: 22050 Hz, mono, signed
// 16-bit. Sound mode 1 queues the blocks the module mixes; the device is
// opened by the first block the module delivers, so a module without sound
// leaves it closed. Sound mode 2 opens the device with a callback that calls
// the module's sound-stream callback for every buffer SDL wants; SDL holds
// the device's lock around it, which Lock and Unlock take for the module's
// traps 60 and 61. When no device can be opened the launcher stops asking.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/launcher_abi.h"

namespace desktop {

class AudioDevice {
 public:
  // Queued audio below this and the launcher asks the module for a block:
  // two blocks, about 190 ms.
  static constexpr uint32_t kQueueTargetSamples = 2 * sb::kMaxSamples;

  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  // Sound mode 1.
  bool WantsMore() const;
  void Play(const int16_t* samples, uint32_t count);

  // Sound mode 2: SDL's audio thread calls `callback` with SDL's buffer;
  // `block` is the sound block, whose count follows each request. False when
  // no device opens (the module is then never asked).
  bool OpenStream(SoundStreamFn callback, uint8_t* block);
  void Lock();
  void Unlock();

  // Stops SDL's audio thread; the module is not called again.
  void Close();
  bool open() const { return device_ != 0; }

 private:
  bool Open(SDL_AudioCallback callback, void* userdata);
  static void StreamCallback(void* self, Uint8* stream, int len);

  SDL_AudioDeviceID device_ = 0;
  bool failed_ = false;
  SoundStreamFn stream_ = nullptr;
  uint8_t* block_ = nullptr;
};

}  // namespace desktop
