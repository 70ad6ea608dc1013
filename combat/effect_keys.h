// The keys of action and effect files as tables: the symbols both files are
// read with, and for each effect type its keys with their defaults. The
// game reads files through them and the data builder checks files against
// them, so both know the same keys. Pure data: nothing here allocates.
#pragma once

#include <cstdint>

#include "combat/effect_params.h"

// One integer key; a null name is a fixed value the file cannot change.
struct EffectIntKey {
  const char* name;
  int32_t EffectParams::*field;
  int32_t fallback;
};

struct EffectTextKey {
  const char* name;
  char* EffectParams::*field;
  const char* fallback;
};

struct EffectTypeKeys {
  const char* keyword;  // the type's symbol, e.g. "PARTICLESYS"
  const EffectIntKey* ints;
  int intCount;
  const EffectTextKey* texts;
  int textCount;
  bool place;  // reads Place points
};

// Indexed by EffectType 0..18.
extern const EffectTypeKeys kEffectTypeKeys[];

// The keys of an action file: name and the number of values a line has.
struct ActionKey {
  const char* name;
  int valueCount;
  int maskIndex;  // the value that is the line's PlayMask, -1 for none
  int startIndex;  // the start frame's value, -1 for none
};
extern const ActionKey kActionKeys[];
constexpr int kActionKeyCount = 4;

// The symbols of both files are kActionSymbols and kEffectSymbols
// (combat/combat_action.h), defined beside these tables.
