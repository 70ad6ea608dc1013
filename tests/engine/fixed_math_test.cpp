#include "engine/fixed_math.h"

#include <gtest/gtest.h>

#include "engine/random.h"

namespace {

constexpr Fixed16 Deg(double d) { return Fixed16(d * 65536); }

TEST(FixedMathTest, SineAndCosineFollowTheTenthDegreeTable) {
  const struct { Fixed16 angle; Fixed16 sine; } cases[] = {
      {Deg(30), 32768},        {Deg(390), 32768},       {Deg(-30), -32768},
      {3276, 0},               {6554, 28 * 4},      {Deg(1), 285 * 4},
      {Deg(45), 11585 * 4},    {Deg(90), 65536},        {Deg(270), -65536},
      {Deg(330), -8191 * 4},   {Deg(3630), 32768},      {Deg(-3630), -32768},
  };
  for (const auto& c : cases) EXPECT_EQ(FixSin(c.angle), c.sine) << c.angle;
  EXPECT_EQ(FixCos(0), 65536);
  EXPECT_EQ(FixCos(Deg(90)), 0);
  EXPECT_EQ(FixCos(Deg(-60)), 32768);
  EXPECT_LE(FixSin(INT32_MIN), 0);  // the most negative angle has a magnitude too
}

TEST(FixedMathTest, RandomSequenceRepeatsFromTheSameSeedWithinRange) {
  SRand(1234);
  int32_t first[8];
  for (int32_t& v : first) {
    v = Rand();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, kRandMax);
  }
  SRand(1234);
  for (int32_t v : first) EXPECT_EQ(Rand(), v);
  SRand(1);
  EXPECT_EQ(Rand(), 16838);  // the classic generator's first value from seed 1
}

}  // namespace
