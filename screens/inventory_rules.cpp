/*
 * Works out the inventory's numbers and texts from the arguments alone and keeps no state between
 * calls. In the quest log a selection move shifts the scroll target by at most one line,
 * ScrollStep then brings the layer's origin to it tick by tick, and QuestLineAt turns a tap back
 * into a line.
 */
#include "screens/inventory_rules.h"

#include <cstdio>

namespace {

constexpr uint32_t kResale = 6, kResaleOf = 10;
constexpr int32_t kScrollSpeed = 2;  // pixels a tick
constexpr int32_t kFrameTicks = 10, kCursorFrames = 3;

template <typename... Args>
InventoryText Format(const char* format, Args... args) {
  InventoryText t;
  snprintf(t.s, sizeof t.s, format, args...);
  return t;
}

void Append(InventoryText* t, int32_t value) {
  size_t n = 0;
  while (n < sizeof t->s && t->s[n] != '\0') ++n;
  // A full text leaves room for the terminator only, so it stays unchanged.
  snprintf(t->s + n, sizeof t->s - n, "+%d", value);
}

}  // namespace

uint32_t EntryWorth(int32_t uses, int32_t price, int32_t fullUses) {
  const uint32_t full = fullUses < 1 ? 1u : uint32_t(fullUses);
  // Each division drops its fraction: 1 use of 2 at price 9 gives 4, then 24 / 10 = 2.
  const uint32_t v = uint32_t(uses) * uint32_t(price) / full;
  return v * kResale / kResaleOf;
}

InventoryText MoneyText(int32_t uses, int32_t price, int32_t fullUses) {
  if (price == 0) return Format("%s", "");
  return Format("%u gold", EntryWorth(uses, price, fullUses));
}

InventoryText StatText(int32_t base, int32_t plus) {
  return plus != 0 ? Format("%d+%d", base, plus) : Format("%d", base);
}

InventoryText DefenceText(int32_t def, int32_t plus, int32_t armourPower, int32_t shieldPower) {
  InventoryText t = StatText(def, plus);
  if (armourPower >= 0) Append(&t, armourPower);
  if (shieldPower >= 0) Append(&t, shieldPower);
  return t;
}

int32_t QuestLineHeight(int32_t questy) { return questy < 1 ? 1 : questy; }

int32_t ScrollAfterPrev(int32_t selection, int32_t lineH, int32_t target) {
  return selection * lineH < target ? target - lineH : target;
}

int32_t ScrollAfterNext(int32_t selection, int32_t lineH, int32_t layerH, int32_t target) {
  // Tests the line's top edge: with height 60 and lines of 12, selection 4 (48) stays and
  // selection 5 (60) scrolls.
  return layerH + target <= selection * lineH ? target + lineH : target;
}

int32_t ScrollStep(int32_t origin, int32_t target) {
  for (int32_t i = 0; i < kScrollSpeed; ++i) {
    // At one pixel's distance the second step does nothing, so the origin never overshoots.
    if (origin < target) ++origin;
    else if (origin > target) --origin;
  }
  return origin;
}

int32_t QuestLineAt(int32_t y, int32_t target, int32_t lineH, int32_t lines) {
  const int32_t line = (y + target) / QuestLineHeight(lineH);
  if (line >= lines) return lines > 0 ? lines - 1 : 0;
  return line < 0 ? 0 : line;
}

int32_t CursorFrame(int32_t ticks, int32_t frameCount) {
  const int32_t frame = ticks / kFrameTicks % kCursorFrames;
  return frameCount > 0 ? frame % frameCount : 0;
}
