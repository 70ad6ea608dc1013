// The particle, path, lightning and lens-flare kinds played through real
// effect cues: each runs to its end, or is removed at any update, and
// leaves the fighters' layer, the draw layer and the heap as they were.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "combat/action_player.h"
#include "engine/heap.h"
#include "engine/random.h"
#include "gfx/layer.h"
#include "tests/combat/combat_fixture.h"

namespace {

// Each key names both an effect and the action that plays it, since SetUp passes it to Effect and
// to Action, so a new entry is picked up by the loops over the table without further wiring. An
// entry has to end on its own within the 1500 updates PlayOut allows.
const std::map<std::string, std::string> kEffects = {
    {"spray", "Type = PARTICLESYS\nSprite = \"gfx\\\\spark.spr\"\nAnimate = 1\nS = 40\nP1 = 2\nP2 = 4\nP3 = 96\n"
              "GY = 4000\nTTL = 12\nSpawnCount = 3\nChgAlpha = 4\nAlphaSpeed = 1\nBottom = 230\n"
              "BottomOrientation = 1\nPlace = 10, 0\n"},
    {"gather", "Type = PARTICLESYS\nSprite = \"gfx\\\\spark.spr\"\nCollect = 1\nCollectdir = 2\nSpawnCount = 2\n"
               "TTL = 10\nChgAlpha = 3\nPlace = 10, 5\n"},
    {"fade", "Type = PARTICLESYSX2\nSprite = \"gfx\\\\spark.spr\"\nS = 24\nP1 = 2\nP2 = 4\nP3 = 128\nTTL = 6\n"
             "SpawnCount = 2\nChgAlpha = -3\nBottom = 60\nPlace = 10, 5\n"},
    {"carried", "Type = PARTICLESYSX\nSprite = \"gfx\\\\spark.spr\"\nS = 30\nP1 = 2\nP2 = 4\nP3 = 64\nTTL = 8\n"
                "SpawnCount = 2\nChgAlpha = 4\nMove = 1\nNsteps = 15\nPlace = 0, 0\nPlace = 40, -30\nPlace = 80, 0\n"},
    {"fly", "Type = DRAGONFLY\nSprite = \"gfx\\\\spark.spr\"\nNsteps = 20\nPlace = -100, -60\nPlace = 0, -20\n"
            "Place = 10, 5\n"},
    {"circle", "Type = CIRCLEPATH\nSprite = \"gfx\\\\spark.spr\"\nMaxstep = 18\nDegStep = 20\nTTL = 10\n"},
    {"bolt", "Type = LIGHTNING\nrepeat = 2\nmaxpause = 3\n"},
    {"flare", "Type = LENSFLAIR\nNsteps = 30\nPlace = 20, 40\nPlace = 160, 20\nPlace = 300, 60\n"},
};

class EffectKindsTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    std::map<std::string, std::string> files{
        {"gfx/spark.spr", "bmp = \"fighters/f.bmp\"\nStripes = 10\nDefFlags = ALPHA_LAYER\n"
                          "Animation = \"Anim\", 0, \"\", \"AB\", \"\"\n"},
        {"gfx/light1.spr", "bmp = \"fighters/f.bmp\"\n"}, {"gfx/light2.spr", "bmp = \"fighters/f.bmp\"\n"},
        {"gfx/flair1.spr", "bmp = \"fighters/f.bmp\"\n"}, {"gfx/flair2.spr", "bmp = \"fighters/f.bmp\"\n"},
        {"gfx/flair3.spr", "bmp = \"fighters/f.bmp\"\n"}, {"gfx/rainbow.spr", "bmp = \"fighters/f.bmp\"\n"}};
    for (const auto& e : kEffects) {
      files.insert(Effect(e.first, e.second));
      files.insert(Action(e.first, "Effect = ON_SPRITE2, 0, 30, \"" + e.first + "\"\n"));
    }
    Start(files, false);
    // Seeded after Start, so the tests' random sequence begins at the same place whatever the
    // set-up may have drawn.
    SRand(5);
  }

  // Plays the action until it is gone (true) or the bound is reached.
  bool PlayOut(const std::string& name, int most = 1500) {
    const int32_t id = Add(name.c_str());
    // The action is looked up before each update, so one that ends in the very last update is
    // noticed by the check after the loop. A negative index from FindAction stands for gone.
    for (int u = 0; u < most; ++u) {
      if (player_->FindAction(id) < 0) return true;
      player_->Update();
    }
    return player_->FindAction(id) < 0;
  }
  // Nothing of an effect is left on either layer.
  void ExpectBare(const std::string& what) {
    EXPECT_EQ(layer_->Count(), 2) << what << ": the fighters alone";
    // Having no draw layer at all also counts as bare.
    if (player_->DrawLayer() != nullptr) {
      EXPECT_EQ(player_->DrawLayer()->Count(), 0) << what;
    }
  }
};

TEST_F(EffectKindsTest, EachKindRunsToItsEndAndLeavesNothingBehind) {
  for (const auto& e : kEffects) {
    ASSERT_TRUE(PlayOut(e.first)) << e.first << " never ended";
    ExpectBare(e.first);
    // The baseline is read after one full run, because that run may leave grown caches behind; the
    // second run must then come back to exactly this figure.
    const size_t heap = HeapAllocated();
    ASSERT_TRUE(PlayOut(e.first));
    EXPECT_EQ(HeapAllocated(), heap) << e.first;
  }
}

TEST_F(EffectKindsTest, EachKindRemovedAtAnyUpdateLeavesNothingBehind) {
  for (const auto& e : kEffects) {
    ASSERT_TRUE(PlayOut(e.first)) << e.first;  // the caches and lists grow once
    const size_t heap = HeapAllocated();
    // Stops run 0, 2, ... 44, and stop 0 removes the action before its first update. If an effect
    // has already ended by a late stop, RemoveAction is handed FindAction's negative index and has
    // to cope with it.
    for (int stop = 0; stop < 45; stop += 2) {
      const int32_t id = Add(e.first.c_str());
      Run(stop);
      player_->RemoveAction(player_->FindAction(id));
      ExpectBare(e.first + " at " + std::to_string(stop));
      // Fatal, since one leaked block would make the later comparisons with the same baseline fail
      // too.
      ASSERT_EQ(HeapAllocated(), heap) << e.first << " at " << stop;
    }
  }
}

TEST_F(EffectKindsTest, SparksShowOnTheDrawLayerAndTheBoltOnTheFighters) {
  Add("spray");
  Run(3);
  ASSERT_NE(player_->DrawLayer(), nullptr);
  // None of the nine has run out yet, as TTL = 12 outlasts the three updates.
  EXPECT_EQ(player_->DrawLayer()->Count(), 9) << "three spawns of three";
  EXPECT_EQ(layer_->Count(), 2);
  Add("bolt");
  Run(1);
  // The two fighters plus the bolt's three sprites make 5; the spray is still playing but must add
  // nothing to this layer.
  EXPECT_EQ(layer_->Count(), 5) << "two bolts and the flash";
}

}  // namespace
