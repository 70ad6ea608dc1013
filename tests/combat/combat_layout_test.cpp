// The fight's places by screen class, as one table of every placed item,
// the bar rule and the wide monster's shift.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "combat/combat_layout.h"

namespace {

// Flattens a screen's whole layout into one line of text and compares it with a literal, so moving
// a single item breaks the string and the failure shows both versions. Places joins the layout
// chosen by width and height with the bar bases and reward positions, which take the width alone.
// Its labels, order and spacing are part of the expected strings, so both must change together.
// Two further tables check how a health bar slides and when a monster is shifted.
std::string P(CombatPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Every place of a class in one line, in a fixed order.
std::string Places(int32_t w, int32_t h) {
  const CombatLayout& l = CombatLayoutFor(w, h);
  const CombatBarBases bars = CombatBarBasesFor(w);
  std::string s = std::string(l.form) + " cover " + (l.cover != nullptr ? l.cover : "-");
  // Cover positions are printed only for a layout that names a cover sprite; the others show a
  // dash.
  if (l.cover != nullptr) s += " " + P(l.covers[0]) + " " + P(l.covers[1]);
  s += " | bg " + P(l.backdrop) + " frame " + P(l.barFrame) + " heroBack " + P(l.heroBarBack) + " hero " +
       P(l.heroBar) + " monster " + P(l.monsterBar) + " monsterBack " + P(l.monsterBarBack);
  s += " | helper " + std::to_string(l.helperX) + "," + std::to_string(l.helperY) + " tools " +
       std::to_string(l.toolX) + "," + std::to_string(l.toolY) + " texts " + P(l.monsterText) + " " + P(l.heroText);
  s += " | fighters y " + std::to_string(l.fighterY) + " x " + std::to_string(l.monsterX) + " " +
       std::to_string(l.heroX) + " dim " + P(l.dimPanel) + " " + std::to_string(l.dimPanelW) + "x" +
       std::to_string(l.dimPanelH);
  // The bases are printed apart from the bar places because they can differ: at 240 x 320 the
  // hero's bar stands at 226 but its base is 227. The reward x is one higher for true than for
  // false.
  s += " | levelup " + P(l.levelUp) + " reward " + std::to_string(CombatRewardX(w, true)) + "/" +
       std::to_string(CombatRewardX(w, false)) + "," + std::to_string(l.rewardY) + " bases " +
       std::to_string(bars.monster) + " " + std::to_string(bars.hero);
  return s;
}

TEST(CombatLayout, EveryPlaceOfEachScreenClass) {
  // The 320 x 480 places are those of 320 x 320 moved down by 80, and 480 x 320 moves them right
  // by 80, except the hero's text (220 to 320) and the reward x (153 to 225). The form and cover
  // differ as well.
  const struct {
    int32_t w, h;
    const char* places;
  } classes[] = {
      {240, 320,
       "combat\\combat.def cover - | bg 0,0 frame 0,0 heroBack 155,4 hero 226,4 monster 13,4 monsterBack 13,4"
       " | helper 110,2 tools 113,281 texts 40,120 180,120 | fighters y 200 x 0 240 dim 0,255 240x65"
       " | levelup 0,30 reward 105/104,270 bases 13 227"},
      {320, 480,
       "combat\\combat_q.def cover menus\\inv\\cover.spr 0,0 0,400 | bg 0,80 frame 0,80 heroBack 187,84 hero 296,84"
       " monster 22,84 monsterBack 22,84 | helper 150,82 tools 153,361 texts 120,200 220,200"
       " | fighters y 280 x 40 280 dim 0,335 320x65 | levelup 0,110 reward 153/152,350 bases 22 296"},
      {480, 320,
       "combat\\combat_480.def cover menus\\inv\\cover_480.spr 0,0 400,0 | bg 80,0 frame 80,0 heroBack 267,4"
       " hero 376,4 monster 102,4 monsterBack 102,4 | helper 230,2 tools 233,281 texts 200,120 320,120"
       " | fighters y 200 x 120 360 dim 80,255 320x65 | levelup 80,30 reward 225/224,270 bases 102 376"},
      {320, 320,
       "combat\\combat.def cover - | bg 0,0 frame 0,0 heroBack 187,4 hero 296,4 monster 22,4 monsterBack 22,4"
       " | helper 150,2 tools 153,281 texts 120,120 220,120 | fighters y 200 x 40 280 dim 0,255 320x65"
       " | levelup 0,30 reward 153/152,270 bases 22 296"},
  };
  for (const auto& c : classes) EXPECT_EQ(Places(c.w, c.h), c.places) << c.w << " x " << c.h;
  // This size meets both tests, so it pins their order: swapping them would choose the wide class.
  EXPECT_EQ(CombatScreenClassOf(480, 480), kCombatTall) << "the height is tested before the width 480";
}

TEST(CombatLayout, ABarSlidesByItsShareAndNeverPastItsEmptyPlace) {
  // The bar moves left by the part of its width that is missing: 25 of 50 on a width of 100 gives
  // 22 - 100 + 50 = -28. Empty is base minus width, -78, and lower health goes no further.
  const struct {
    int32_t base, w, health, scale, x;
  } cases[] = {
      {22, 100, 50, 50, 22},        // full
      {22, 100, 25, 50, -28},       // half
      {22, 100, 0, 50, -78},        // empty
      {22, 100, -20, 50, -78},      // below 0: still empty
      {22, 100, 30, 0, -78},        // no scale: empty, no division
      {22, 100, 30, -5, -78},       // a negative scale likewise
      {296, 100, INT_MAX, INT_MAX, 296},  // w x health in 64 bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CombatBarX(c.base, c.w, c.health, c.scale), c.x) << c.health << "/" << c.scale;
  }
}

TEST(CombatLayout, OnlyTheLeviathanOnA320WideViewIsShifted) {
  // The match is on particular spellings, not case-blind: a capital or small first letter counts,
  // all capitals do not. A null name gives no shift.
  const struct {
    int32_t w;
    const char* name;
    int32_t offset;
  } cases[] = {
      {320, "Leviathan", -40}, {320, "leviathan", -40}, {320, "LEVIATHAN", 0}, {320, "Slime", 0},
      {240, "Leviathan", 0},   {480, "Leviathan", 0},   {320, nullptr, 0},
  };
  // Streaming a null char pointer is undefined, so the message puts a word in its place.
  for (const auto& c : cases) EXPECT_EQ(CombatMonsterOffset(c.w, c.name), c.offset) << c.w << " " << (c.name ? c.name : "null");
}

}  // namespace
