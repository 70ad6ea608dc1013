/*
 * Checks the base price of each tier and the two roundings, one for prices and one for money, with
 * values on and around the limits of their steps.
 */
#include "game/price.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(PriceTest, TiersOneToTwelveHaveTheirBaseAndOthersNone) {
  const int32_t bases[] = {50, 80, 100, 130, 180, 250, 300, 380, 500, 600, 750, 0};
  for (int32_t tier = 1; tier <= 12; ++tier) EXPECT_EQ(TierBasePrice(tier), bases[tier - 1]) << tier;
  for (int32_t tier : {0, 13, -1, INT32_MAX}) EXPECT_EQ(TierBasePrice(tier), 0) << tier;
}

TEST(PriceTest, PricesRoundDownToTheStepOfTheirSize) {
  struct Case {
    int32_t in, out;
  };
  // Rounding alone has no ceiling or floor: INT32_MAX only loses its remainder of 47, and -5 stays
  // as it is.
  const Case cases[] = {
      {95, 90},     {455, 450},  {30, 30},   {31, 30},     {34, 30},   {90, 90},   {91, 90},
      {99, 90},     {450, 450},  {451, 450}, {499, 450},   {900, 900}, {901, 900}, {2250, 2200},
      {10099, 10000}, {0, 0},    {7, 7},     {-5, -5},     {INT32_MAX, INT32_MAX - INT32_MAX % 100},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundPrice(c.in), c.out) << c.in;
}

TEST(PriceTest, MoneyRoundsTowardZeroWithTheRemainderOfItsSign) {
  struct Case {
    int32_t in, out;
  };
  // Small and negative amounts go by twos, so 89 gives 88 and -7 gives -6. Large ones go by
  // fifties: 1250 stays, where RoundPrice would give 1200.
  const Case cases[] = {
      {90, 90},   {91, 90},   {453, 450}, {905, 900},   {1234, 1200}, {0, 0},       {89, 88},
      {450, 450}, {451, 450}, {900, 900}, {901, 900},   {1249, 1200}, {1250, 1250}, {-1, 0},
      {-7, -6},   {-453, -452}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX - INT32_MAX % 50},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundMoney(nullptr, c.in), c.out) << c.in;
}

}  // namespace
