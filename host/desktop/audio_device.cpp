/*
 * Plays 16-bit samples through one SDL device, either by queueing finished blocks or by letting
 * SDL's thread call the module for each buffer. Both paths share Open, and a device id of 0 means
 * closed. A failed open sets failed_, which stops WantsMore and Play from trying again.
 */
#include "host/desktop/audio_device.h"

#include <algorithm>
#include <cstdio>

#include "engine/host_addr.h"

namespace desktop {

AudioDevice::~AudioDevice() { Close(); }

void AudioDevice::Close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a callback in progress
  // With the id at 0, a second Close and later Lock or Unlock calls do nothing.
  device_ = 0;
}

bool AudioDevice::WantsMore() const {
  if (failed_) return false;
  if (device_ == 0) return true;  // the first block opens the device
  // SDL counts bytes, two per sample: the target of 4096 samples is 8192 bytes.
  return SDL_GetQueuedAudioSize(device_) < kQueueTargetSamples * 2;
}

bool AudioDevice::Open(SDL_AudioCallback callback, void* userdata) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    fprintf(stderr, "varnolt: no sound: %s\n", SDL_GetError());
    failed_ = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = sb::kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = sb::kMaxSamples;
  want.callback = callback;
  want.userdata = userdata;
  // SDL converts when the device differs.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device_ == 0) {
    fprintf(stderr, "varnolt: no sound: %s\n", SDL_GetError());
    failed_ = true;
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::Play(const int16_t* samples, uint32_t count) {
  if (count == 0 || failed_) return;
  if (device_ == 0 && !Open(nullptr, nullptr)) return;  // no callback: blocks are queued
  SDL_QueueAudio(device_, samples, count * 2);
}

bool AudioDevice::OpenStream(SoundStreamFn callback, uint8_t* block) {
  if (callback == nullptr || device_ != 0) return false;
  // Both fields are set before Open, which unpauses the device: the callback can run on SDL's
  // thread before Open returns.
  stream_ = callback;
  block_ = block;
  return Open(&AudioDevice::StreamCallback, this);
}

// SDL's audio thread, inside the device's lock.
void AudioDevice::StreamCallback(void* self, Uint8* stream, int len) {
  const AudioDevice* device = static_cast<const AudioDevice*>(self);
  // len is in bytes: 4096 of them are 2048 mono frames.
  const uint32_t frames = len > 0 ? uint32_t(len) / 2 : 0;
  if (device->block_ != nullptr) {
    StoreBE32(device->block_ + sb::kCountBE, std::min(frames, sb::kMaxSamples));
  }
  device->stream_(nullptr, nullptr, stream, frames);
}

void AudioDevice::Lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void AudioDevice::Unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

}  // namespace desktop
