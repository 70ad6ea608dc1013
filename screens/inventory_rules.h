// The inventory's rules as pure functions: the worth of a carried entry,
// the statistics texts of the main panel, the quest log's scrolling and
// tap, and the cursor's frame. Nothing here touches a sprite or a form;
// InventoryState wires them in.
//
// Units: pixels for the quest log (line height, layer height, scroll
// target), ticks for the cursor.
#pragma once

#include <cstdint>

// A formatted text of the screen: longer texts are cut.
struct InventoryText {
  char s[256];
};

// What a carried entry fetches: uses x price / full uses, then x 6 / 10,
// in unsigned arithmetic; full uses below 1 count as 1.
uint32_t EntryWorth(int32_t uses, int32_t price, int32_t fullUses);
// "MONEY": "" at price 0, else the worth and " gold".
InventoryText MoneyText(int32_t uses, int32_t price, int32_t fullUses);
// "%d", or "%d+%d" while the plus value is not 0.
InventoryText StatText(int32_t base, int32_t plus);
// "DEF": StatText, then "+%d" with the armour's and the shield's power for
// each one worn (a power below 0 means none is worn).
InventoryText DefenceText(int32_t def, int32_t plus, int32_t armourPower, int32_t shieldPower);

// The quest log. A line height below 1 counts as 1.
int32_t QuestLineHeight(int32_t questy);
// The scroll target after the selection moved up to selection.
int32_t ScrollAfterPrev(int32_t selection, int32_t lineH, int32_t target);
// The scroll target after the selection moved down to selection, in a
// layer layerH high.
int32_t ScrollAfterNext(int32_t selection, int32_t lineH, int32_t layerH, int32_t target);
// One tick of the layer's origin toward the target: two steps of 1 pixel.
int32_t ScrollStep(int32_t origin, int32_t target);
// The line under layer-relative y with the target scrolled in, clamped
// into 0 .. lines - 1 (0 without lines).
int32_t QuestLineAt(int32_t y, int32_t target, int32_t lineH, int32_t lines);

// The cursor's frame at this tick: (ticks / 10) mod 3, modulo the frames
// the cursor has (0 without frames).
int32_t CursorFrame(int32_t ticks, int32_t frameCount);
