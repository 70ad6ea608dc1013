/*
 * Computes prices and rewards from fixed tables and thresholds, keeping no state.
 */
#include "game/price.h"

namespace {

constexpr int32_t kTierBase[kPriceTierLast] = {50, 80, 100, 130, 180, 250, 300, 380, 500, 600, 750, 0};

// {above this, round to a multiple of}: the first row that applies wins.
struct Step {
  int32_t above;
  int32_t multiple;
};
constexpr Step kPriceSteps[] = {{900, 100}, {450, 50}, {90, 10}, {30, 5}};

int32_t MoneyStep(int32_t v) {
  if (v < 91) return 2;
  if (v < 451) return 5;
  if (v < 901) return 10;
  return 50;
}

}  // namespace

int32_t TierBasePrice(int32_t tier) {
  if (tier < kPriceTierFirst || tier > kPriceTierLast) return 0;
  return kTierBase[tier - kPriceTierFirst];
}

int32_t RoundPrice(int32_t price) {
  for (const Step& step : kPriceSteps) {
    // The bound itself belongs to the row below: 900 is cut to a multiple of 50 and stays 900,
    // while 990 becomes 900.
    if (price > step.above) return price - price % step.multiple;
  }
  return price;
}

// 97 has step 5 and gives 95; -7 has step 2, remainder -1, and gives -6.
int32_t RoundMoney(World* /*world*/, int32_t v) { return v - v % MoneyStep(v); }
