#include "engine/fixed_math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/fix_tables.h"

namespace {

template <class T, int N>
uint32_t TableHash(const T (&table)[N]) {
  uint32_t h = 0;
  for (T v : table) h = h * 31u + uint32_t(int32_t(v));
  return h;
}

// Pinned from an independent evaluation of the same rules; a change of the
// generator or of the C library's sin/acos rounding shows up here first.
TEST(FixTablesTest, WholeTablesMatchTheirChecksums) {
  EXPECT_EQ(TableHash(kSineTable), 0x11b6f100u);
  EXPECT_EQ(TableHash(kSqrtTable), 0xc97ec095u);
  EXPECT_EQ(TableHash(kArcCosTable), 0x4ae67b58u);
}

TEST(FixTablesTest, SampleAndOverrideEntries) {
  struct Case { int table; int index; int expected; };  // 0 sine, 1 sqrt, 2 acos
  const Case cases[] = {
      {0, 1, 28}, {0, 10, 285}, {0, 450, 11585}, {0, 900, 16384}, {0, 2700, -16384},
      {0, 300, 8192}, {0, 3300, -8191}, {0, 1500, 8191}, {0, 2100, -8192}, {0, 1800, 0},
      {1, 0, 181}, {1, 1, 313}, {1, 255, 4091}, {1, 1024, 8193}, {1, 4095, 16382},
      {2, 0, 179}, {2, 250, 119}, {2, 500, 89}, {2, 750, 59},
      {2, 1, 176}, {2, 999, 3}, {2, 1000, 0},
  };
  for (const Case& c : cases) {
    const int got = c.table == 0 ? kSineTable[c.index]
                    : c.table == 1 ? kSqrtTable[c.index] : kArcCosTable[c.index];
    EXPECT_EQ(got, c.expected) << "table " << c.table << " entry " << c.index;
  }
}

constexpr Fixed16 Deg(double d) { return Fixed16(d * 65536.0); }

TEST(FixedMathTest, SineAndCosine) {
  struct Case { Fixed16 angle; Fixed16 sin; };
  const Case cases[] = {
      {Deg(30), 32768}, {Deg(390), 32768}, {Deg(-30), -32768}, {3276, 0},
      {Deg(90), 65536}, {Deg(270), -65536}, {0, 0},
      // Beyond 3276.8 degrees the 32-bit "angle x 10" used to wrap.
      {Deg(3600 + 30), 32768}, {Deg(-7200 - 30), -32768},
      // -INT32_MIN has no int32 value: 2^31 x 10 >> 16 = 327680, entry 80.
      {INT32_MIN, -kSineTable[80] * 4},
      {INT32_MAX, kSineTable[(int64_t(INT32_MAX) * 10 >> 16) % 3600] * 4},
  };
  for (const Case& c : cases) EXPECT_EQ(FixSin(c.angle), c.sin) << c.angle;
  EXPECT_EQ(FixCos(0), 65536);
  EXPECT_EQ(FixCos(Deg(60)), 32764);  // sin 150 degrees: entry 1500 holds 8191
  // angle + 90 degrees past INT32_MAX does not wrap to a negative angle.
  EXPECT_EQ(FixCos(INT32_MAX),
            kSineTable[((int64_t(INT32_MAX) + kFixQuarterTurn) * 10 >> 16) % 3600] * 4);
}

TEST(FixedMathTest, SquareRootRangesAndTheirBoundaries) {
  struct Case { int32_t v; Fixed16 expected; };
  const Case cases[] = {
      {-1, 0}, {INT32_MIN, 0}, {0, 181 >> 2}, {100, 641},
      {255, 4091 >> 2}, {256, 1039 * 4},                    // quarter entry, then v/16 x 4
      {65535, 16382 * 4}, {65536, 66496},                   // v/16 x 4, then v/4096 x 64
      {16777215, 16382 * 64}, {16777216, 1039 * 1024},      // v/4096 x 64, then v/2^20 x 1024
      {INT32_MAX, kSqrtTable[2047] * 1024},
  };
  for (const Case& c : cases) EXPECT_EQ(FixSqrt(c.v), c.expected) << c.v;
}

TEST(FixedMathTest, DistanceInItsThreeRanges) {
  struct Case { Fixed16 x1, y1, x2, y2; Fixed16 expected; };
  const Case cases[] = {
      {0, 0, Deg(3), Deg(4), 327872},                    // about 5.003
      {Deg(3), Deg(4), 0, 0, 327872},
      {0, 0, Deg(300), Deg(400), Deg(500)},              // 1/32 steps
      {0, 0, Deg(3000), Deg(4000), 1241 * 1024 << 8},    // whole units: about 4964
      {0, 0, 0, 0, 181 >> 2},
      // Far-apart extremes neither wrap nor overflow: the result saturates.
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixDistance(c.x1, c.y1, c.x2, c.y2), c.expected) << c.x2 << "," << c.y2;
  }
}

TEST(FixedMathTest, ArcCosClampsToItsTable) {
  struct Case { Fixed16 x; int degrees; };
  const Case cases[] = {
      {0, 89}, {kFixOne, 0}, {-kFixOne, 179}, {kFixOne / 2, 59}, {-kFixOne / 2, 119},
      {INT32_MAX, 0}, {INT32_MIN, 179}, {5 * kFixOne, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FixArcCos(c.x), c.degrees * kFixOne) << c.x;
}

TEST(FixedMathTest, ParseFixed) {
  struct Case { const char* text; Fixed16 expected; };
  const Case cases[] = {
      {"12.5", 819200}, {"-0.25", -16384}, {"7", 458752}, {"3.2767", 214741},
      {"0.5-", -32768},            // '-' anywhere negates
      {"1_000", 65536000},         // other characters are skipped
      {"5.", 327680},              // a point without digits divides by 1
      {"1.-5", -9830},             // divided by 10 ^ (last digit - point): -15 / 100
      {"_1.-5", -9830}, {"1._25", 8192}, {"2.5_", 163840}, {"1.2.5", 819200},
      {"1.----------------------5", 0},
      {"", 0}, {"x", 0}, {"-", 0},
      // Beyond the 32-bit rule: exact in 64 bits, decimals past six dropped,
      // results saturated.
      {"1.23456", 80908}, {"0.1234567", 8090}, {"0.00000000001", 0},
      {"99999", INT32_MAX}, {"-99999", -INT32_MAX}, {"123456789012345678901234567890", INT32_MAX},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFixed(c.text), c.expected) << c.text;
  EXPECT_EQ(ParseFixed(nullptr), 0);
  EXPECT_EQ(ParseFixedN("12.5junk", 4), 819200);
}

}  // namespace
