/*
 * Pins the fight's random generator to exact values and draw counts, because the other combat
 * tests pick seeds for the numbers they produce.
 */
#include "combat/combat_random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Values(uint32_t seed, int n) {
  CombatRandom random{seed};
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(random.Rand());
  return out;
}

TEST(CombatRandom, KnownSequences) {
  EXPECT_EQ(Values(0, 6), (std::vector<int32_t>{38, 7719, 21238, 2437, 8855, 11797}));
  EXPECT_EQ(Values(1, 3), (std::vector<int32_t>{41, 18467, 6334}));
}

TEST(CombatRandom, ValuesStayInFifteenBits) {
  CombatRandom random{0xFFFFFFFFu};
  for (int i = 0; i < 10000; ++i) {
    const int32_t v = random.Rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 0x7FFF);
  }
}

TEST(CombatRandom, RandBelowIsTheUnsignedRemainderAndZeroStillSteps) {
  CombatRandom random{0};
  EXPECT_EQ(random.RandBelow(100), 38);
  EXPECT_EQ(random.RandBelow(0), 0) << "7719 is drawn and dropped";
  EXPECT_EQ(random.RandBelow(31), 21238 % 31);
  EXPECT_EQ(random.Rand(), 2437);
}

TEST(CombatRandom, RollDiceSumsItsDrawsAndZeroDiceDrawNothing) {
  CombatRandom random{1};
  EXPECT_EQ(random.RollDice(0, 6), 0);
  // A negative count is treated as no dice, so the seed stays 1.
  EXPECT_EQ(random.RollDice(-2, 6), 0);
  EXPECT_EQ(random.seed, 1u);
  // The dice count from zero: 2 + 2 + 1 = 5. The check after it shows that exactly three values
  // were drawn.
  EXPECT_EQ(random.RollDice(3, 3), 41 % 3 + 18467 % 3 + 6334 % 3);
  EXPECT_EQ(random.Rand(), 26500);
}

}  // namespace
