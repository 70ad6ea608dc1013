#include "engine/random.h"

namespace {
uint32_t gRandState = 1;  // the C library's unseeded start
}

int Rand() {
  gRandState = gRandState * 1103515245u + 12345u;
  return static_cast<int>((gRandState / 65536u) % 32768u);
}

void SRand(uint32_t seed) { gRandState = seed; }
