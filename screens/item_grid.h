// The item grid shared by the shop, the inventory and the level screens:
// the ItemTab filter and its titles, the grid's layout section, icon and
// cursor positions, the hit test, key movement, the exchange-pass orders,
// the paging button rule, and the covers and cursor every such screen
// adds. Everything here is a pure function of its arguments except the
// three that add sprites to a layer the caller owns.
//
// Units: view pixels; an entry k counts from 0 on the current page.
#pragma once

#include <cstdint>

#include "game/item.h"

class IniFile;
class Layer;
class Sprite;
class UiForm;

// The sell screen's and the inventory's filter.
enum ItemTab : int32_t {
  kTabAll = -1,
  kTabMagic = 0,
  kTabArmour = 1,
  kTabWeapons = 2,
  kTabWands = 3,
  kTabQuest = 4,
};

// Does the tab list an item of that category (ItemKind)?
bool ItemTabHolds(int32_t tab, int32_t category);
// "Inventory - Weapons" and so on; "" for an unknown tab.
const char* ItemTabTitle(int32_t tab);
// The tab a category's items are found under (1 -> 2, ..., 6 -> 4); the
// category itself when it is outside 1..6.
int32_t ItemTabOfCategory(int32_t category);
// The form variable of a tab ("TabItem" for 0, ...), null for another.
const char* ItemTabVar(int32_t tab);
constexpr int kItemTabCount = 5;
extern const char* const kItemTabVars[kItemTabCount];  // in tab order 0..4

// A grid section of a layout file ("shop", ...). The divisors (per row,
// cell width and height) are at least 1 whatever the file holds.
struct GridLayout {
  int32_t perRow = 1;
  int32_t x = 0, cellW = 1;
  int32_t y = 0, cellH = 1;
  int32_t layerX = 0, layerY = 0, layerW = 0, layerH = 0;
  const char* cursorFile = "";  // the file's own text: valid while it lives
  int32_t cursorX = 0, cursorY = 0;
};

// Missing keys read 0 (and ""); null reads as an empty file.
GridLayout ReadGridLayout(const IniFile* ini, const char* section);
// 26 entries with 7 per row, else 18.
int32_t GridPageSize(int32_t perRow);

struct GridPoint {
  int32_t x, y;
};
struct GridBox {
  int32_t x, y, w, h;
};

// Entry k's icon in the items layer and the cursor's place in the cursor
// layer.
GridPoint GridIconPos(const GridLayout& g, int32_t k);
GridPoint GridCursorPos(const GridLayout& g, int32_t k);
// The owned-count label of entry k, in the items layer.
GridPoint GridCountPos(const GridLayout& g, int32_t k);
// The items and cursor layers' boxes in the view.
GridBox GridItemsBox(const GridLayout& g);
GridBox GridCursorBox(const GridLayout& g);

// The entry under the view point (x, y) over an items layer at box, or -1:
// outside the box, in the right margin (a column at or past the row's
// end), or past the page's count. The box's right and bottom edges count
// as inside.
int32_t GridHit(const GridLayout& g, const GridBox& box, int32_t count, int32_t x, int32_t y);

// One movement key on the grid: key 0 left, 1 right, 2 up, 3 down.
struct GridMove {
  int32_t selection;
  int32_t pageStart;
  bool rebuild;  // the page changed: build it, then take the selection
  bool refresh;  // show the details again
};
GridMove MoveInGrid(int32_t key, int32_t selection, int32_t count, int32_t pageStart, int32_t total,
                    int32_t pageSize, int32_t perRow);

// The paging buttons: right while a later page exists, left while an
// earlier one does.
struct GridButtons {
  bool left, right;
};
GridButtons GridButtonsFor(int32_t pageStart, int32_t pageSize, int32_t total);
// Enables or disables the form's control of that name; an absent control
// is skipped. True when its state changed.
bool SetControlEnabled(UiForm* form, const char* name, bool enabled);

// The two orders as one key each: the pass exchanges the entries at i and
// j when key(j) < key(i). Sell: power, then subtype (the result runs from
// the highest power down, equal power by descending subtype). Buy: subtype
// reversed, then power (ascending subtype, equal subtype by descending
// power).
inline uint32_t SellOrderKey(const Item& item) { return uint32_t(item.power) << 16 | item.subtype; }
inline uint32_t BuyOrderKey(const Item& item) { return uint32_t(0xFFFFu - item.subtype) << 16 | item.power; }

// The exchange pass over every (i, j), keys[k] being list[k]'s key: not a
// stable sort, and equal keys keep the order it leaves them in. Both arrays
// are reordered together.
template <typename T>
void ExchangePass(T* list, uint32_t* keys, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    uint32_t atI = keys[i];
    for (int32_t j = 0; j < n; ++j) {
      const uint32_t atJ = keys[j];
      if (atJ >= atI) continue;
      T t = list[i];
      list[i] = list[j];
      list[j] = t;
      keys[j] = atI;
      keys[i] = atJ;
      atI = atJ;
    }
  }
}

// The inventory's order, itemOf(list[k]) giving each entry's Item: one
// pass by ascending subtype (unsigned), then, for each subtype 0..5, one
// pass over that subtype's run by descending power. Subtypes above 5 keep
// the order the first pass leaves. keys is scratch room for n keys.
template <typename T, typename ItemOf>
void SubtypeThenPowerOrder(T* list, uint32_t* keys, int32_t n, ItemOf itemOf) {
  constexpr uint16_t kLastRun = 5;
  for (int32_t k = 0; k < n; ++k) keys[k] = 0xFFFFu - itemOf(list[k]).subtype;
  ExchangePass(list, keys, n);
  for (uint16_t s = 0; s <= kLastRun; ++s) {
    int32_t first = 0;
    while (first < n && itemOf(list[first]).subtype != s) ++first;
    int32_t end = first;
    for (; end < n && itemOf(list[end]).subtype == s; ++end) keys[end] = itemOf(list[end]).power;
    ExchangePass(list + first, keys + first, end - first);
  }
}

// The covers at depth 1 over a view 480 high or 480 wide (none otherwise).
void AddGridCovers(Layer* cover, int32_t viewW, int32_t viewH);
// The cursor (layout's sel file, a mandatory file) at depth 15, one step
// before entry 0 so that the first placing moves it there.
Sprite* AddGridCursor(Layer* cursor, const GridLayout& g);
// The cursor onto entry k's cell (its depth kept), and whether it stands
// there (the grid's keys wait until it does).
void PlaceGridCursor(Sprite* cursor, const GridLayout& g, int32_t k);
bool GridCursorAt(const Sprite* cursor, const GridLayout& g, int32_t k);
