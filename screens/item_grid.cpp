/*
 * Works out which item categories belong to an inventory tab, and where the entries of a paged
 * grid stand, are hit and are reached by key. A GridLayout filled from one section of a layout
 * file feeds the position, box and hit functions, which number entries row by row within the page.
 * Key moves work on plain integers, one rule per direction, and tell the caller through a GridMove
 * what to rebuild or show again.
 */
#include "screens/item_grid.h"

#include "engine/ini_file.h"
#include "game/item.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "ui/ui_control.h"
#include "ui/ui_form.h"

namespace {

constexpr int32_t kCursorDepth = 15;
constexpr int32_t kCoverDepth = 1;
constexpr int32_t kLongSide = 480;
constexpr int32_t kCoverOffset = 400;
constexpr int32_t kIconMargin = 5;   // icons stand this far into their cell
constexpr int32_t kCursorInset = 2;  // the cursor frames the cell from outside
constexpr int32_t kLayerInset = 8;

struct TabInfo {
  const char* title;
  int32_t category;   // the one category of the tab; 0 for several
};

// Tabs -1 .. 4.
constexpr TabInfo kTabs[] = {
    {"Inventory - All", 0},
    {"Inventory - Magic Items", kItemMagic},
    {"Inventory - Armor", 0},
    {"Inventory - Weapons", kItemWeapon},
    {"Inventory - Magic Wands", kItemWand},
    {"Inventory - Quest Items", kItemQuest},
};

// Categories 1..6.
constexpr int32_t kTabOfCategory[] = {kTabWeapons, kTabWands, kTabMagic, kTabArmour, kTabArmour, kTabQuest};

// Guards the lookups in kTabs, whose rows sit one above their tab number: tab -1 reads row 0 and
// tab 4 reads row 5.
bool KnownTab(int32_t tab) { return tab >= kTabAll && tab <= kTabQuest; }

int32_t AtLeastOne(int32_t v) { return v < 1 ? 1 : v; }

}  // namespace

const char* const kItemTabVars[kItemTabCount] = {"TabItem", "TabArmor", "TabWeapon", "TabWand", "TabQuest"};

// All and armour are settled before the table is read, because their rows hold 0 and not a
// category to compare with. An unknown tab holds nothing.
bool ItemTabHolds(int32_t tab, int32_t category) {
  if (tab == kTabAll) return true;
  if (tab == kTabArmour) return category == kItemArmour || category == kItemShield;
  return KnownTab(tab) && kTabs[tab + 1].category == category;
}

const char* ItemTabTitle(int32_t tab) { return KnownTab(tab) ? kTabs[tab + 1].title : ""; }

int32_t ItemTabOfCategory(int32_t category) {
  return category >= kItemWeapon && category <= kItemQuest ? kTabOfCategory[category - 1] : category;
}

const char* ItemTabVar(int32_t tab) { return tab >= 0 && tab < kItemTabCount ? kItemTabVars[tab] : nullptr; }

GridLayout ReadGridLayout(const IniFile* ini, const char* section) {
  GridLayout g;
  if (ini == nullptr) return g;
  auto get = [&](const char* key, int index) { return ini->GetInt(0, key, section, 0, index); };
  // This and the two cell sizes are raised to 1 because the functions below divide by them.
  g.perRow = AtLeastOne(get("itemperrow", 0));
  g.x = get("itemx", 0);
  g.cellW = AtLeastOne(get("itemx", 1));
  g.y = get("itemy", 0);
  g.cellH = AtLeastOne(get("itemy", 1));
  g.layerX = get("layer", 0);
  g.layerY = get("layer", 1);
  g.layerW = get("layer", 2);
  g.layerH = get("layer", 3);
  g.cursorFile = ini->GetStringPtr("", "sel", section, 0, 0);
  g.cursorX = get("sel", 1);
  g.cursorY = get("sel", 2);
  return g;
}

int32_t GridPageSize(int32_t perRow) { return perRow == 7 ? 26 : 18; }

// With 7 per row and cells of 40 by 40, entry 9 is column 2 of row 1, so its icon goes to (85,
// 40).
GridPoint GridIconPos(const GridLayout& g, int32_t k) {
  return {k % g.perRow * g.cellW + kIconMargin, k / g.perRow * g.cellH};
}

GridPoint GridCursorPos(const GridLayout& g, int32_t k) {
  return {k % g.perRow * g.cellW - kCursorInset, k / g.perRow * g.cellH - kCursorInset};
}

GridPoint GridCountPos(const GridLayout& g, int32_t k) {
  return {k % g.perRow * g.cellW + 1, k / g.perRow * g.cellH};
}

GridBox GridItemsBox(const GridLayout& g) {
  return {g.x - kLayerInset, g.y + g.layerY, g.cellW * g.perRow + kIconMargin, 5 * g.cellH + g.y};
}

GridBox GridCursorBox(const GridLayout& g) {
  return {g.x - kLayerInset, g.y + g.layerY - kCursorInset, g.cellW * g.perRow + kIconMargin, 3 * g.cellH + g.y};
}

int32_t GridHit(const GridLayout& g, const GridBox& box, int32_t count, int32_t x, int32_t y) {
  // Must come before the divisions: they round toward zero, so a point 5 pixels left of the box
  // would otherwise land in column 0.
  if (x < box.x || x > box.x + box.w || y < box.y || y > box.y + box.h) return -1;
  const int32_t column = (x - box.x) / g.cellW;
  // The box is kIconMargin wider than its columns, and a hit in that strip would otherwise count
  // as the first entry of the next row.
  if (column >= g.perRow) return -1;
  const int32_t index = g.perRow * ((y - box.y) / g.cellH) + column;
  return index < count ? index : -1;
}

namespace {

using MoveRule = void (*)(GridMove* m, int32_t count, int32_t total, int32_t pageSize, int32_t perRow);

void MoveLeft(GridMove* m, int32_t, int32_t, int32_t pageSize, int32_t) {
  m->refresh = true;
  if (m->selection > 0) {
    --m->selection;
  } else if (m->pageStart > 0) {
    // Stepping left off entry 0 lands on the last entry of the page before, which is taken to be
    // full: with pages of 18, start 18 and selection 0 become start 0 and selection 17.
    m->pageStart -= pageSize;
    m->selection = pageSize - 1;
    m->rebuild = true;
  }
}

void MoveRight(GridMove* m, int32_t count, int32_t total, int32_t pageSize, int32_t) {
  m->refresh = true;
  if (m->selection < count - 1) {
    // count is this page's entries, total those of all pages. With 20 entries in pages of 18,
    // entry 17 leads to start 18, selection 0; there entry 1 is the end and stays selected.
    ++m->selection;
  } else if (m->pageStart + pageSize < total) {
    m->pageStart += pageSize;
    m->selection = 0;
    m->rebuild = true;
  }
}

void MoveUp(GridMove* m, int32_t, int32_t, int32_t, int32_t perRow) {
  // Up and down never turn the page, and a press in the top row asks for no refresh, unlike left
  // and right.
  if (m->selection < perRow) return;
  m->selection -= perRow;
  m->refresh = true;
}

void MoveDown(GridMove* m, int32_t count, int32_t, int32_t, int32_t perRow) {
  if (m->selection >= count) return;
  m->refresh = true;
  // A short last row is still reached from above: with 10 entries, 4 per row, entry 3 goes to 7,
  // entry 6 has nothing below it and goes to 9, and entry 9 stays.
  if (m->selection < count - perRow) m->selection += perRow;
  else if (m->selection / perRow < count / perRow) m->selection = count - 1;
}

// Indexed by the key number, so the order must stay left, right, up, down.
constexpr MoveRule kMoves[] = {MoveLeft, MoveRight, MoveUp, MoveDown};

}  // namespace

GridMove MoveInGrid(int32_t key, int32_t selection, int32_t count, int32_t pageStart, int32_t total,
                    int32_t pageSize, int32_t perRow) {
  GridMove m = {selection, pageStart, false, false};
  // Any other key returns the position unchanged with both flags false.
  if (key >= 0 && key < 4) kMoves[key](&m, count, total, pageSize, AtLeastOne(perRow));
  return m;
}

GridButtons GridButtonsFor(int32_t pageStart, int32_t pageSize, int32_t total) {
  return {pageStart >= pageSize, pageStart + pageSize < total};
}

bool SetControlEnabled(UiForm* form, const char* name, bool enabled) {
  UiControl* control = form != nullptr ? form->FindControl(name) : nullptr;
  // Compares as true or false, so any nonzero state counts as enabled and is left as it is.
  if (control == nullptr || (control->enabled != 0) == enabled) return false;
  control->enabled = enabled ? 1 : 0;
  return true;
}

void AddGridCovers(Layer* cover, int32_t viewW, int32_t viewH) {
  // Height is tested first, so a view of 480 by 480 gets the pair stacked downwards.
  if (viewH == kLongSide) {
    cover->AddSpriteFromFile("menus\\inv\\cover.spr", 0, 0, kCoverDepth, 0, 0, 0);
    cover->AddSpriteFromFile("menus\\inv\\cover.spr", 0, kCoverOffset, kCoverDepth, 0, 0, 0);
  } else if (viewW == kLongSide) {
    cover->AddSpriteFromFile("menus\\inv\\cover_480.spr", 0, 0, kCoverDepth, 0, 0, 0);
    cover->AddSpriteFromFile("menus\\inv\\cover_480.spr", kCoverOffset, 0, kCoverDepth, 0, 0, 0);
  }
}

Sprite* AddGridCursor(Layer* cursor, const GridLayout& g) {
  return cursor->AddSpriteFromFile(g.cursorFile, g.cursorX - kCursorInset, g.cursorY - kCursorInset, kCursorDepth, 0,
                                   0, 0);
}

void PlaceGridCursor(Sprite* cursor, const GridLayout& g, int32_t k) {
  const GridPoint p = GridCursorPos(g, k);
  cursor->SetPos(p.x, p.y, kKeepCoord);
}

bool GridCursorAt(const Sprite* cursor, const GridLayout& g, int32_t k) {
  const GridPoint p = GridCursorPos(g, k);
  return cursor->x == p.x && cursor->y == p.y;
}
