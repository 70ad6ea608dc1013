/*
 * Drives the tool strip of the fight's screen through the hero's carried items and checks what
 * each command leaves behind. A category (0 weapons, 1 wands, 2 magic) is chosen in nAction and an
 * index within it in nIdx; from these the strip builds up to three icons, the middle one being the
 * tool in LastItem. The form's Tools variable, the texts and the panel layer must agree with that
 * choice after each command. Scrolling changes the selection at once, while the icons reach their
 * places over later calls of AnimateToolStrip.
 */
#include "combat/combat_tools.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/heap.h"
#include "tests/combat/tools_fixture.h"

namespace {

using Slots = std::vector<int32_t>;  // the item number of each slot's icon, -1 empty

TEST_F(ToolsTest, FindToolItemWrapsAndClampsTheIndex) {
  // Carried order: weapon 0, armour, weapon 1, wand 5, weapon 2.
  Carry(kItemWeapon, 0);
  // Armour is in none of the three categories. It stands between the weapons to show that an index
  // counts the items of its own category, not the carried entries.
  Carry(kItemArmour, 9);
  Carry(kItemWeapon, 1);
  Carry(kItemWand, 5);
  Carry(kItemWeapon, 2);
  struct Case {
    int32_t c, index, clampDelta;
    int32_t found, indexAfter;  // the item's number, -1 none
  };
  // An index of n or more loses n once; if it is still too high it becomes n - clampDelta. A
  // negative one gains n once and is not clamped. With three weapons 7 becomes 4 and then 3 - 2 =
  // 1 for clampDelta 2, but 3 for clampDelta 0, which names no item; -4 becomes -1 and finds
  // nothing.
  const Case cases[] = {
      {0, 0, 1, 0, 0},   {0, 2, 1, 2, 2},    {0, 3, 1, 0, 0},    {0, 5, 1, 2, 2},
      {0, 7, 1, 2, 2},   {0, 7, 2, 1, 1},    {0, 7, 0, -1, 3},   {0, -1, 1, 2, 2},
      {0, -3, 1, 0, 0},  {0, -4, 1, -1, -1}, {1, 0, 2, 5, 0},    {1, 1, 2, 5, 0},
      // One wand and clampDelta 2: n - clampDelta is -1, so none.
      {1, 2, 2, -1, 0},  {1, 2, 1, 5, 0},    {1, 3, 0, -1, 1},   {1, -1, 2, 5, 0},
      {1, -2, 2, -1, -1},
      // No magic items; no category.
      {2, 0, 1, -1, 0},  {2, -1, 1, -1, -1}, {-1, 0, 1, -1, 0},  {3, 0, 1, -1, 0},
      // Saved indices of any value.
      {0, INT_MAX, 1, 2, 2}, {0, INT_MIN, 1, -1, INT_MIN + 3},
  };
  for (const Case& k : cases) {
    int32_t index = k.index;
    const CarriedItem* entry = tools_.FindToolItem(k.c, &index, k.clampDelta);
    EXPECT_EQ(entry != nullptr ? entry->item->icon : -1, k.found) << k.c << " " << k.index << " " << k.clampDelta;
    EXPECT_EQ(index, k.indexAfter) << k.c << " " << k.index << " " << k.clampDelta;
    // The first call rewrote its index, so the second lookup needs its own copy of the starting
    // value.
    int32_t again = k.index;
    const Item* item = tools_.ToolTemplate(k.c, &again, k.clampDelta);
    EXPECT_EQ(item, entry != nullptr ? entry->item : nullptr);
  }
}

TEST_F(ToolsTest, TheStripShowsTheNeighboursAndHoldsTheCentre) {
  Weapons(3);
  Carry(kItemWand, 7);
  // With three weapons, 4 - 3 = 1. The wrapped value is written back to the hero, not just used
  // for the icons.
  Select(0, 4);  // wraps to the second weapon
  tools_.InitTools();
  EXPECT_EQ(Strip(), (Slots{0, 1, 2}));
  EXPECT_EQ(hero_->nIdx[0], 1);
  EXPECT_EQ(HeldNumber(), 1);
  EXPECT_EQ(form_->GetVar("Tools"), 0);
  EXPECT_EQ(events_, (std::vector<int32_t>{900, 901, -1}));
  EXPECT_EQ(tools_.Icon(0)->alpha, 0);
  EXPECT_EQ(tools_.Icon(1)->alpha, 32);
  EXPECT_EQ(tools_.Icon(2)->alpha, 0);
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(tools_.Icon(s)->x, kX0 + 20 * s);
    EXPECT_EQ(tools_.Icon(s)->y, kY0);
    EXPECT_EQ(tools_.Icon(s)->z, 10);
    EXPECT_EQ(tools_.Icon(s)->flags & 0x0C000111u, 0x0C000111u) << "centred, zoomed, alpha and the sheet's key";
  }
  EXPECT_EQ(panel_->Count(), 3);

  // Building again replaces the icons.
  hero_->nAction = 1;
  tools_.BuildToolStrip(0);
  // A single wand is its own neighbour on both sides, so it fills all three slots.
  EXPECT_EQ(Strip(), (Slots{7, 7, 7}));
  // Still three: the weapons' icons have left the layer and were not just covered.
  EXPECT_EQ(panel_->Count(), 3);
  EXPECT_EQ(form_->GetVar("Tools"), 1);
  tools_.ClearToolStrip();
  EXPECT_EQ(Strip(), (Slots{-1, -1, -1}));
  EXPECT_EQ(panel_->Count(), 0);
}

// Scrolling over categories of 1, 2, 3 and 5 items from every index, both
// ways: n >= 3 brings a new icon in; with two the icons shift and the
// index moves by one; with one nothing moves; the index wraps.
TEST_F(ToolsTest, ScrollingFromEveryIndexBothWays) {
  // The % of C++ keeps the sign of the left side; adding n brings -1 of 3 to 2.
  auto mod = [](int32_t v, int32_t n) { return ((v % n) + n) % n; };
  for (int32_t n : {1, 2, 3, 5}) {
    tools_.ClearToolStrip();
    hero_->items.Clear();
    Weapons(n);
    for (int dir : {1, 0}) {
      for (int32_t i = 0; i < n; ++i) {
        tools_.ClearToolStrip();
        Select(0, i);
        tools_.InitTools();
        const Slots before = Strip();
        tools_.ScrollTools(dir);
        const std::string where = "n " + std::to_string(n) + " dir " + std::to_string(dir) + " from " + std::to_string(i);
        // Direction 1 moves the selection back by one and the icons to the right; direction 0 does
        // the reverse.
        const int32_t step = dir == 1 ? -1 : 1;
        const int32_t after = n == 1 ? i : mod(i + step, n);
        Slots want;
        if (n == 1) {
          want = before;
        } else if (n == 2) {
          // Two items leave nothing new to bring in, so the slot that opens stays empty. From
          // index 0 the strip 1, 0, 1 becomes empty, 1, 0 in direction 1.
          want = dir == 1 ? Slots{-1, mod(i - 1, n), i} : Slots{i, mod(i + 1, n), -1};
        } else {
          // The old centre moves to the side and a new icon enters opposite. With five items,
          // direction 1 from index 0 gives 3, 4, 0.
          want = dir == 1 ? Slots{mod(i - 2, n), mod(i - 1, n), i} : Slots{i, mod(i + 1, n), mod(i + 2, n)};
        }
        EXPECT_EQ(hero_->nIdx[0], after) << where;
        EXPECT_EQ(HeldNumber(), after) << where;
        EXPECT_EQ(Strip(), want) << where;
        int live = 0;
        for (int s = 0; s < 3; ++s) live += tools_.Icon(s) != nullptr ? 1 : 0;
        EXPECT_EQ(panel_->Count(), live) << where << ": the icons scrolled out are deleted";
      }
    }
  }
}

TEST_F(ToolsTest, NewIconsComeInFromOutsideAndSlideToRest) {
  Weapons(4);
  Select(0, 1);
  tools_.InitTools();
  tools_.ScrollTools(1);
  Sprite* incoming = tools_.Icon(0);
  // The new icon starts one step of 20 outside the strip, 40 from the centre. Zoom falls with that
  // distance: 1024 at the centre, 512 at 20 pixels and 0 at 40.
  EXPECT_EQ(incoming->x, kX0 - 20);
  EXPECT_EQ(incoming->alpha, 0);
  EXPECT_EQ(incoming->zoom, 0) << "40 pixels out draws nothing";
  // The icons change slots at once but keep their old positions, so slot 1 now holds the icon that
  // still stands at the place of slot 0.
  EXPECT_EQ(tools_.Icon(1)->x, kX0) << "the shifted ones slide from where they were";
  EXPECT_EQ(tools_.Icon(2)->x, kX0 + 20);

  int ticks = 0;
  // All three have 20 pixels to go. The limit of 100 ends the loop if one of them never arrives.
  while (ticks < 100 && (tools_.Icon(0)->x != kX0 || tools_.Icon(1)->x != kX0 + 20 || tools_.Icon(2)->x != kX0 + 40)) {
    tools_.AnimateToolStrip();
    ++ticks;
  }
  EXPECT_EQ(ticks, 15);
  const int32_t alphas[] = {0, 32, 0}, zooms[] = {512, 1024, 512};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(tools_.Icon(s)->alpha, alphas[s]) << s;
    EXPECT_EQ(tools_.Icon(s)->zoom, zooms[s]) << s;
  }
  tools_.AnimateToolStrip();
  EXPECT_EQ(tools_.Icon(1)->x, kX0 + 20) << "at rest nothing moves";
}

TEST_F(ToolsTest, TheTextsTellTheUsesBelowAHundred) {
  const struct {
    int32_t uses;
    const char* description;
    const char* idx;
  } cases[] = {{99, "weapon 0 (99)", "99"}, {100, "weapon 0", "100"}, {1000, "weapon 0", "1000"},
               {1, "weapon 0 (1)", "1"}};
  // The count joins the description below 100 uses, while IDX shows it at any size.
  for (const auto& c : cases) {
    tools_.ClearToolStrip();
    hero_->items.Clear();
    Carry(kItemWeapon, 0, c.uses);
    Select(0, 0);
    tools_.InitTools();
    EXPECT_EQ(Text("Description1"), c.description);
    EXPECT_EQ(Text("Name1"), "weapon 0");
    EXPECT_EQ(Text("IDX"), c.idx);
  }
  // With nothing held the three texts must be cleared, or they would go on naming the last tool.
  hero_->LastItem = nullptr;
  tools_.ShowTool(0);
  EXPECT_EQ(Text("Description1"), "");
  EXPECT_EQ(Text("Name1"), "");
  EXPECT_EQ(Text("IDX"), "");
}

TEST_F(ToolsTest, TheAdvantageMeetsTheMonstersTool) {
  // The spear is subtype 1 and the monster's sword subtype 0, a pairing worth 2. Without a tool on
  // the monster's side the value is a plain 1.
  Carry(kItemWeapon, 0, 10, 1);  // a spear
  monster_->Hold(AddKind(0x900, kItemWeapon, 10, 0, 0));  // against a sword
  Select(0, 0);
  tools_.InitTools();
  EXPECT_EQ(tools_.Advantage(), 2);
  monster_->LastItem = nullptr;
  EXPECT_EQ(tools_.Advantage(), 1);
}

TEST_F(ToolsTest, CategoryKeysSkipEmptyCategories) {
  Carry(kItemWeapon, 0);
  Carry(kItemMagic, 3);
  Carry(kItemArmour, 9);
  Select(0, 0);
  tools_.InitTools();
  const struct {
    int32_t tools;
    bool next;
    uint16_t nAction;
    int32_t held;
  } cases[] = {{0, true, 2, 3}, {2, true, 0, 0}, {0, false, 2, 3}, {2, false, 0, 0}, {5, true, 2, 3}, {1, false, 0, 0}};
  for (const auto& c : cases) {
    form_->SetVar("Tools", c.tools);
    if (c.next) {
      tools_.NextToolCategory();
    } else {
      tools_.PrevToolCategory();
    }
    EXPECT_EQ(hero_->nAction, c.nAction) << c.tools << (c.next ? " next" : " prev");
    EXPECT_EQ(form_->GetVar("Tools"), int32_t(c.nAction));
    EXPECT_EQ(HeldNumber(), c.held);
    EXPECT_EQ(Strip(), (Slots{c.held, c.held, c.held}));
  }
}

TEST_F(ToolsTest, WithNoToolAtAllTheSearchesEndHoldingNothing) {
  Carry(kItemArmour, 9);
  Carry(kItemQuest, 8);
  // Armour is put in the hero's hand so that the commands have something to take away.
  hero_->LastItem = hero_->items.At(0);
  Select(0, 0);
  // Each of the three commands searches the categories and must stop after finding them all empty.
  // The choice then becomes -1, which reads as 65535 in the 16-bit field.
  for (int command = 0; command < 3; ++command) {
    form_->SetVar("Tools", 1);
    hero_->nAction = 0;
    if (command == 0) tools_.NextToolCategory();
    if (command == 1) tools_.PrevToolCategory();
    if (command == 2) tools_.ReplaceWornTool();
    EXPECT_EQ(hero_->nAction, 65535) << command;
    EXPECT_EQ(hero_->LastItem, nullptr);
    EXPECT_EQ(form_->GetVar("Tools"), 1) << "Tools kept";
    EXPECT_EQ(panel_->Count(), 0);
    EXPECT_EQ(Text("Name1"), "");
  }
}

TEST_F(ToolsTest, ASavedSelectionOutOfRangeChoosesNothing) {
  Weapons(2);
  CarriedItem* armourPointer = Carry(kItemArmour, 6);
  // 3 is the first value past the three categories, so it catches a limit that is off by one; the
  // others lie far outside.
  for (uint16_t saved : {uint16_t(65535), uint16_t(7), uint16_t(3)}) {
    tools_.ClearToolStrip();
    hero_->nAction = saved;
    hero_->nIdx[0] = 1;
    hero_->LastItem = hero_->items.At(0);
    // Armor is set to a known pointer so that a write through nIdx with a category out of range
    // can be noticed.
    hero_->Armor = armourPointer;
    tools_.InitTools();
    tools_.ScrollTools(1);
    tools_.ScrollTools(0);
    tools_.AnimateToolStrip();
    EXPECT_EQ(panel_->Count(), 0) << saved;
    EXPECT_EQ(hero_->LastItem, nullptr) << saved;
    EXPECT_EQ(hero_->nAction, saved);
    EXPECT_EQ(hero_->nIdx[0], 1);
    EXPECT_EQ(hero_->Armor, armourPointer) << "nothing past the indices is written";
    tools_.OnToolCommand();
    EXPECT_EQ(hero_->nAction, saved) << "*TOOL needs a category chosen";
    // The index of 1 survived the bad category, so the weapon it names is held as soon as a
    // category is chosen again.
    tools_.NextToolCategory();
    EXPECT_EQ(hero_->nAction, 0) << "the category keys choose one";
    EXPECT_EQ(HeldNumber(), 1);
  }
}

TEST_F(ToolsTest, TheToolCommandTakesTheFormsCategory) {
  Weapons(2);
  Carry(kItemWand, 6);
  Select(0, 0);
  tools_.InitTools();
  form_->SetVar("Tools", 1);
  tools_.OnToolCommand();
  EXPECT_EQ(hero_->nAction, 1);
  EXPECT_EQ(HeldNumber(), 6);
  form_->SetVar("Tools", 5);  // a form with more options: reads as 0
  // No category 5 exists, so the command falls back to the weapons instead of storing the number.
  tools_.OnToolCommand();
  EXPECT_EQ(hero_->nAction, 0);
  EXPECT_EQ(HeldNumber(), 0);
}

TEST_F(ToolsTest, AWornOutToolGivesWayToTheNextOne) {
  Weapons(2);
  CarriedItem* wand = Carry(kItemWand, 6, 1);
  Select(1, 0);
  tools_.InitTools();
  ASSERT_EQ(HeldNumber(), 6);
  hero_->RemoveCarriedItem(wand);  // used up
  // Removing the held entry also empties the hand, so ReplaceWornTool has to work from the
  // category and the index alone.
  ASSERT_EQ(hero_->LastItem, nullptr);
  tools_.ReplaceWornTool();
  EXPECT_EQ(hero_->nAction, 0) << "no wand left: the weapons";
  EXPECT_EQ(HeldNumber(), 0);
  EXPECT_EQ(form_->GetVar("Tools"), 0);
  // With two weapons and index 0 the other one is the neighbour on both sides.
  EXPECT_EQ(Strip(), (Slots{1, 0, 1}));

  // Now the category keeps an item: index 1 is past the one weapon left and wraps, 1 - 1 = 0, so
  // the weapons stay chosen.
  hero_->nIdx[0] = 1;
  tools_.BuildToolStrip(0);
  hero_->RemoveCarriedItem(hero_->LastItem);
  tools_.ReplaceWornTool();
  EXPECT_EQ(hero_->nAction, 0) << "the other weapon";
  EXPECT_EQ(HeldNumber(), 0);
  EXPECT_EQ(hero_->nIdx[0], 0);
}

TEST_F(ToolsTest, AHeldArrowRepeatsAfterAPause) {
  Weapons(5);
  Select(0, 0);
  tools_.InitTools();
  tools_.ToolRight();
  EXPECT_EQ(hero_->nIdx[0], 1);
  EXPECT_EQ(tools_.ScrollingRight(), 1);
  EXPECT_EQ(tools_.RepeatDelay(), 50);
  // The arrow itself scrolled once. The next 50 calls only count the delay down and the 51st
  // scrolls again, setting the shorter delay of 10; from there a repeat takes 11 calls.
  for (int i = 0; i < 50; ++i) tools_.RepeatScroll();
  EXPECT_EQ(hero_->nIdx[0], 1);
  tools_.RepeatScroll();
  EXPECT_EQ(hero_->nIdx[0], 2);
  EXPECT_EQ(tools_.RepeatDelay(), 10);
  for (int i = 0; i < 11; ++i) tools_.RepeatScroll();
  EXPECT_EQ(hero_->nIdx[0], 3);
  tools_.ClearScrollFlags();
  // 30 calls would be enough for two more repeats if the flag were still set.
  for (int i = 0; i < 30; ++i) tools_.RepeatScroll();
  EXPECT_EQ(hero_->nIdx[0], 3);
  tools_.ToolLeft();
  EXPECT_EQ(hero_->nIdx[0], 2);
  EXPECT_EQ(tools_.ScrollingLeft(), 1);
}

// The panel layer holds the live icons and nothing more, whatever the
// commands; the fixture checks that the heap comes back whole.
TEST_F(ToolsTest, TheStripKeepsOnlyItsLiveIconsInTheLayer) {
  Weapons(5);
  Carry(kItemWand, 6);
  Select(0, 0);
  tools_.InitTools();
  // Eight rounds of five commands. One animation step after each is far less than the 15 a slide
  // takes, so commands also arrive while icons are still moving, and the category key changes
  // between five weapons and a single wand.
  for (int i = 0; i < 40; ++i) {
    switch (i % 5) {
      case 0: tools_.ToolLeft(); break;
      case 1: tools_.ToolRight(); break;
      case 2: tools_.RepeatScroll(); break;
      case 3: tools_.NextToolCategory(); break;
      default: tools_.ScrollTools(1); break;
    }
    tools_.AnimateToolStrip();
    int live = 0;
    for (int s = 0; s < 3; ++s) live += tools_.Icon(s) != nullptr ? 1 : 0;
    ASSERT_EQ(panel_->Count(), live) << i;
  }
  tools_.ClearToolStrip();
  EXPECT_EQ(panel_->Count(), 0);
  EXPECT_EQ(HeapVerify(), 0);
}

}  // namespace
