// IMA ADPCM, the published 4-bit coding: the step and index tables, one
// nibble decoded, one sample encoded. Header-only and allocation-free, so the
// module's WAV reader and the host's WAV writer share one codec: a file the
// builder encodes decodes to exactly what the encoder predicted.
#pragma once

#include <cstdint>

namespace ima {

constexpr int kMaxStepIndex = 88;

constexpr int16_t kStepTable[kMaxStepIndex + 1] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

constexpr int8_t kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// One channel's predictor and step index; a block header sets both.
struct State {
  int32_t predictor = 0;  // -32768..32767
  int32_t index = 0;      // 0..88
};

inline int32_t ClampIndex(int32_t index) {
  return index < 0 ? 0 : index > kMaxStepIndex ? kMaxStepIndex : index;
}

inline int32_t ClampSample(int32_t s) { return s < -32768 ? -32768 : s > 32767 ? 32767 : s; }

// The difference a nibble stands for at a step: (step >> 3) plus the step
// shifted down by each magnitude bit, negated by bit 3.
inline int32_t Difference(int32_t step, unsigned nibble) {
  int32_t diff = step >> 3;
  if (nibble & 1) diff += step >> 2;
  if (nibble & 2) diff += step >> 1;
  if (nibble & 4) diff += step;
  return (nibble & 8) ? -diff : diff;
}

// Decodes one nibble (low 4 bits used) and returns the new sample.
inline int16_t Decode(State& state, unsigned nibble) {
  nibble &= 15;
  const int32_t step = kStepTable[ClampIndex(state.index)];
  state.predictor = ClampSample(state.predictor + Difference(step, nibble));
  state.index = ClampIndex(state.index + kIndexTable[nibble]);
  return int16_t(state.predictor);
}

// The nibble that best approaches sample from the state, which then moves as
// the decoder will (the encoder tracks the decoder, never the input).
inline unsigned Encode(State& state, int32_t sample) {
  const int32_t step = kStepTable[ClampIndex(state.index)];
  int32_t delta = ClampSample(sample) - state.predictor;
  unsigned nibble = 0;
  if (delta < 0) {
    nibble = 8;
    delta = -delta;
  }
  int32_t part = step;
  for (unsigned bit = 4; bit != 0; bit >>= 1) {
    if (delta >= part) {
      nibble |= bit;
      delta -= part;
    }
    part >>= 1;
  }
  Decode(state, nibble);
  return nibble;
}

}  // namespace ima
