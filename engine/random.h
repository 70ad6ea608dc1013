// The runtime's shared pseudo-random generator: the classic C library LCG
// (seed x 1103515245 + 12345, 15 bits out), the same on every machine so
// map pictures and wandering people repeat exactly. Module code uses these,
// never the C library's rand/srand (a test checks the module links neither).
// The combat has a generator of its own.
#pragma once

#include <cstdint>

constexpr int kRandMax = 32767;

// 0 .. kRandMax.
int Rand();
void SRand(uint32_t seed);
