// Looking at sound in tests: the peak of a stretch of samples, and the
// samples of a WAV as the launchers capture it (16-bit mono PCM, 22050 Hz).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sound/wav_reader.h"

inline int32_t Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
  int32_t peak = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(int32_t(s[i])));
  return peak;
}

// Empty unless the file is a 16-bit mono 22050 Hz PCM WAV.
inline std::vector<int16_t> CapturedSamples(const std::vector<uint8_t>& file) {
  WavLayout layout;
  if (!ParseWav(file.data(), uint32_t(file.size()), &layout) || layout.format != kWavPcm || layout.bits != 16 ||
      layout.channels != 1 || layout.rate != 22050) {
    return {};
  }
  std::vector<int16_t> samples(layout.frames);
  DecodeWav(layout, samples.data());
  return samples;
}
