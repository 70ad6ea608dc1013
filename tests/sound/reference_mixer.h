// The plain mixer the kit's mixer must equal bit for bit: one output sample
// at a time, every voice tested at every sample, loops wrapped by repeated
// subtraction. Written from the rules alone (sound/sound_mixer.h), sharing no
// code with the kit; the tests and the mixing benchmark use it.
#pragma once

#include <cstdint>
#include <vector>

namespace refmix {

struct Voice {
  const int16_t* data = nullptr;
  uint32_t length = 0;
  uint32_t loopStart = 0;
  uint32_t loopLength = 0;
  bool active = false;
  bool looping = false;
  bool paused = false;
  uint64_t position = 0;  // 32.32
  uint64_t step = 0;      // 32.32
  int32_t gain = 0;       // 0..4096

  uint32_t End() const { return looping ? loopStart + loopLength : length; }
};

inline uint64_t Step(uint32_t rate) { return (uint64_t(rate) << 32) / 22050; }

// Back inside the loop, or off; false when the voice ended.
inline bool Settle(Voice& v) {
  if ((v.position >> 32) < v.End()) return true;
  if (!v.looping) {
    v.active = false;
    return false;
  }
  while ((v.position >> 32) >= v.End()) v.position -= uint64_t(v.loopLength) << 32;
  return true;
}

// What one voice adds to one output sample; moves it one step.
inline int32_t Contribution(Voice& v) {
  if (!v.active || v.paused || !Settle(v)) return 0;
  const uint32_t index = uint32_t(v.position >> 32);
  const int32_t a = v.data[index];
  int32_t b = 0;
  if (index + 1 < v.End()) b = v.data[index + 1];
  else if (v.looping) b = v.data[v.loopStart];
  const int32_t fraction = int32_t(uint32_t(v.position) >> 17);
  const int32_t s = a + (((b - a) * fraction) >> 15);
  v.position += v.step;
  Settle(v);
  return (s * v.gain) >> 12;
}

inline void Mix(std::vector<Voice>& voices, int16_t* out, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    int32_t sum = 0;
    for (Voice& v : voices) sum += Contribution(v);
    out[i] = int16_t(sum < -32768 ? -32768 : sum > 32767 ? 32767 : sum);
  }
}

}  // namespace refmix
