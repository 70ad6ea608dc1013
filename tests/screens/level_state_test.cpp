// The level-up screen ("Level"): the choice by key and by tap once faded
// in, the level-up at the action's result frame (or at once when the
// action cannot get there), the result held, the fade, the autosave only
// outside cut-scenes with nothing queued, and a hero without the
// experience left as it was.
#include <gtest/gtest.h>

#include "game/action.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def_cache.h"
#include "tests/screens/level_fixture.h"

namespace {

class LevelStateTest : public LevelTest {
 protected:
  // A hero ready for level 4; "Level" entered and faded in.
  void EnterReady() {
    // Experience 250 against the 200 needed allows one level-up and leaves 50. The play time is
    // marked before entry so that Autosaved can tell a save of this visit from an earlier one. The
    // form gains one alpha step per tick, so 32 ticks make it full and open it to input.
    HeroIs(3, 10, 11, 12, 250, 200);
    MarkPlayTime();
    game_->SwitchState("Level", 0);
    ASSERT_STREQ(Current(), "Level");
    Ticks(32);
  }
  // Ticks from the level-up to "Walking": the result held, then the fade.
  void ToTheEnd() {
    // Call this on the tick that entered the showing step. The hold lasts kResultTicks and one
    // more tick starts the fade; then 32 ticks fade and the 33rd switches state. A failed ASSERT
    // here leaves only this helper, so callers check the final state themselves.
    Ticks(LevelState::kResultTicks + 1);
    ASSERT_EQ(Level()->Step(), kLevelFadingOut);
    Ticks(33);
  }
};

// Without a player the first tick after the choice only moves to the apply step and the second
// changes the hero. 250 less the 200 spent leaves 50, and the next level asks for 300, which the
// panel shows as "50:300".
TEST_F(LevelStateTest, KeyEightChoosesDexWithoutATapAndTheResultHoldsBeforeTheFade) {
  EnterReady();
  Press(8);
  EXPECT_EQ(Level()->Step(), kLevelChoosing) << "keys count when released";
  Release(8);
  ASSERT_EQ(Level()->Step(), kLevelPlaying);
  EXPECT_EQ(Level()->Choice(), kChooseDex);
  Ticks(1);
  EXPECT_EQ(Level()->Step(), kLevelApply) << "no player: nothing to wait for";
  EXPECT_EQ(HeroOf()->nLev, 3) << "the level-up comes at the next tick";
  Ticks(1);
  const Hero* hero = HeroOf();
  EXPECT_EQ(hero->nLev, 4);
  EXPECT_EQ(hero->nDex, 11);
  EXPECT_EQ(hero->nStr, 11);
  EXPECT_EQ(hero->nExp, 50);
  EXPECT_EQ(hero->nLevExp, 300);
  EXPECT_STREQ(PanelText(Level()->Panel(), "LEV"), "4");
  EXPECT_STREQ(PanelText(Level()->Panel(), "DEX"), "11");
  EXPECT_STREQ(PanelText(Level()->Panel(), "EXP"), "50:300");
  EXPECT_EQ(Level()->Step(), kLevelShowing);
  Ticks(LevelState::kResultTicks);
  EXPECT_EQ(Level()->Step(), kLevelShowing) << "held for 150 ticks";
  EXPECT_EQ(Level()->Panel().FormLayer()->Alpha(), 32u);
  Ticks(1);
  EXPECT_EQ(Level()->Step(), kLevelFadingOut);
  Ticks(32);
  EXPECT_STREQ(Current(), "Level") << "fading";
  Ticks(1);
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_TRUE(Autosaved());
  EXPECT_EQ(HeroOf()->nLev, 4) << "once";
}

// Two ticks carry the choice through the apply step. The later tap and key 10 arrive while the
// result is showing, so they must neither raise another statistic nor add a second level.
TEST_F(LevelStateTest, ATapOnTheStrengthButtonChoosesStrength) {
  EnterReady();
  TapPanel(Level()->Panel(), "+ Str");
  ASSERT_EQ(Level()->Step(), kLevelPlaying);
  EXPECT_EQ(Level()->Choice(), kChooseStr);
  Ticks(2);
  EXPECT_EQ(HeroOf()->nStr, 12);
  EXPECT_EQ(HeroOf()->nDex, 10);
  TapPanel(Level()->Panel(), "+ Knw");
  Release(10);
  Ticks(1);
  EXPECT_EQ(HeroOf()->nKnw, 12) << "the choice is taken once";
  EXPECT_EQ(HeroOf()->nLev, 4);
}

// At alpha 31 a valid key and a valid tap are still dropped; one tick later the form is full. The
// closing key 9 does choose, which shows that the ignored keys and the tap beside the buttons were
// refused for what they were and not because input was still shut.
TEST_F(LevelStateTest, InputBeforeTheFullFadeInAndOtherKeysAreIgnored) {
  HeroIs(3, 10, 11, 12, 250, 200);
  game_->SwitchState("Level", 0);
  Ticks(31);
  EXPECT_EQ(Level()->Panel().FormLayer()->Alpha(), 31u);
  Release(8);
  TapPanel(Level()->Panel(), "+ Dex");
  EXPECT_EQ(Level()->Step(), kLevelChoosing);
  Ticks(1);
  for (int32_t key : {0, 3, 11}) Release(key);
  EXPECT_EQ(Level()->Step(), kLevelChoosing);
  Pen(300, 5);  // beside every button
  EXPECT_EQ(Level()->Step(), kLevelChoosing);
  Release(9);
  EXPECT_EQ(Level()->Choice(), kChooseStr);
}

// 150 is short of the 200 needed. The step stays at choosing until the fade-in ends and then jumps
// straight to showing, passing over the playing and apply steps, so ToTheEnd fits from here.
TEST_F(LevelStateTest, WithoutTheExperienceNothingIsOfferedNorApplied) {
  HeroIs(3, 10, 11, 12, 150, 200);
  MarkPlayTime();
  game_->SwitchState("Level", 0);
  Ticks(31);
  EXPECT_EQ(Level()->Step(), kLevelChoosing);
  Ticks(1);
  EXPECT_EQ(Level()->Step(), kLevelShowing) << "faded in: the values show a while";
  Release(8);
  TapPanel(Level()->Panel(), "+ Dex");
  ToTheEnd();
  EXPECT_STREQ(Current(), "Walking");
  const Hero* hero = HeroOf();
  EXPECT_EQ(hero->nLev, 3);
  EXPECT_EQ(hero->nDex, 10);
  EXPECT_EQ(hero->nExp, 150);
  EXPECT_FALSE(Autosaved());
}

TEST_F(LevelStateTest, TheAutosaveOnlyWithNothingQueuedOutsideACutscene) {
  struct Row {
    const char* what;
    bool queued, cutscene, saved;
  };
  const Row rows[] = {
      {"nothing pending", false, false, true},
      {"an action queued", true, false, false},
      {"in a cut-scene", false, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    MarkPlayTime();
    Action pending;
    if (r.queued) game_->QueueAction(&pending);
    if (r.cutscene) game_->SetCutsceneMode(1);
    EnterReady();
    Release(10);
    Ticks(2);
    ToTheEnd();
    EXPECT_STREQ(Current(), "Walking");
    EXPECT_EQ(Autosaved(), r.saved);
    // Getting the same pointer back shows that the screen left the queue alone. It also empties
    // the queue before pending, a local of this loop pass, goes out of scope.
    if (r.queued) {
      EXPECT_EQ(game_->PopAction(), &pending);
    }
    // Cut-scene mode ends only after Autosaved has been checked, because ending it writes a save
    // that would pass for the screen's own. The next row marks a new play time, so that save
    // cannot count there either.
    if (r.cutscene) {
      game_->SetCutsceneMode(0);  // which autosaves
    }
  }
}

// The defence reads as the hero's own 10, the armour's power 5 and the shield's 2, kept apart and
// not summed to 17. The layer's count is taken again after the level-up has refreshed the values,
// since a refresh that added the icons anew would give 4.
TEST_F(LevelStateTest, WornPiecesShowTheirPowerUsesAndIcons) {
  WearBoth();
  HeroOf()->nDef = 10;
  EnterReady();
  const StatPanel& panel = Level()->Panel();
  EXPECT_STREQ(PanelText(panel, "DEF"), "10+5+2");
  EXPECT_STREQ(PanelText(panel, "ARMORIDX"), "7");
  EXPECT_STREQ(PanelText(panel, "SHIELDIDX"), "3");
  ASSERT_NE(panel.ArmourIcon(), nullptr);
  ASSERT_NE(panel.ShieldIcon(), nullptr);
  EXPECT_EQ(panel.ArmourIcon()->x, 249);
  EXPECT_EQ(panel.ArmourIcon()->y, 62);
  EXPECT_EQ(panel.ShieldIcon()->x, 249);
  EXPECT_EQ(panel.IconLayer()->Count(), 2);
  EXPECT_EQ(panel.IconLayer()->Alpha(), 32u) << "faded in with the form";
  Release(8);
  Ticks(2);
  EXPECT_EQ(panel.IconLayer()->Count(), 2) << "made once";
}

// The first visit may fill caches that stay, so the heap is compared between the ends of two equal
// visits and not with its size before them. EnterReady sets the hero back each time, so both
// passes go through the same level-up.
TEST_F(LevelStateTest, TheCameraIsFrozenWhileShownAndTheHeapComesBack) {
  size_t after[2] = {};
  for (size_t& heap : after) {
    EnterReady();
    EXPECT_TRUE(game_->cameraFrozen);
    Release(9);
    Ticks(2);
    ToTheEnd();
    ASSERT_STREQ(Current(), "Walking");
    EXPECT_FALSE(game_->cameraFrozen);
    heap = HeapAllocated();
  }
  EXPECT_EQ(after[1], after[0]) << "a second visit, its autosave included, takes nothing more";
  EXPECT_EQ(HeapVerify(), 0);
}

// The pass with memory to spare comes first and leaves its pictures cached, so a lower count after
// the second can only come from a purge. The count is read before Unsqueeze, while memory is still
// as it was on leaving.
TEST_F(LevelStateTest, LeavingBelowThreeMegabytesPurgesTheGraphicsCaches) {
  int kept[2] = {};
  for (int squeezed = 0; squeezed < 2; ++squeezed) {
    if (squeezed != 0) Squeeze(2);
    game_->SwitchState("Level", 0);
    game_->SwitchState("Walking", 0);
    kept[squeezed] = gBitmapCache->Count() + gSpriteDefCache->Count();
    Unsqueeze();
  }
  EXPECT_LT(kept[1], kept[0]) << "the panel's pictures stay cached only with memory to spare";
}

// ---- with an action player ----

class LevelScriptedTest : public LevelStateTest {
 protected:
  // BeforeGame reads this before the Game starts, so the player is already the scripted one when
  // the Game calls the factory.
  PlayerKind Kind() const override { return PlayerKind::kScripted; }
};

// ScriptedPlayer counts one frame per Update, so result frame 20 is met on the 20th tick. With
// vanishAt 5 the action is gone on the 5th and FindAction gives -1. A refused action gives id -1
// and needs a single tick, so Ticks(r.ticks - 1) is then Ticks(0) and the step is checked at once.
TEST_F(LevelScriptedTest, TheLevelUpWaitsForTheResultFrameOrForTheActionToEnd) {
  struct Row {
    const char* what;
    int32_t addResult, resultAt, vanishAt;
    int ticks;  // to the apply step
  };
  const Row rows[] = {
      {"the result frame at frame 20", 7, 20, 0, 20},
      {"the action gone at frame 5, before its result frame", 7, 20, 5, 5},
      {"the action refused", -1, 20, 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ScriptedPlayer* player = Scripted();
    ASSERT_NE(player, nullptr);
    player->addResult = r.addResult, player->resultAt = r.resultAt, player->vanishAt = r.vanishAt;
    // One player serves all the rows and its counters keep running, so the checks use differences:
    // one release on entering the screen and a second on leaving it.
    const int releases = player->releases;
    EnterReady();
    EXPECT_EQ(player->releases, releases + 1) << "the drawing layer let go at entry";
    Release(8);
    EXPECT_EQ(player->added, "level_up");
    EXPECT_EQ(player->reference, Level()->Panel().ActionLayer());
    EXPECT_EQ(Level()->ActionId(), r.addResult);
    Ticks(r.ticks - 1);
    EXPECT_EQ(Level()->Step(), kLevelPlaying);
    Ticks(1);
    EXPECT_EQ(Level()->Step(), kLevelApply);
    const int updates = player->updates;
    Ticks(1);
    ToTheEnd();
    EXPECT_STREQ(Current(), "Walking");
    EXPECT_GT(player->updates, updates) << "the player is stepped every tick";
    EXPECT_EQ(player->releases, releases + 2) << "and let go before the layers go";
  }
}

class LevelCombatPlayerTest : public LevelStateTest {
 protected:
  PlayerKind Kind() const override { return PlayerKind::kCombat; }
};

// The player belongs to the Game and outlives the screen, so the reference taken here can still be
// read at the end, when its drawing layer must be gone and no action left.
TEST_F(LevelCombatPlayerTest, TheDemoActionPlaysToItsResultFrameOverTheActionLayer) {
  EnterReady();
  Release(9);
  const ActionPlayer& player = static_cast<CombatPlayer*>(game_->ActionPlayer())->player;
  ASSERT_GE(Level()->ActionId(), 1);
  ASSERT_NE(player.DrawLayer(), nullptr);
  EXPECT_EQ(player.DrawLayer()->x, Level()->Panel().ActionLayer()->x);
  int ticks = 0;
  // The limit of 200 ends the loop if the result frame never comes; the bounds of 40 and 60 below
  // then report it as a failure.
  while (Level()->Step() == kLevelPlaying && ticks < 200) {
    Ticks(1);
    ++ticks;
  }
  EXPECT_GT(ticks, 40) << "the action's result frame, not at once";
  EXPECT_LT(ticks, 60);
  Ticks(1);
  ToTheEnd();
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(HeroOf()->nStr, 12);
  EXPECT_EQ(player.DrawLayer(), nullptr) << "released with the screen";
  EXPECT_EQ(player.Count(), 0);
}

// ---- the wide and the tall view ----

using LevelViewTest = InWideOrTallView<LevelStateTest>;

// The 320-wide square sits 80 in along the longer side, so the second cover starts at 80 + 320 =
// 400. In the wide view this runs along x and in the tall one along y. The armour icon follows the
// form: x is 80 + 249 = 329 when wide and 249 when tall.
TEST_P(LevelViewTest, CoversLayersAndIcons) {
  WearBoth();
  EnterReady();
  const StatPanel& panel = Level()->Panel();
  const bool wide = GetParam() == 'L';
  ASSERT_EQ(panel.CoverLayer()->Count(), 2);
  EXPECT_EQ(panel.CoverLayer()->At(1)->x, wide ? 400 : 0);
  EXPECT_EQ(panel.CoverLayer()->At(1)->y, wide ? 0 : 400);
  EXPECT_EQ(panel.ActionLayer()->x, wide ? 80 : 0);
  EXPECT_EQ(panel.ActionLayer()->y, wide ? 0 : 80);
  EXPECT_EQ(panel.ActionLayer()->w, 320);
  EXPECT_EQ(panel.FormLayer()->x, panel.ActionLayer()->x);
  EXPECT_EQ(panel.FormLayer()->y, panel.ActionLayer()->y);
  // The icons stand in the panel's boxes, wherever the panel is.
  EXPECT_EQ(panel.ArmourIcon()->x, panel.FormLayer()->x + 249);
  EXPECT_EQ(panel.ArmourIcon()->y, panel.FormLayer()->y + 62);
  EXPECT_EQ(panel.ShieldIcon()->x, panel.FormLayer()->x + 249);
  TapPanel(panel, "+ Knw");
  EXPECT_EQ(Level()->Choice(), kChooseKnw);
}

// A TEST_P body runs only for the values given here: 'L' takes the wide branch and 'Q' the tall
// one.
INSTANTIATE_TEST_SUITE_P(Views, LevelViewTest, ::testing::Values('L', 'Q'));

}  // namespace
