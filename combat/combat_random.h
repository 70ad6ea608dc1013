// CombatRandom: the fight's own pseudo-random generator, apart from the
// runtime's shared Rand (which the map reseeds), so nothing outside the
// fight changes its course. The combat state seeds one per fight from the
// launcher's millisecond clock; a value type, copied freely.
//
// Each draw steps the seed once (seed x 214013 + 2531011, modulo 2^32) and
// answers its bits 16..30 (0..32767). Which rules draw, in which order and
// how often is part of the rules: the same seed replays the same fight.
#pragma once

#include <cstdint>

struct CombatRandom {
  static constexpr uint32_t kMultiplier = 214013;
  static constexpr uint32_t kIncrement = 2531011;

  // 0..32767.
  int32_t Rand() {
    seed = seed * kMultiplier + kIncrement;
    return int32_t((seed >> 16) & 0x7FFF);
  }
  // Rand modulo n, unsigned; 0 for n = 0, which still steps the seed.
  int32_t RandBelow(uint32_t n) {
    const uint32_t value = uint32_t(Rand());
    return n != 0 ? int32_t(value % n) : 0;
  }
  // The sum of count draws of RandBelow(sides); no draw for count <= 0.
  int32_t RollDice(int32_t count, uint32_t sides) {
    int32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += RandBelow(sides);
    return sum;
  }

  uint32_t seed = 0;
};
