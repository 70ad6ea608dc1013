// A point of an effect path or a circling path, in layer pixels.
#pragma once

#include <cstdint>

struct EffectPoint {
  int32_t x, y;
};
