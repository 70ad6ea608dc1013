// The fight's demo data in data.zip: every file the combat screen opens,
// the fighters' frames and animations, the forms' controls in all three
// variants, the backdrops gfx.ini and the levels pick, and the story's
// fights passing the builder's animation check.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/data/archive_fixture.h"
#include "tests/data/bmp_check.h"
#include "tests/data/data_archive.h"
#include "tests/data/text_data.h"
#include "tools/data_builder/action_check.h"
#include "tools/data_builder/fighter_plays.h"
#include "tools/data_builder/story_compiler.h"

namespace {

using datatest::DecodedBmp;
using datatest::TextData;

// Checks the packed archive from the fight's side, through the archive that the shared fixture
// holds open. Frames and Animations start from a sprite definition and read on to its bitmap or
// its animation entries; DemoStory compiles the story from the source tree against the archive's
// own members, so the story checks and the picture checks judge the same files. The tests pass
// nothing to one another: they build sets or maps of what the archive holds and look the expected
// names up in them. ASSERT guards the places where a missing entry would make the following lines
// meaningless, EXPECT the rest.
constexpr const char* kMonsters = "combat/monsters/";
// In 5-6-5 bits this is 11111 000000 11111: full red, no green, full blue. Decoded pixels are
// compared with it as whole 16-bit values.
constexpr uint16_t kKey = 0xF81F;

class CombatData : public datatest::ArchiveFixture {
 protected:
  // The archive as the builder's members, bytes and all.
  std::vector<databuild::Member> Members() const {
    std::vector<databuild::Member> out;
    for (const datatest::ZipMember& z : archive_.members()) {
      databuild::Member m;
      m.name = m.source = z.name;
      // The bytes are looked up by name again, so a member that cannot be unpacked arrives here
      // with no bytes instead of stopping the list.
      m.bytes = archive_.ReadOrEmpty(z.name);
      out.push_back(std::move(m));
    }
    return out;
  }
  story::Story DemoStory() const {
    // The member list is a temporary that lives until the whole return expression is done, so it
    // outlasts the compile that works from its view.
    return databuild::CompileStory(std::filesystem::path(VARNOLT_SOURCE_DIR) / "data", databuild::ViewOf(Members()));
  }
  int Frames(const std::string& spr) {
    const TextData t = Sprite(spr);
    DecodedBmp b;
    // Zero frames for a bitmap that cannot be had makes the callers' minimum checks fail as well.
    if (!Bitmap(t.String("bmp"), &b)) return 0;
    // Stripes is the height of one frame, and frames are stacked downwards: a bitmap 896 high with
    // Stripes 64 has 14 frames. Without a positive Stripes the whole picture is one frame, which
    // also keeps the division away from zero.
    return t.Int("Stripes", 0) > 0 ? b.height / t.Int("Stripes", 0) : 1;
  }
  // Animation name -> its intro and loop.
  std::map<std::string, std::pair<std::string, std::string>> Animations(const std::string& spr) {
    const TextData t = Sprite(spr);
    std::map<std::string, std::pair<std::string, std::string>> out;
    // Value 0 of an entry is the name, 2 the intro and 3 the loop. Should a name occur twice, the
    // later entry replaces the earlier one.
    for (size_t n = 0; n < t.Occurrences("Animation"); ++n)
      out[t.String("Animation", 0, n)] = {t.String("Animation", 2, n), t.String("Animation", 3, n)};
    return out;
  }
};

TEST_F(CombatData, EveryFileTheFightOpensIsThere) {
  const char* names[] = {
      "combat/combat.def", "combat/combat_480.def", "combat/combat_q.def", "combat/hpcsikok.spr",
      "combat/hpcsikred.spr", "combat/hpcsikblack.spr", "combat/helper.spr", "screens/funeral.spr",
      "combat/background/levelup.spr", "menus/inv/cover.spr", "menus/inv/cover_480.spr", "music/battle.xm",
      "sfx/switchon.wav", "sfx/levelup.wav", "sfx/winbattle.wav", "combat/monsters/barbar.spr"};
  for (const char* name : names) EXPECT_NE(archive_.Find(name), nullptr) << name;
  for (const char* kind : {"base", "sword", "spear", "mace", "magic", "drink", "bigdamage"})
    EXPECT_NE(archive_.Find(std::string(kMonsters) + "player_" + kind + ".spr"), nullptr) << kind;
  const TextData gfx = Sprite("gfx.ini");
  const auto* backdrops = gfx.Find("combatbg", "bitmaps");
  // The null test comes first in the condition, and the size must be right before entries 0 and 1
  // are read below.
  ASSERT_TRUE(backdrops != nullptr && backdrops->size() == 2);
  EXPECT_EQ((*backdrops)[0].text, "meadow");
  EXPECT_EQ((*backdrops)[1].text, "cave");
  for (const datatest::TextValue& name : *backdrops) {
    DecodedBmp b;
    // A backdrop that did not decode has no size worth judging, so the loop goes on to the next
    // name.
    if (!Bitmap("combat/background/" + name.text + ".bmp", &b)) continue;
    EXPECT_EQ(b.width, 320) << name.text;
    EXPECT_EQ(b.height, 320) << name.text;
  }
}

TEST_F(CombatData, TheBarsShareOneWidthAndTheFrameLeavesTheirSlotsClear) {
  DecodedBmp frame, red, black;
  // All three pictures must decode first, since the widths and pixels below come from them.
  ASSERT_TRUE(Bitmap("combat/hpcsikok.bmp", &frame) && Bitmap("combat/hpcsikred.bmp", &red) &&
              Bitmap("combat/hpcsikblack.bmp", &black));
  EXPECT_EQ(red.width, black.width);
  // 296 - 187 is 109 pixels, and the equal widths above hold the black back to the same figure.
  EXPECT_EQ(red.width, 296 - 187) << "the hero's bar slides from its back's x to 296 (320 wide)";
  // With a width of 109 these are columns 22 and 130 of one slot and 187 and 295 of the other: the
  // first and last pixel of each bar on row 6. The frame must show the key colour there.
  for (int x : {22, 22 + red.width - 1, 187, 187 + red.width - 1}) EXPECT_TRUE(frame.At(x, 6) == kKey) << x;
  // Columns 19 and 150 lie outside both slots, 22 to 130 and 187 to 295, so the frame must have
  // artwork there. A picture made of nothing but the key colour would pass the slot check and fail
  // here.
  EXPECT_NE(frame.At(19, 6), kKey);
  EXPECT_NE(frame.At(150, 6), kKey);
}

TEST_F(CombatData, TheHeroHasItsPosesHitsAndDeaths) {
  // Frame letters count from 'A' as 0, so frame 13, the letter 'N', exists only when there are at
  // least 14 frames.
  EXPECT_GE(Frames("combat/monsters/player_base.spr"), 14);
  const auto base = Animations("combat/monsters/player_base.spr");
  for (const char* name : {"Die", "DieFull"}) EXPECT_EQ(base.count(name), 1u) << name;
  // Two stems with six endings each make twelve names, from plain "Damage" to "Back5".
  for (const char* stem : {"Damage", "Back"})
    for (const char* digit : {"", "1", "2", "3", "4", "5"}) EXPECT_EQ(base.count(std::string(stem) + digit), 1u) << stem << digit;
  // A heavy blow leaves the hero on one knee (frame 13), where "Die" starts.
  EXPECT_EQ(base.at("Back1").first.back(), 'A' + 13);
  EXPECT_EQ(base.at("Die").first.front(), 'A' + 13);
  const struct {
    const char* file;
    const char* animation;
  } tools[] = {{"player_sword", "Attack"}, {"player_spear", "Attack"}, {"player_mace", "Attack"},
               {"player_magic", "Attack"}, {"player_drink", "Drink"}};
  for (const auto& t : tools) {
    const std::string spr = std::string(kMonsters) + t.file + ".spr";
    // Frames are numbered from 0, so showing frame 1 takes two of them.
    EXPECT_GE(Frames(spr), 2) << "shown on frame 1: " << t.file;
    EXPECT_EQ(Animations(spr).count(t.animation), 1u) << t.file;
  }
}

TEST_F(CombatData, EveryMonsterIdlesInALoopAndTheLeviathanIsWide) {
  // A set, because several monsters may share a sprite and each sprite needs checking once. The
  // barbar is put in by hand, so it is checked whether or not a monster of the story uses it.
  std::set<std::string> sprites = {"combat/monsters/barbar.spr"};
  for (const story::Monster& m : DemoStory().monsters) sprites.insert(m.sprite.value_or(""));
  EXPECT_EQ(sprites.size(), 4u);
  for (const std::string& spr : sprites) {
    const auto anims = Animations(spr);
    // Stops here when "Idle" is missing, since at() below would throw.
    ASSERT_EQ(anims.count("Idle"), 1u) << spr;
    EXPECT_TRUE(anims.at("Idle").first.empty() && !anims.at("Idle").second.empty())
        << spr << ": a loop without an intro keeps the presence action for the whole fight";
  }
  DecodedBmp leviathan, slime;
  ASSERT_TRUE(Bitmap("combat/monsters/leviathan.bmp", &leviathan) && Bitmap("combat/monsters/slime.bmp", &slime));
  // Frames are stacked downwards, so the bitmap's width is also the width of one frame and can be
  // compared directly.
  EXPECT_GE(leviathan.width, 2 * slime.width);
}

// OBJNAMEs and commands of each page of a form file.
std::map<std::string, std::set<std::string>> FormPages(const std::string& text) {
  // The text is read line by line while the name of the current page is remembered. A page gets an
  // entry only once a control or command is found on it, so a page without any is absent from the
  // result.
  std::map<std::string, std::set<std::string>> pages;
  std::istringstream in(text);
  std::string line, page;
  // Holds line by reference and therefore reads whichever line the loop is on. In OBJNAME="hero"
  // the attribute starts at 0, the value at 0 + 7 + 2 = 9, and the text up to the next quote is
  // "hero". An absent attribute gives an empty string.
  auto quoted = [&](const std::string& attr) {
    const size_t at = line.find(attr + "=\"");
    if (at == std::string::npos) return std::string();
    const size_t from = at + attr.size() + 2;
    return line.substr(from, line.find('"', from) - from);
  };
  while (std::getline(in, line)) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. The page's own tag is then skipped, or its attributes would count as controls.
    if (line.rfind("<PAGE ", 0) == 0) {
      page = quoted("NAME");
      continue;
    }
    // On a control, PAGE carries a command such as "*FLEE", which is why commands and object names
    // share one set.
    for (const char* attr : {"OBJNAME", "PAGE"})
      if (!quoted(attr).empty()) pages[page].insert(quoted(attr));
  }
  return pages;
}

TEST_F(CombatData, EachFormVariantHoldsTheFightsControls) {
  // This is a minimum: further pages or controls in a form do not fail the test.
  const std::map<std::string, std::set<std::string>> want = {
      {"MAIN", {"status1", "status2", "enemy", "hero", "*ACTION", "*FLEE", "*TOOL", "Name1", "IDX", "Description1"}},
      {"FUNERAL", {"status1c", "status2c"}},
      {"REWARD", {"status1b", "status2b"}}};
  for (const char* form : {"combat/combat.def", "combat/combat_480.def", "combat/combat_q.def"}) {
    const auto pages = FormPages(Text(form));
    for (const auto& p : want) {
      ASSERT_EQ(pages.count(p.first), 1u) << form << " " << p.first;
      for (const std::string& name : p.second) EXPECT_EQ(pages.at(p.first).count(name), 1u) << form << " " << name;
    }
  }
}

TEST_F(CombatData, TheDemosFightsFindEveryAnimationTheyPlay) {
  const story::Story s = DemoStory();
  const std::vector<databuild::ActionPlay> plays = databuild::FighterPlays(s);
  // The check reports a missing animation by throwing, so a quiet return is the pass.
  EXPECT_NO_THROW(databuild::CheckActionAnimations(plays, Members()));
  std::set<std::string> played;
  // Action and both sprites are joined in order, and the order counts: "spear_thrust" is expected
  // with the hero's sprite first, "leviathan_idle" with the hero's second.
  for (const databuild::ActionPlay& p : plays) played.insert(p.action + " " + p.sprite1 + " " + p.sprite2);
  for (const char* expected :
       {"leviathan_idle combat/monsters/leviathan.spr combat/monsters/player_base.spr",
        "barbar_axe combat/monsters/barbar.spr combat/monsters/player_base.spr",
        "wand_bolt combat/monsters/player_magic.spr combat/monsters/slime.spr",
        "potion_drink combat/monsters/bat.spr combat/monsters/player_drink.spr",
        "spear_thrust combat/monsters/player_spear.spr combat/monsters/leviathan.spr"})
    EXPECT_EQ(played.count(expected), 1u) << expected;
  // Every monster presents itself and holds something to act with.
  for (const story::Monster& m : s.monsters) {
    EXPECT_TRUE(databuild::NamesAction(m.combatAction)) << *m.name;
    EXPECT_TRUE(m.combatMusic && !m.combatMusic->empty()) << *m.name;
    EXPECT_FALSE(m.items.empty()) << *m.name;
    EXPECT_GT(m.distance, 0) << *m.name;
  }
  // Every weapon, wand and magic item names its move.
  for (const story::ItemGroup& g : s.itemGroups)
    for (const story::Item& i : g.items) {
      // Groups of category 4 and above are passed over, so their items may leave text9 without an
      // action.
      if (g.category <= 3) {
        EXPECT_TRUE(databuild::NamesAction(i.text9)) << *i.name;
      }
    }
}

TEST_F(CombatData, EachDemoLevelPicksItsBackdrop) {
  // The numbers are places in the backdrop list of gfx.ini, checked above as "meadow" at 0 and
  // "cave" at 1.
  const std::map<std::string, int32_t> want = {{"Village", 0}, {"Hills", 0}, {"Upper", 1}, {"Lower", 1}};
  int seen = 0;
  for (const story::MapRegion& r : DemoStory().regions)
    for (const story::Map& m : r.maps)
      for (const story::MapLevel& l : m.levels) {
        ASSERT_EQ(want.count(l.name), 1u) << l.name;
        EXPECT_EQ(l.value56, want.at(l.name)) << l.name;
        ++seen;
      }
  // Without the count a story with no levels would pass, because the loops would never run.
  EXPECT_EQ(seen, 4);
}

}  // namespace
