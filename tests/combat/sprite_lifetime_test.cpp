// Sprites and layers going away under live actions: a fighter deleted
// mid-action is forgotten by every action, cue and shake that knew it; the
// player's layers are released with cues in every state; the heap comes
// back whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/action_player.h"
#include "tests/combat/combat_fixture.h"

namespace {

using combattest::Log;

// Takes sprites, layers and a whole view away from running actions and checks that nothing keeps
// using them. StartAll loads two scripts: "busy" keeps long cues going on both fighters, and
// "states" has cues that are finishing, running, waiting and done after one update. A test adds
// one or both, steps the player, removes something, then reads the cue states and the lines the
// scripted effects wrote to the shared log. Fixture pointers to a deleted fighter or layer are
// cleared or replaced at once.
class SpriteLifetimeTest : public ActionTest {
 protected:
  // The tests address cues by their order in these scripts: in "busy" wave is effect 0, lunge 1,
  // quake 2, glow 3 and spray 4. A line put in between shifts those indexes.
  void StartAll() {
    Start({Action("busy",
                  "Effect = ON_SPRITE2, 0, 40, \"wave\"\n"
                  "Effect = ON_SPRITE2, 0, 40, \"lunge\"\n"
                  "Effect = ON_SPRITE2, 0, 40, \"quake\"\n"
                  "Effect = ON_SPRITE1, 0, 40, \"glow\"\n"
                  "Effect = ON_SPRITE2, 0, 40, \"spray\"\n"
                  "Animation = ON_SPRITE2, 0, \"Idle\"\n"),
           Action("states",
                  "Effect = ON_SPRITE2, 0, 0, \"changer\"\n"   // finishing at once
                  "Effect = ON_SPRITE2, 0, 9, \"glow\"\n"      // running
                  "Effect = ON_SPRITE2, 50, 9, \"wave\"\n"     // waiting
                  "Effect = ON_SPRITE2, 0, 9, \"nothing\"\n"  // done (a type that makes nothing)
                  "Effect = ON_SPRITE1, 0, 9, \"flare\"\n"),
           Effect("wave", "Type = PIXELWAVE\n"), Effect("glow", "Type = SPECIALEFFECT\n"),
           Effect("changer", "Type = COLORCHANGER\n"),
           Effect("lunge", "Type = MOVE\nNsteps = 30\nPlace = 0, 0\nPlace = 30, 0\n"),
           Effect("quake", "Type = EARTHSHAKE\n"), Effect("spray", "Type = PARTICLESYS\n"),
           Effect("nothing", "Type = 40\n"), Effect("flare", "Type = LENSFLAIR\nNsteps = 50\n")});
    combattest::Scripts()["particles"].otherwise = 0;  // no particle left once finishing
  }
  // Matches whole log lines and counts from the last time the log was cleared.
  long Count(const std::string& line) const { return std::count(Log().begin(), Log().end(), line); }
};

TEST_F(SpriteLifetimeTest, AFighterDeletedMidActionIsForgottenEverywhere) {
  StartAll();
  Add("busy");
  combattest::Scripts()["glow"].otherwise = 1;
  Run(3);
  layer_->DeleteSprite(monster_);
  monster_ = nullptr;
  // This reference is good only as long as the action lives, so it is not used after the long run
  // that ends it.
  const CombatAction& a = First();
  EXPECT_EQ(a.sprite2, nullptr);
  EXPECT_EQ(a.sprite1, hero_);
  // The effect is told during the deletion itself, before any further update; its cue turns to
  // finishing then and is done one update later.
  EXPECT_EQ(Count("wave forgets its target"), 1);
  EXPECT_EQ(a.effects[0].state, kCueFinishing);
  EXPECT_EQ(a.effects[3].state, kCueRunning) << "the hero's glow goes on";
  EXPECT_EQ(a.effects[4].state, kCueRunning) << "particles do not touch the target";
  Run(1);
  EXPECT_EQ(a.effects[0].state, kCueDone);
  EXPECT_EQ(a.effects[1].state, kCueDone) << "the move ends";
  EXPECT_EQ(a.animations[0].state, kCueDone);
  // The three updates all come from before the deletion.
  const size_t updates = Count("wave update running");
  EXPECT_EQ(updates, 3u) << "never stepped after it forgot";
  EXPECT_EQ(Count("wave released"), 1);
  Run(60);
  EXPECT_EQ(player_->Count(), 0) << "the action still ends";
  EXPECT_EQ(hero_->x, 280) << "the shake put the hero back";
}

TEST_F(SpriteLifetimeTest, AFighterDeletedByItsOwnerIsForgottenToo) {
  StartAll();
  Add("busy");
  Run(2);
  delete monster_;  // leaves its layer, which tells the player
  monster_ = nullptr;
  EXPECT_EQ(First().sprite2, nullptr);
  // Covers the 40 updates of the cues and leaves as many again for finishing.
  Run(80);
  EXPECT_EQ(player_->Count(), 0);
}

TEST_F(SpriteLifetimeTest, ALightDeletedByOthersEndsItsLensFlair) {
  StartAll();
  Add("states");
  Run(1);
  // The cue has made its light by the first update, so it cannot be fetched earlier.
  Sprite* light = First().effects[4].light;
  ASSERT_NE(light, nullptr);
  layer_->DeleteSprite(light);
  EXPECT_EQ(Count("flare forgets its target"), 1);
  Run(1);
  EXPECT_EQ(First().effects[4].state, kCueDone);
  EXPECT_EQ(Count("flare released"), 1);
}

TEST_F(SpriteLifetimeTest, ReleaseLayerAndClearFreeCuesInEveryState) {
  StartAll();
  uint32_t before = 0;
  // The first round fills the caches, the second compares the heap with its level before the
  // actions, and the third ends with Clear in place of ReleaseLayer.
  for (int round = 0; round < 3; ++round) {
    if (round == 1) before = HeapAllocated();  // the caches hold the light's picture from here
    Add("states");
    Add("busy");
    Run(1);
    const CombatAction& s = First();
    EXPECT_EQ(s.effects[0].state, kCueFinishing);
    EXPECT_EQ(s.effects[1].state, kCueRunning);
    EXPECT_EQ(s.effects[2].state, kCueWaiting);
    EXPECT_EQ(s.effects[3].state, kCueDone);
    // Drops the lines of the rounds before, so the counts below belong to this release alone.
    Log().clear();
    if (round < 2) player_->ReleaseLayer();
    else player_->Clear();
    EXPECT_EQ(player_->Count(), 0);
    EXPECT_EQ(player_->DrawLayer(), nullptr);
    EXPECT_EQ(Count("changer released"), 1);
    // Both actions have a wave cue, but the one in "states" is still waiting and has made no
    // effect to release.
    EXPECT_EQ(Count("wave released"), 1);
    EXPECT_EQ(Count("glow released"), 2) << "one in each action";
    EXPECT_EQ(Count("flare released"), 1);
    EXPECT_EQ(Count("particles released"), 1);
    // Only the two fighters remain.
    EXPECT_EQ(layer_->Count(), 2) << "the light went with its cue";
    EXPECT_EQ(hero_->x, 280);
    // The player has to take its hook off the layer, or a later removal would still call into it.
    EXPECT_EQ(layer_->RemovalHook(), nullptr);
    EXPECT_EQ(HeapVerify(), 0);
    if (round == 1) {
      EXPECT_EQ(HeapAllocated(), before) << "every cue gave back what it took";
    }
  }
}

TEST_F(SpriteLifetimeTest, TheLayersOfAScreenMayGoOnceItsActionsAreReleased) {
  StartAll();
  Add("busy");
  Run(2);
  // The release has to come before the layer is deleted, while the cues can still let go of their
  // sprites.
  player_->ReleaseLayer();
  view_->DeleteDrawable(layer_);  // the screen's Leave
  layer_ = new Layer();
  view_->AddDrawable(layer_, 100);
  // The old fighters went with their layer, so both pointers need new sprites before the next
  // action.
  hero_ = Fighter(280, 200);
  monster_ = Fighter(40, 200);
  Add("busy");
  Run(2);
  EXPECT_EQ(player_->Count(), 1);
}

// A screen that deletes a layer under its live actions breaks the rule the
// player states; checked builds stop there, others let go of what was on it.
TEST_F(SpriteLifetimeTest, ALayerDeletedUnderLiveActionsIsCaughtOrForgotten) {
  StartAll();
  Add("busy");
  Run(2);
#ifndef NDEBUG
  // gtest runs the statement in a child process, so the layer is still there in this one for the
  // fixture to tear down.
  EXPECT_DEATH(view_->DeleteDrawable(layer_), "");
#else
  view_->DeleteDrawable(layer_);
  layer_ = nullptr;
  hero_ = monster_ = nullptr;
  EXPECT_EQ(First().referenceLayer, nullptr);
  EXPECT_EQ(First().sprite1, nullptr);
  // The actions are stepped on without their layer or sprites, and the release afterwards must
  // still empty the player.
  Run(50);
  player_->ReleaseLayer();
  EXPECT_EQ(player_->Count(), 0);
#endif
}

TEST_F(SpriteLifetimeTest, TheDrawLayerGoingWithItsViewIsForgotten) {
  // No action is loaded, so "x" adds nothing to the count, but asking for it still creates the
  // draw layer.
  Start({});
  Add("x");
  Run(2);
  EXPECT_EQ(player_->Count(), 0);
  ASSERT_NE(player_->DrawLayer(), nullptr);
  delete view_;  // the view goes, and the draw layer with it
  view_ = new View();
  view_->SetSize(320, 320);
  layer_ = new Layer();
  view_->AddDrawable(layer_, 100);
  EXPECT_EQ(player_->DrawLayer(), nullptr);
  // Null sprites are passed because the fighters went with the old view.
  player_->AddAction("x", layer_, nullptr, nullptr, 0, -1);
  ASSERT_NE(player_->DrawLayer(), nullptr);
  // The draw layer must be a new one in the new view, not the pointer from before.
  EXPECT_EQ(player_->DrawLayer()->view, view_);
}

}  // namespace
