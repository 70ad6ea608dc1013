// Walks of the demo world through the module's entry that end in another
// screen or a cut-scene: the Hills chest's item notice, a random
// encounter, the storm kit's corner, and the hermit's cut-scene played and
// skipped, each an input script (tests/e2e/scripts/) looked at before
// every frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat_state.h"
#include "game/pool_files.h"
#include "playfield/monster.h"
#include "playfield/walking_state.h"
#include "tests/e2e/demo_walk_run.h"

namespace {

// One frame's look at the walk.
struct WalkSeen {
  std::string state, cell, hermit;
  std::string notice;  // the item notice shown (NoticeShown)
  // encounterMonster holds the fromEncounter of the monster the walk is holding, or -1 when it
  // holds none, so a 0 still means a monster. cutscene is 1 or 0.
  int32_t lit = 0, items = 0, transition = 0, encounterMonster = 0, cutscene = 0;
  int32_t fighting = -1;  // the fight's monster: its fromEncounter, -1 for none
  int autosaved = 0;  // save3.dat and autoio.ini: how many exist
  uint32_t autosaveBytes = 0;
};

// Adds a log to the walk: the hook pushes one look before each frame, counted from 0, so seen_[n]
// is the game as frames 0 to n - 1 left it. A key played in frame 62 can show in seen_[63] at the
// earliest.
class DemoWalkRunTest : public DemoWalkRun {
 protected:
  // Plays the walk, checking its golden frames.
  host::RunResult Run(const Walk& walk, const std::vector<std::pair<uint32_t, uint32_t>>& golden) {
    // One test can run two scripts; without this the second would add its 300 looks to the
    // first's, and the indexes would still point into the first run.
    seen_.clear();
    std::vector<uint32_t> frames;
    for (const auto& g : golden) frames.push_back(g.first);
    const host::RunResult r = Play(walk, {}, [&](uint32_t) { seen_.push_back(Look()); }, frames);
    ExpectGolden(walk, r, golden);
    return r;
  }
  // Needs game_ and world_, which Play's after-init hook sets before the first frame, so it is
  // called from the frame hook.
  WalkSeen Look() {
    WalkSeen s;
    s.state = Current();
    s.cell = HeroCell();
    s.notice = NoticeShown();
    // Read whatever state is current, so a monster still held by the walk would show up during a
    // fight too.
    const WalkingState* walking = static_cast<const WalkingState*>(game_->WalkingState());
    s.lit = walking->actionLit;
    s.encounterMonster = walking->encounterMonster != nullptr ? walking->encounterMonster->fromEncounter : -1;
    s.items = HeroOf()->items.Count();
    const CombatState* fight = static_cast<const CombatState*>(game_->FindState("Combat"));
    // The state can be found without being current, or be current without a monster; in both cases
    // fighting keeps its -1.
    if (fight != nullptr && fight == game_->CurrentState() && fight->Fighting() != nullptr) {
      s.fighting = fight->Fighting()->fromEncounter;
    }
    s.transition = game_->TransitionModeNow();
    s.cutscene = game_->CutsceneMode() ? 1 : 0;
    if (const Npc* hermit = PersonNamed("Hermit")) {
      // Plain division, without the offsets that HeroCell adds: a PosX from 288 to 319 gives 9.
      s.hermit = std::to_string(hermit->PosX / 32) + ":" + std::to_string(hermit->PosY / 32);
    }
    uint32_t size = 0;
    s.autosaved = PoolFileSize("savegame\\save3.dat", &size);
    // Copied before the next call, which is given the same variable for the size of autoio.ini.
    s.autosaveBytes = size;
    s.autosaved += PoolFileSize("savegame\\autoio.ini", &size);
    return s;
  }
  // Gives seen_.size() when the state never comes, so a caller must check the result against the
  // size before indexing with it. `from` skips earlier visits: a walk is in Walking before a
  // notice as well as after it.
  size_t FirstFrameIn(const std::string& state, size_t from = 0) const {
    for (size_t i = from; i < seen_.size(); ++i) {
      if (seen_[i].state == state) return i;
    }
    return seen_.size();
  }

  std::vector<WalkSeen> seen_;
};

TEST_F(DemoWalkRunTest, TheHillsChestGivesTheOldKeyThroughTheItemNotice) {
  Walk walk{"hills_chest", kHillsUid, 17, 9, 10};
  EXPECT_EQ(Run(walk, {{39, 0xF4311A37}, {60, 0xEA1CD7D5}}).exitCode, 0);
  ASSERT_EQ(seen_.size(), 80u);
  EXPECT_EQ(seen_[39].lit, 1) << "the chest lights the button";
  EXPECT_TRUE(screens_.empty()) << "the real notice answered";
  const size_t notice = FirstFrameIn("Item");
  ASSERT_LT(notice, 60u) << "the notice came after the action key at 40";
  EXPECT_EQ(seen_[notice].notice, "Walking Old key 1");
  EXPECT_EQ(seen_[62].state, "Item") << "the notice waits for the player";
  const size_t back = FirstFrameIn("Walking", notice);
  ASSERT_LT(back, seen_.size());
  EXPECT_GT(back, 63u) << "closed by the key at 62, then faded out";
  EXPECT_EQ(seen_[39].items, 1);
  EXPECT_EQ(seen_.back().items, 2);
  EXPECT_EQ(seen_.back().state, "Walking") << "the notice returned";
  EXPECT_EQ(seen_.back().cell, seen_[39].cell) << "the walk goes on from the chest";
}

TEST_F(DemoWalkRunTest, ARandomEncounterOnTheHillsFightsAMonsterMadeForIt) {
  Walk walk{"hills_encounter", kHillsUid, 2, 3, 20};
  EXPECT_EQ(Run(walk, {{308, 0x3540E5E3}}).exitCode, 0);
  const size_t fight = FirstFrameIn("Combat");
  ASSERT_LT(fight, seen_.size());
  EXPECT_GT(fight, 200u) << "the countdown ran while walking";
  // The last look before the fight: the walk still holds the monster while the picture fades to
  // white.
  EXPECT_EQ(seen_[fight - 1].transition, kFadeOutToWhite);
  EXPECT_EQ(seen_[fight - 1].encounterMonster, 1) << "a monster made for the encounter, fromEncounter 1";
  EXPECT_EQ(seen_[fight + 1].fighting, 1) << "the fight holds the encounter's monster";
  EXPECT_EQ(seen_.back().encounterMonster, -1) << "the fight took it";
}

TEST_F(DemoWalkRunTest, TheHermitsScenePlayedAndSkippedEndAlike) {
  std::vector<WalkSeen> ends;
  std::vector<uint32_t> before;
  const struct {
    const char* script;
    std::vector<std::pair<uint32_t, uint32_t>> golden;
    uint32_t closed;  // the key that closes the amulet's notice
  } scenes[] = {{"upper_scene_played", {{120, 0xBCD8F9B9}, {220, 0x0AB8260A}}, 260},
                {"upper_scene_skipped", {{120, 0xA8243469}, {220, 0x79A46562}}, 190}};
  for (const auto& [script, golden, closed] : scenes) {
    Walk walk{script, kUpperUid, 2, 9, 20};
    EXPECT_EQ(Run(walk, golden).exitCode, 0) << script;
    ASSERT_EQ(seen_.size(), 300u);
    EXPECT_EQ(seen_[70].cutscene, 1) << script;
    EXPECT_EQ(seen_[70].autosaved, 2) << script << ": the start's travel into the cave's region";
    EXPECT_EQ(seen_[70].items, 1) << script;
    EXPECT_TRUE(screens_.empty()) << script << ": the real notice answered";
    const size_t notice = FirstFrameIn("Item");
    ASSERT_LT(notice, seen_.size()) << script << ": the amulet's notice";
    EXPECT_EQ(seen_[notice].notice, "Talking Amulet 1") << script << ": given while the scene talked";
    EXPECT_EQ(seen_[closed].state, "Item") << script << ": the notice waits for the player";
    EXPECT_GT(FirstFrameIn("Walking", notice), closed + 1u) << script << ": closed by the key, then faded out";
    // Kept past the next Run, which clears seen_; ends[i] and before[i] belong to the same script.
    ends.push_back(seen_.back());
    before.push_back(seen_[70].autosaveBytes);
  }
  for (const WalkSeen& end : ends) {
    // The last look settles that the walk came back, since FirstFrameIn gives 300 for a state that
    // never returns.
    EXPECT_EQ(end.state, "Walking");
    EXPECT_EQ(end.cutscene, 0);
    EXPECT_EQ(end.cell, "4:9");
    EXPECT_EQ(end.hermit, "9:2") << "hermit_end";
    EXPECT_EQ(end.items, 2) << "the amulet";
  }
  for (size_t i = 0; i < ends.size(); ++i) {
    EXPECT_GT(ends[i].autosaveBytes, before[i]) << "the scene's end autosaved the amulet";
  }
  // Compares only the lengths of save3.dat, the played scene's against the skipped one's.
  EXPECT_EQ(ends[0].autosaveBytes, ends[1].autosaveBytes);
}


TEST_F(DemoWalkRunTest, TheStormKitCornerHandsOverTheKitAndCallsTheWitch) {
  Walk walk{"hills_storm_kit", kHillsUid, 20, 11, 20};
  std::vector<std::string> notices;
  EXPECT_EQ(Play(walk, {}, [&](uint32_t) {
              seen_.push_back(Look());
              const std::string shown = NoticeShown();
              // A notice can stay up for several frames, so a text is added only when it differs
              // from the last one added; "closed" is the Item state with its notice gone. The
              // count comes out right because neighbours in the kit have different names.
              if (!shown.empty() && shown != "closed" && (notices.empty() || notices.back() != shown))
                notices.push_back(shown);
            }).exitCode,
            0);
  ASSERT_EQ(seen_.size(), 240u);
  EXPECT_EQ(seen_[40].items, 1) << "the short sword";
  const std::vector<std::string> kit = {"Storm blade",  "Storm spear",  "Storm hammer",  "Venom wand",
                                        "Spirit wand",  "Thunder wand", "Storm draught", "Iron draught"};
  // Fatal, since the loop below indexes notices by the kit's positions; the order of the notices
  // counts too.
  ASSERT_EQ(notices.size(), kit.size()) << "a notice an item, each closed by its key";
  for (size_t i = 0; i < kit.size(); ++i) EXPECT_EQ(notices[i], "Walking " + kit[i] + " 1") << i;
  const size_t fight = FirstFrameIn("Combat");
  ASSERT_LT(fight, seen_.size()) << "the witch, called one cell south";
  EXPECT_EQ(seen_[fight].cell, "20:12");
  // The short sword and the eight items of the kit: 1 + 8 = 9.
  EXPECT_EQ(seen_[fight].items, 9);
}

}  // namespace
