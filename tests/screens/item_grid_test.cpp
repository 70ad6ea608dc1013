// The shared item grid: tabs, the layout reader, geometry, the hit test,
// key movement, the paging buttons and the exchange-pass orders.
#include "screens/item_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ini_file.h"
#include "game/item.h"
#include "tests/support/files_fixture.h"

namespace {

TEST(ItemTab, CategoriesTitlesAndVariables) {
  struct Case {
    int32_t tab;
    std::vector<int32_t> holds;  // categories 1..6 it lists
    const char* title;
    const char* var;
  } cases[] = {
      {kTabAll, {1, 2, 3, 4, 5, 6}, "Inventory - All", nullptr},
      {kTabMagic, {3}, "Inventory - Magic Items", "TabItem"},
      {kTabArmour, {4, 5}, "Inventory - Armor", "TabArmor"},
      {kTabWeapons, {1}, "Inventory - Weapons", "TabWeapon"},
      {kTabWands, {2}, "Inventory - Magic Wands", "TabWand"},
      {kTabQuest, {6}, "Inventory - Quest Items", "TabQuest"},
      {5, {}, "", nullptr},
      {-2, {}, "", nullptr},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> holds;
    for (int32_t category = 0; category <= 7; ++category) {
      if (ItemTabHolds(c.tab, category) && category >= 1 && category <= 6) holds.push_back(category);
    }
    EXPECT_EQ(holds, c.holds) << c.tab;
    EXPECT_STREQ(ItemTabTitle(c.tab), c.title) << c.tab;
    if (c.var == nullptr) EXPECT_EQ(ItemTabVar(c.tab), nullptr) << c.tab;
    else EXPECT_STREQ(ItemTabVar(c.tab), c.var) << c.tab;
  }
  const int32_t ofCategory[][2] = {{1, 2}, {2, 3}, {3, 0}, {4, 1}, {5, 1}, {6, 4}, {0, 0}, {9, 9}};
  for (const auto& c : ofCategory) EXPECT_EQ(ItemTabOfCategory(c[0]), c[1]) << c[0];
}

class GridLayoutTest : public FilesTest {
 protected:
  void TearDown() override {
    delete ini_;
    FilesTest::TearDown();
  }
  GridLayout Read(const std::string& text) {
    delete ini_;
    ini_ = new IniFile;
    ini_->Parse(text.c_str());
    return ReadGridLayout(ini_, "shop");
  }
  IniFile* ini_ = nullptr;
};

TEST_F(GridLayoutTest, KeysByIndexAndDivisorsOfAtLeastOne) {
  GridLayout g = Read("[shop]\nitemperrow = 7\nitemx = 22, 40\nitemy = 36, 41\nlayer = 1, 2, 3, 4\n"
                      "sel = \"menus/inv/sel.spr\", 5, 6\n");
  EXPECT_EQ(g.perRow, 7);
  EXPECT_EQ(g.x, 22);
  EXPECT_EQ(g.cellW, 40);
  EXPECT_EQ(g.y, 36);
  EXPECT_EQ(g.cellH, 41);
  EXPECT_EQ(g.layerX + g.layerY + g.layerW + g.layerH, 10);
  EXPECT_STREQ(g.cursorFile, "menus/inv/sel.spr");
  EXPECT_EQ(g.cursorX, 5);
  EXPECT_EQ(g.cursorY, 6);
  EXPECT_EQ(GridPageSize(g.perRow), 26);
  g = Read("[shop]\nitemperrow = 0\nitemx = 22, -3\n");
  EXPECT_EQ(g.perRow, 1);
  EXPECT_EQ(g.cellW, 1);
  EXPECT_EQ(g.cellH, 1) << "a missing value";
  EXPECT_STREQ(g.cursorFile, "");
  EXPECT_EQ(ReadGridLayout(nullptr, "shop").perRow, 1);
  for (int32_t perRow : {1, 6, 8, 28}) EXPECT_EQ(GridPageSize(perRow), 18) << perRow;
}

GridLayout Layout(int32_t perRow) {
  GridLayout g;
  g.perRow = perRow;
  g.x = 22, g.cellW = 40;
  g.y = 36, g.cellH = 40;
  g.layerY = 80;
  return g;
}

TEST(GridGeometry, IconsCursorsCountsAndLayers) {
  const GridLayout g = Layout(7);
  EXPECT_EQ(GridIconPos(g, 0).x, 5);
  EXPECT_EQ(GridIconPos(g, 8).x, 45);
  EXPECT_EQ(GridIconPos(g, 8).y, 40);
  EXPECT_EQ(GridCursorPos(g, 8).x, 38);
  EXPECT_EQ(GridCursorPos(g, 8).y, 38);
  EXPECT_EQ(GridCountPos(g, 13).x, 241);
  const GridBox items = GridItemsBox(g), cursor = GridCursorBox(g);
  EXPECT_EQ(items.x, 14);
  EXPECT_EQ(items.y, 116);
  EXPECT_EQ(items.w, 285);
  EXPECT_EQ(items.h, 236);
  EXPECT_EQ(cursor.y, 114);
  EXPECT_EQ(cursor.h, 156);
}

TEST(GridHit, InsideOutsideAndTheMargin) {
  for (int32_t perRow : {7, 6}) {
    const GridLayout g = Layout(perRow);
    const GridBox box = GridItemsBox(g);  // x 14, y 116, w 40 x perRow + 5
    const int32_t right = box.x + box.w;
    struct Case {
      int32_t x, y, count, want;
    } cases[] = {
        {14, 116, 10, 0},                 // the top-left corner
        {14 + 40 * 2 + 1, 116 + 41, 10, perRow + 2},
        {right - 5 - 1, 116, 10, perRow - 1},  // the last column
        {right - 2, 116, 10, -1},         // the margin past it: not the next row
        {right, 116, 10, -1},             // the right edge, still the margin
        {right + 1, 116, 10, -1},
        {13, 130, 10, -1},
        {20, 115, 10, -1},
        {20, 116 + 40, perRow, -1},       // an empty cell of a short page
        {20, 116 + 40, perRow + 1, perRow},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(GridHit(g, box, c.count, c.x, c.y), c.want) << perRow << " per row at " << c.x << ", " << c.y;
    }
  }
}

TEST(GridMoves, KeysOnPagesAndRows) {
  struct Case {
    int32_t key, selection, count, pageStart, total, perRow;
    int32_t wantSelection, wantStart;
    bool rebuild, refresh;
  } cases[] = {
      // key 1 on a full page's last entry: the next page's first
      {1, 25, 26, 0, 30, 7, 0, 26, true, true},
      {1, 17, 18, 0, 30, 6, 0, 18, true, true},
      {1, 3, 4, 26, 30, 7, 3, 26, false, true},  // the last page's last entry stays
      {1, 2, 4, 26, 30, 7, 3, 26, false, true},
      // key 0 on a later page's first: the previous page's last
      {0, 0, 4, 26, 30, 7, 25, 0, true, true},
      {0, 0, 12, 18, 30, 6, 17, 0, true, true},
      {0, 0, 26, 0, 30, 7, 0, 0, false, true},
      {0, 5, 26, 0, 30, 7, 4, 0, false, true},
      // key 3: a row down, or onto the last entry of a partly filled row
      {3, 2, 10, 0, 10, 7, 9, 0, false, true},
      {3, 1, 10, 0, 10, 6, 7, 0, false, true},
      {3, 4, 10, 0, 10, 6, 9, 0, false, true},
      {3, 8, 10, 0, 10, 7, 8, 0, false, true},   // already on the last row
      {3, 0, 7, 0, 7, 7, 6, 0, false, true},     // one full row counts as a row above: its end
      {3, 10, 10, 0, 10, 7, 10, 0, false, false},
      // key 2: a row up
      {2, 9, 10, 0, 10, 7, 2, 0, false, true},
      {2, 5, 10, 0, 10, 6, 5, 0, false, false},
      {7, 5, 10, 0, 10, 6, 5, 0, false, false},  // not a movement key
  };
  for (const Case& c : cases) {
    const GridMove m = MoveInGrid(c.key, c.selection, c.count, c.pageStart, c.total, GridPageSize(c.perRow), c.perRow);
    const std::string what = "key " + std::to_string(c.key) + " from " + std::to_string(c.selection);
    EXPECT_EQ(m.selection, c.wantSelection) << what;
    EXPECT_EQ(m.pageStart, c.wantStart) << what;
    EXPECT_EQ(m.rebuild, c.rebuild) << what;
    EXPECT_EQ(m.refresh, c.refresh) << what;
  }
}

TEST(GridButtons, RightWhileALaterPageLeftWhileAnEarlier) {
  struct Case {
    int32_t start, total;
    bool left, right;
  } cases[] = {{0, 0, false, false}, {0, 26, false, false}, {0, 27, false, true},
               {26, 27, true, false}, {26, 60, true, true}, {52, 60, true, false}};
  for (const Case& c : cases) {
    const GridButtons b = GridButtonsFor(c.start, 26, c.total);
    EXPECT_EQ(b.left, c.left) << c.start << " of " << c.total;
    EXPECT_EQ(b.right, c.right) << c.start << " of " << c.total;
  }
}

using Keys = std::vector<std::vector<int>>;  // {power, subtype} each
using Exchange = bool (*)(const Item& atI, const Item& atJ);

// The two conditions as the pass states them.
bool SellExchange(const Item& i, const Item& j) {
  return j.power < i.power || (j.power == i.power && j.subtype < i.subtype);
}
bool BuyExchange(const Item& i, const Item& j) {
  return j.subtype > i.subtype || (j.subtype == i.subtype && j.power < i.power);
}

std::vector<Item> Items(const Keys& keys) {
  std::vector<Item> items(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    items[i].power = uint16_t(keys[i][0]);
    items[i].subtype = uint16_t(keys[i][1]);
  }
  return items;
}

// The order ExchangePass gives with the key, as indexes into keys.
std::vector<int> Order(const Keys& keys, uint32_t (*key)(const Item&)) {
  const std::vector<Item> items = Items(keys);
  std::vector<int> list;
  std::vector<uint32_t> k;
  for (size_t i = 0; i < items.size(); ++i) {
    list.push_back(int(i));
    k.push_back(key(items[i]));
  }
  ExchangePass(list.data(), k.data(), int32_t(list.size()));
  return list;
}

// The literal pass over every (i, j) with the stated condition.
std::vector<int> LiteralOrder(const Keys& keys, Exchange exchange) {
  const std::vector<Item> items = Items(keys);
  std::vector<int> list;
  for (size_t i = 0; i < items.size(); ++i) list.push_back(int(i));
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = 0; j < list.size(); ++j) {
      if (exchange(items[size_t(list[i])], items[size_t(list[j])])) std::swap(list[i], list[j]);
    }
  }
  return list;
}

TEST(GridOrders, TheExchangePassWithItsOrderOfEquals) {
  EXPECT_EQ(Order({{1, 0}, {5, 0}, {3, 2}, {3, 1}}, SellOrderKey), (std::vector<int>{1, 2, 3, 0}))
      << "highest power first, equal power by descending subtype";
  EXPECT_EQ(Order({{5, 2}, {1, 0}, {9, 1}, {2, 1}}, BuyOrderKey), (std::vector<int>{1, 2, 3, 0}))
      << "lowest subtype first, equal subtype by descending power";
  // Equal keys (one item carried twice): the pass's own order, not the input's.
  EXPECT_EQ(Order({{3, 0}, {3, 0}, {3, 0}}, SellOrderKey), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Order({{1, 0}, {1, 0}, {1, 0}, {2, 0}}, SellOrderKey), (std::vector<int>{3, 1, 2, 0}))
      << "a stable sort would give 3, 0, 1, 2";
  EXPECT_EQ(Order({}, SellOrderKey), (std::vector<int>{}));
}

TEST(GridOrders, TheKeysExchangeExactlyWhereTheStatedConditionsDo) {
  // Every bag of four from a few keys, 65535 among them, both orders.
  const std::vector<std::vector<int>> pool = {{0, 0}, {1, 0}, {1, 2}, {2, 1}, {65535, 0}, {0, 65535}};
  for (size_t a = 0; a < pool.size(); ++a) {
    for (size_t b = 0; b < pool.size(); ++b) {
      for (size_t c = 0; c < pool.size(); ++c) {
        for (size_t d = 0; d < pool.size(); ++d) {
          const Keys keys = {pool[a], pool[b], pool[c], pool[d]};
          ASSERT_EQ(Order(keys, SellOrderKey), LiteralOrder(keys, SellExchange)) << a << b << c << d;
          ASSERT_EQ(Order(keys, BuyOrderKey), LiteralOrder(keys, BuyExchange)) << a << b << c << d;
        }
      }
    }
  }
}

}  // namespace
