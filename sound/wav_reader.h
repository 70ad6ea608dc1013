// The WAV reader behind SoundKit::SampleLoad: RIFF/WAVE images in memory,
// PCM 8-bit unsigned or 16-bit signed, or IMA ADPCM (4 bits), one or two
// channels, stored as signed 16-bit mono at the file's rate (8-bit u becomes
// (u - 128) << 8; two channels become (l + r) >> 1).
//
// Every size the file gives is checked against the image before it is used,
// and everything is checked before the one allocation: a damaged or
// unsupported file gives null and allocates nothing.
#pragma once

#include <cstdint>

#include "sound/sound_sample.h"

constexpr uint16_t kWavPcm = 1;
constexpr uint16_t kWavImaAdpcm = 0x11;
constexpr uint32_t kMaxWavFrames = 1u << 20;
constexpr uint32_t kMinWavRate = 1000;
constexpr uint32_t kMaxWavRate = 96000;

// What the chunk walk found, once checked.
struct WavLayout {
  uint16_t format = 0;    // kWavPcm or kWavImaAdpcm
  uint16_t channels = 0;  // 1 or 2
  uint32_t rate = 0;      // kMinWavRate..kMaxWavRate
  uint16_t bits = 0;      // 8 or 16 (PCM), 4 (IMA)
  uint16_t blockAlign = 0;       // IMA: bytes per block
  uint32_t samplesPerBlock = 0;  // IMA: frames per whole block
  const uint8_t* data = nullptr; // the data chunk, inside the image
  uint32_t dataBytes = 0;
  uint32_t frames = 0;           // 1..kMaxWavFrames
};

// True when the image is a WAV file this reader decodes; fills *layout.
bool ParseWav(const uint8_t* image, uint32_t size, WavLayout* layout);
// Writes layout.frames mono frames to out.
void DecodeWav(const WavLayout& layout, int16_t* out);
// ParseWav, one NewSoundSample, DecodeWav; null when the image is refused.
SoundSample* LoadWavSample(const uint8_t* image, uint32_t size);
