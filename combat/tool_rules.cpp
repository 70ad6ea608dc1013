/*
 * Holds the lookup, comparison and motion arithmetic for tool icons, without state of its own.
 * FindToolEntry counts the entries of a category, folds the index into range and has NthOf walk
 * the list again; both passes rely on ToolCategoryOf, so they agree on what counts. The slide and
 * look functions take distances in 64 bits so that extreme positions cannot overflow.
 */
#include "combat/tool_rules.h"

#include "combat/combat_rules.h"
#include "game/item.h"
#include "playfield/creature.h"

namespace {

constexpr int32_t kFadePixels = 10;   // beyond this far off the centre an icon is clear
constexpr int32_t kShrinkPixels = 40; // this far off an icon has shrunk to nothing

int32_t CountOf(const PtrArray<CarriedItem>& items, int32_t c) {
  int32_t n = 0;
  for (int i = 0; i < items.Count(); ++i) n += ToolCategoryOf(items.At(i)->item) == c ? 1 : 0;
  return n;
}

// The entry at position p (0..n-1) among those of category c.
CarriedItem* NthOf(const PtrArray<CarriedItem>& items, int32_t c, int32_t p) {
  for (int i = 0; i < items.Count(); ++i) {
    if (ToolCategoryOf(items.At(i)->item) != c) continue;
    if (p-- == 0) return items.At(i);
  }
  return nullptr;
}

int32_t KindAdvantage(int32_t hero, int32_t monster) {
  if (hero == monster) return 1;
  return KindBeats(hero, monster) ? 2 : 0;
}

}  // namespace

int32_t ToolCategoryOf(const Item* item) {
  if (item == nullptr || item->kind < kItemWeapon || item->kind > kItemMagic) return kNoToolCategory;
  return item->kind - kItemWeapon;
}

int32_t SelectedToolCategory(uint16_t nAction) {
  return nAction < kToolCategories ? int32_t(nAction) : kNoToolCategory;
}

int32_t ToolsVarCategory(int32_t tools) { return tools >= 0 && tools < kToolCategories ? tools : 0; }

CarriedItem* FindToolEntry(const PtrArray<CarriedItem>& items, int32_t c, int32_t* index, int32_t clampDelta) {
  if (c < 0 || c >= kToolCategories) return nullptr;
  const int32_t n = CountOf(items, c);
  int64_t i = *index;
  if (i < 0) {
    *index = int32_t(i + n);
    // With 3 entries, -1 gives index 2 and the last entry; -4 gives index -1 and null.
    return -i > n ? nullptr : NthOf(items, c, int32_t(n + i));
  }
  // With 5 entries, 6 wraps to 1, while 12 wraps to 7, still too far, and a clampDelta of 3 then
  // makes it 2. Index 0 of an empty category comes through here too and ends in null.
  if (i >= n) i = i - n > 0 ? i - n : 0;
  if (i >= n) i = int64_t(n) - clampDelta;
  if (i < 0) {
    *index = 0;
    return nullptr;
  }
  *index = int32_t(i);
  return NthOf(items, c, *index);
}

int32_t ToolAdvantage(const Item* hero, const Item* monster, int32_t monsterAttackKind) {
  if (hero == nullptr || monster == nullptr) return 1;
  if (hero->kind == kItemWeapon) {
    if (monster->kind == kItemWeapon) return KindAdvantage(hero->subtype, monster->subtype);
    return hero->subtype == 0 ? 2 : 1;
  }
  if (hero->kind == kItemWand) {
    return KindAdvantage(hero->subtype, monster->kind == kItemWand ? int32_t(monster->subtype) : monsterAttackKind);
  }
  return 1;
}

int32_t ToolSlideStep(int32_t x, int32_t target) {
  // From 0 toward 20 the step is 3, then 17 / 6 = 2; near the end the quotient is 0 and the
  // one-pixel minimum finishes the slide.
  const int64_t sixth = (int64_t(target) - x) / 6;
  if (x < target) return int32_t(sixth > 1 ? sixth : 1);
  if (x > target) return int32_t(sixth < -1 ? sixth : -1);
  return 0;
}

ToolIconLook ToolIconLookAt(int32_t x, int32_t centre) {
  int64_t d = int64_t(x) - centre;
  if (d < 0) d = -d;
  // At 5 pixels a is 4 and alpha 24; at 10 alpha is 16, and from 11 on it drops straight to 0.
  const int64_t a = d <= kFadePixels ? d * 32 / kShrinkPixels : 16;
  const int64_t zoom = d >= kShrinkPixels ? 0 : 1024 - d * 1024 / kShrinkPixels;
  return ToolIconLook{int32_t(32 - 2 * a), int32_t(zoom)};
}
