// The walk's level changes and its fight through the module's entry: the
// fades of an edge exit and the region music started on the level it
// arrives at; the white fade and the fight sound when the Hills slime
// touches the hero; the frames they show. The hills play no music of their
// own in the demo, so the test gives them a song as the walk starts.
#include <gtest/gtest.h>

#include "combat/combat_state.h"

#include <string>
#include <vector>

#include "gfx/screen_tint.h"
#include "playfield/monster.h"
#include "sound/vt_sound.h"
#include "tests/e2e/demo_walk_run.h"

namespace {

constexpr char kVillageSong[] = "music/village.xm", kHillsSong[] = "music/battle.xm";

// One frame's look at the walk: its state, fades and sound.
struct EdgeSeen {
  std::string state, cell, music, samples;  // samples: the cache's names, in order
  uint32_t level = 0;
  int32_t transition = 0;
  uint32_t white = 0, black = 0;  // the faders' levels
  // The monster "Combat" was entered with: its fromEncounter, and whether
  // the hills list it (-1: no fight yet).
  int32_t fightFrom = -1, fightListed = -1;
};

class WalkEdge : public DemoWalkRun {
 protected:
  // Plays the walk, checking its golden frames.
  host::RunResult Run(const Walk& walk, const std::vector<std::pair<uint32_t, uint32_t>>& golden = {}) {
    seen_.clear();
    std::vector<uint32_t> frames;
    for (const auto& g : golden) frames.push_back(g.first);
    const host::RunResult r = Play(walk, [&] { GiveMusic(); }, [&](uint32_t) { seen_.push_back(Look()); }, frames);
    ExpectGolden(walk, r, golden);
    return r;
  }
  void GiveMusic() {
    world_->GetLevel(kHillsUid)->music = kHillsSong;
  }
  EdgeSeen Look() const {
    EdgeSeen s;
    s.state = Current();
    s.cell = HeroCell();
    s.level = world_->CurrentLevelUid();
    s.transition = game_->TransitionModeNow();
    s.white = game_->WhiteFader()->Level();
    s.black = game_->BlackFader()->Level();
    const char* name = gVtSound->MusicName();
    s.music = name != nullptr ? name : "";
    const SampleList& cache = gVtSound->Samples();
    for (int i = 0; i < cache.Count(); ++i) s.samples += std::string(cache.At(i)->Name()) + ";";
    LookAtFight(&s);
    return s;
  }
  void LookAtFight(EdgeSeen* s) const {
    const CombatState* fight = static_cast<const CombatState*>(game_->FindState("Combat"));
    const Monster* monster = fight != nullptr && fight == game_->CurrentState() ? fight->Fighting() : nullptr;
    if (monster == nullptr) return;
    s->fightFrom = monster->fromEncounter;
    const MapLevel* hills = world_->GetLevel(kHillsUid);
    s->fightListed = 0;
    for (int i = 0; i < hills->monsters.Count(); ++i) s->fightListed |= hills->monsters.At(i) == monster;
  }
  // The fader's levels over the frames from `from` on that run in that
  // transition mode, back to back: "4,8,…".
  std::string LevelsIn(int32_t mode, size_t from, bool white) const {
    std::string levels;
    for (size_t i = from; i < seen_.size() && seen_[i].transition == mode; ++i) {
      levels += (levels.empty() ? "" : ",") + std::to_string(white ? seen_[i].white : seen_[i].black);
    }
    return levels;
  }
  size_t FirstFrame(bool (*is)(const EdgeSeen&)) const {
    for (size_t i = 0; i < seen_.size(); ++i) {
      if (is(seen_[i])) return i;
    }
    return seen_.size();
  }

  std::vector<EdgeSeen> seen_;
};

TEST_F(WalkEdge, EachEdgeExitStartsTheMusicOfTheLevelItArrivesAt) {
  Walk walk{"village_to_hills"};
  walk.x = 18, walk.y = 6;
  EXPECT_EQ(Run(walk).exitCode, 0);
  ASSERT_EQ(seen_.size(), 280u);
  EXPECT_EQ(seen_[39].music, kVillageSong) << "the walk's start";
  const size_t hills = FirstFrame([](const EdgeSeen& s) { return s.level == kHillsUid; });
  ASSERT_LT(hills, seen_.size());
  EXPECT_EQ(seen_[hills - 1].music, kVillageSong) << "not before the level changes";
  EXPECT_EQ(seen_[hills].music, kHillsSong) << "with the arrival";
  // A frame is four frame ticks; the black fader moves one a tick, so each
  // fade takes 33 ticks with the one that finds the bound.
  EXPECT_EQ(LevelsIn(kFadeOutToBlack, hills - 8, false), "4,8,12,16,20,24,28,32");
  EXPECT_EQ(LevelsIn(kFadeInFromBlack, hills, false), "29,25,21,17,13,9,5,1");
  EXPECT_EQ(seen_[hills].cell, "1:6") << "hills_west";
  EXPECT_EQ(seen_[hills + 8].black, 0u);
  EXPECT_EQ(seen_[hills + 8].transition, 0);
  EXPECT_EQ(seen_[140].music, kHillsSong);
  EXPECT_EQ(seen_.back().level, kVillageUid);
  EXPECT_EQ(seen_.back().music, kVillageSong) << "back on the village";
}

TEST_F(WalkEdge, TheSlimesTouchPlaysTheFightSoundAloneAndFightsTheLevelsMonster) {
  Walk walk{"hills_slime"};
  walk.x = 18, walk.y = 6;
  EXPECT_EQ(Run(walk, {{230, 0x496388C7}, {267, 0xB445EDDD}}).exitCode, 0);
  const size_t touched = FirstFrame([](const EdgeSeen& s) { return s.samples.find("dispel") != std::string::npos; });
  ASSERT_LT(touched, seen_.size());
  EXPECT_EQ(seen_[touched].level, kHillsUid);
  EXPECT_EQ(seen_[touched].state, "Walking");
  EXPECT_EQ(seen_[touched].transition, kFadeOutToWhite) << "played as the white fade starts";
  EXPECT_EQ(seen_[touched - 1].transition, 0);
  // Two a tick: 17 frame ticks with the one that finds the bound, then the fight.
  EXPECT_EQ(LevelsIn(kFadeOutToWhite, touched, true), "8,16,24,32");
  EXPECT_EQ(seen_[touched + 4].state, "Combat");
  EXPECT_EQ(seen_[touched].samples, "sfx\\magic\\dispel.wav;") << "the cache emptied first";
  EXPECT_EQ(seen_.back().state, "Combat");
  EXPECT_EQ(seen_.back().fightFrom, 0) << "the level's own monster";
  EXPECT_EQ(seen_.back().fightListed, 1) << "the fight keeps the level's monster";
}

TEST_F(WalkEdge, TheCaveMouthsStoryThenTheCavesMusic) {
  Walk walk{"hills_to_cave", kHillsUid, 16, 4, 20};
  EXPECT_EQ(Run(walk, {{20, 0x3742D7BE}, {99, 0xF4345A24}}).exitCode, 0);
  ASSERT_EQ(seen_.size(), 100u);
  EXPECT_EQ(seen_[20].state, "Story");
  EXPECT_EQ(seen_[39].music, kHillsSong);
  EXPECT_EQ(seen_.back().level, kUpperUid);
  EXPECT_EQ(seen_.back().music, "") << "the cave plays none";
}

// The intro's song is the village's own: a screen opened and closed over
// the walk (the walk's Enter asks for the region music) keeps it playing.
TEST_F(WalkEdge, TheIntrosSongPlaysOnAfterTheInventory) {
  seen_.clear();
  EXPECT_EQ(Play(Walk{"launcher_keys"}, {}, [&](uint32_t) { seen_.push_back(Look()); }).exitCode, 0);
  ASSERT_EQ(seen_.size(), 100u);
  EXPECT_EQ(seen_[39].music, kVillageSong) << "the intro on village_start";
  EXPECT_EQ(seen_[44].state, "Inventory");
  EXPECT_EQ(seen_[49].state, "Walking");
  EXPECT_EQ(seen_[49].music, kVillageSong) << "back from the inventory";
  EXPECT_EQ(seen_[60].state, "Zoom");
  EXPECT_EQ(seen_[89].state, "Walking");
  EXPECT_EQ(seen_[89].music, kVillageSong) << "back from the map";
}

}  // namespace
