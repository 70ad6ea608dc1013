// The runtime's shared pseudo-random generator: a classic linear
// congruential generator with values 0..32767, the same on every machine.
// Seeded at start-up from the launcher's clock; the map code reseeds it on
// purpose. Combat keeps a generator of its own.
#pragma once

#include <cstdint>

constexpr int32_t kRandMax = 32767;

void SRand(uint32_t seed);
int32_t Rand();  // 0 .. kRandMax
