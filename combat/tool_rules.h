// The rules of the combat tool carousel as pure functions: which tool
// category an item and the hero's saved selection name, the search of the
// n-th carried item of a category (with the wrap and clamp the carousel's
// scrolling leans on), the advantage frame of the helper, and the slide
// and fade of the strip's icons. CombatTools (combat/combat_tools.h) puts
// them to work; they touch nothing but their arguments.
//
// Categories: 0 weapons, 1 magic wands, 2 magic items (an item's kind - 1);
// -1 is none. Pixels for positions; alpha 0..32; zoom 1024 = full size.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"

class Item;
struct CarriedItem;

constexpr int32_t kToolCategories = 3;
constexpr int32_t kNoToolCategory = -1;

// The category of the item (kind - 1) when it is a weapon, wand or magic
// item; -1 for anything else and null.
int32_t ToolCategoryOf(const Item* item);
// The hero's saved selection as a category: 0..2 as they are, any other
// value (65535 stands for -1) none.
int32_t SelectedToolCategory(uint16_t nAction);
// The form's "Tools" variable as a category: 0..2, anything else 0 (a form
// with more options never indexes the selection).
int32_t ToolsVarCategory(int32_t tools);

// The entry at *index among the items of category c, counted in carried
// order (n of them), moving *index the way the carousel wraps:
// - *index >= n: *index - n (at least 0); still >= n: n - clampDelta,
//   which gives none when that is negative (fewer items than clampDelta);
// - *index < 0: the (-*index)-th from the end (-1 the last), none beyond
//   the first; *index becomes *index + n.
// A category with no items, or none, gives null.
CarriedItem* FindToolEntry(const PtrArray<CarriedItem>& items, int32_t c, int32_t* index, int32_t clampDelta);

// The helper's frame for the hero's item against the monster's: 2 the
// hero has the advantage, 1 even, 0 the monster has it. Weapons by kind,
// wands by element (KindBeats); a weapon against anything else is 2 for a
// sword, else 1; a wand against anything else meets the monster's attack
// kind. Either side holding nothing, and a magic item, are even.
int32_t ToolAdvantage(const Item* hero, const Item* monster, int32_t monsterAttackKind);

// One tick of an icon's slide from x toward target: a sixth of the way
// (signed, toward zero), at least one pixel; 0 at the target.
int32_t ToolSlideStep(int32_t x, int32_t target);

// How an icon at x looks with the strip's centre slot at centre: opaque
// and full size there, fading out by 10 pixels off and invisible beyond,
// half size at a neighbouring slot (20 off), nothing at 40 off and more.
struct ToolIconLook {
  int32_t alpha;
  int32_t zoom;
};
ToolIconLook ToolIconLookAt(int32_t x, int32_t centre);
