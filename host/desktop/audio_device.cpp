#include "host/desktop/audio_device.h"

#include <cstdio>

#include "host/desktop/audio_feed.h"

namespace desktop {

AudioDevice::~AudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

bool AudioDevice::WantsMore() const {
  if (failed_) return false;
  if (device_ == 0) return true;  // the first block opens the device
  return SDL_GetQueuedAudioSize(device_) < kQueueTargetSamples * 2;
}

bool AudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    fprintf(stderr, "varnolt: no sound: %s\n", SDL_GetError());
    failed_ = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = AudioFeed::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = AudioFeed::kBlockSamples;
  // No callback: blocks are queued; SDL converts if the device differs.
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
  if (device_ == 0 && !Open()) return;
  SDL_QueueAudio(device_, samples, count * 2);
}

}  // namespace desktop
