// The money rules of the story as pure functions: the base price of an
// item's tier, the rounding of prices to round steps, and the rounding of
// the script's money rewards. Amounts are whole gold pieces.
#pragma once

#include <cstdint>

class World;

constexpr int32_t kPriceTierFirst = 1;
constexpr int32_t kPriceTierLast = 12;

// The base price of tier 1..12 (tier 12 is 0); 0 outside.
int32_t TierBasePrice(int32_t tier);

// Rounds down to a round step: above 900 to 100, above 450 to 50, above 90
// to 10, above 30 to 5; 30 or less as it is.
int32_t RoundPrice(int32_t price);

// v - (v mod m) with m 2 below 91, 5 below 451, 10 below 901, else 50; the
// remainder has the sign of v, so a negative v rounds toward zero. The
// world is not read.
int32_t RoundMoney(World* world, int32_t v);
