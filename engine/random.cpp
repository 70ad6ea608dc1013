#include "engine/random.h"

namespace {
uint32_t gRandState = 1;
}  // namespace

void SRand(uint32_t seed) { gRandState = seed; }

int32_t Rand() {
  gRandState = gRandState * 1103515245u + 12345u;
  return int32_t((gRandState >> 16) & 0x7FFFu);
}
