/*
 * Takes a Game through its whole life: construction, Start, entering states, Exit and deletion
 * through its document. The constructor makes the states that have a factory, Start loads the
 * story's first level and asks for "Menu", and a state learns its game, world and hero only on
 * entering. Regions must therefore exist before Start, and factories before the game is made. The
 * factories and gGame are global, so each test that sets a factory resets it. Exit comes before
 * deletion, and a test that exits by itself clears started_ so that TearDown does not exit again.
 */
#include "game/game.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game_action_player.h"
#include "game/game_states.h"
#include "game/screen_state.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/view.h"
#include "tests/game/game_fixture.h"

namespace {

class GameStartTest : public GameTest {
 protected:
  // One game from construction to deletion, walking so that blocks are
  // built; the caches, the tile templates and the cells are emptied after.
  void RunGame() {
    MakeGame();
    AddState("Menu");
    AddState("Walking");
    Start();
    game_->SwitchState("Walking", 0);
    game_->UpdateCamera();
    EXPECT_GT(game_->Blocks().GroundCount(), 0);
    game_->Exit();
    started_ = false;
    // Ending the app deletes the game, so the pointer is cleared and the next run makes a new one.
    document_->EndApp();
    game_ = nullptr;
    // Tile templates, cached graphics and the region's cells can outlive the game. They are
    // emptied here so that the heap comparison sees only what the game itself left behind.
    world_->Tiles().Clear();
    PurgeGfxCaches();
    world_->Regions().At(0)->FreeCells();
  }
};

TEST_F(GameStartTest, TheConstructorSetsTheGlobalAndTheDestructorClearsIt) {
  MakeGame();
  EXPECT_EQ(gGame, game_);
  EXPECT_STREQ(game_->Name(), "Game");
  for (const char* name : kGameStateNames) EXPECT_EQ(game_->FindState(name), nullptr) << name;
  document_->EndApp();
  delete document_;
  // TearDown deletes a document, so it is given a new one. The World survives the change because
  // BorrowingDocument lets go of it before its base is destroyed.
  document_ = new BorrowingDocument(world_);
  game_ = nullptr;
  EXPECT_EQ(gGame, nullptr);
}

struct MenuScreen : ScreenState {};
struct Walking : WalkingStateBase {};

TEST_F(GameStartTest, StatesWithAClassAreRegisteredInTableOrderAndWalkingIsKeptTyped) {
  static int made = 0;
  // Slot 3 of the name table is "Menu", as the lookup below shows. The counter is static because a
  // lambda that captures nothing is needed to pass as a plain function.
  SetStateFactory(3, [] () -> GameState* { ++made; return new MenuScreen; });
  SetWalkingStateFactory([] () -> WalkingStateBase* { return new Walking; });
  MakeGame();
  // The constructor has already used the factories. Left set, they would put real states into the
  // games of later tests.
  SetStateFactory(3, nullptr);
  SetWalkingStateFactory(nullptr);
  EXPECT_EQ(made, 1);
  ASSERT_NE(game_->FindState("Menu"), nullptr);
  EXPECT_EQ(game_->FindState("Walking"), game_->WalkingState());
  EXPECT_EQ(game_->FindState("Combat"), nullptr);
}

TEST_F(GameStartTest, WithoutSavesStartLoadsTheFirstLevelAndAsksForMenu) {
  // Three levels in two regions: the first level of the first region is the one to be loaded.
  MapLevel* first = Region(0x40, "Meadows", {{0x41, 12, 12}, {0x42, 6, 6}});
  Region(0x50, "Hills", {{0x51, 12, 12}});
  MakeGame();
  AddState("Menu");
  Start();
  EXPECT_EQ(game_->LoadedLevel(), first);
  EXPECT_EQ(world_->CurrentLevelUid(), 0x41u);
  EXPECT_EQ(world_->CurrentLevel(), first);
  EXPECT_NE(first->cells, nullptr);
  ASSERT_NE(game_->CurrentState(), nullptr);
  EXPECT_STREQ(game_->CurrentState()->Name(), "Menu");
  EXPECT_EQ(log_, CallLog({"Menu.Enter 0"}));
  EXPECT_EQ(game_->TransitionModeNow(), kFadeInFromBlack);
  EXPECT_EQ(BlackLevel(), 32);
  EXPECT_EQ(WhiteLevel(), 0);
  EXPECT_EQ(game_->WhiteFader()->Color(), 0xFFFF);
  EXPECT_EQ(game_->Interval(kLogicTimer), 12u);
  EXPECT_EQ(game_->Interval(kFrameTimer), 10u);
  EXPECT_FALSE(game_->PlayTimeRunning());
  EXPECT_EQ(game_->ActionPlayer(), nullptr);
  EXPECT_STREQ(game_->LastRegionName(), "Meadows");
  EXPECT_EQ(gMapBlocks, &game_->Blocks().Objects());
  EXPECT_EQ(world_->GetActionQueue(), &game_->Queue());
  // Background, ground, objects, the black fader, the HUD's bar and form
  // and the white fader, in depth order.
  const ZList<Drawable>& drawables = game_->GetView()->Drawables();
  // Asserted, so that the indexed lookups below cannot run past the end of the list.
  ASSERT_EQ(drawables.Count(), 7);
  EXPECT_EQ(drawables.At(1), game_->GroundLayer());
  EXPECT_EQ(drawables.At(2), game_->ObjectLayer());
  EXPECT_EQ(drawables.At(3), game_->BlackFader());
  EXPECT_EQ(drawables.At(4), game_->Hud().BarLayer());
  EXPECT_EQ(drawables.At(5), game_->Hud().FormLayer());
  EXPECT_EQ(drawables.At(6), game_->WhiteFader());
  // "Menu" builds no blocks.
  EXPECT_EQ(game_->Blocks().GroundCount(), 0);
}

TEST_F(GameStartTest, AMenuNotRegisteredYetLeavesNoStateCurrent) {
  OneLevel(0x41, 6);
  Start();
  EXPECT_EQ(game_->CurrentState(), nullptr);
  EXPECT_NE(game_->LoadedLevel(), nullptr);
}

TEST_F(GameStartTest, AStoryWithoutALevelIsFatal) {
  AddRegion("Empty", 0x40);
  MakeGame();
  // Calls the game's own Start rather than the fixture's, so started_ stays false and TearDown
  // does not exit a game that never got going.
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(game_->Start(0)));
  EXPECT_EQ(halt_.line1, "Failed to open file:\nStory\\story.rpg\nexiting application.");
}

TEST_F(GameStartTest, EveryStateIsBoundWhenItEnters) {
  OneLevel(0x41, 6);
  MakeGame();
  MenuScreen* menu = new MenuScreen;
  game_->AddState("Menu", menu);
  Walking* walking = new Walking;
  game_->AddState("Walking", walking);
  Start();
  EXPECT_EQ(menu->bound.game, game_);
  EXPECT_EQ(menu->bound.world, world_);
  EXPECT_EQ(menu->bound.hero, HeroOf());
  // Registering binds nothing: "Menu" was entered by Start, while "Walking" is still unbound until
  // the switch below.
  EXPECT_EQ(walking->bound.game, nullptr);
  game_->SwitchState("Walking", 0);
  EXPECT_EQ(walking->bound.hero, HeroOf());
}

struct CountingPlayer : GameActionPlayer {
  // The counts are static because Exit deletes the player, and they are read after that.
  static inline int cleared = 0, deleted = 0;
  ~CountingPlayer() override { ++deleted; }
  void Clear() override { ++cleared; }
};

TEST_F(GameStartTest, ExitClearsAndDeletesARegisteredActionPlayer) {
  OneLevel(0x41, 6);
  SetActionPlayerFactory([]() -> GameActionPlayer* { return new CountingPlayer; });
  Start();
  SetActionPlayerFactory(nullptr);
  ASSERT_NE(game_->ActionPlayer(), nullptr);
  game_->Exit();
  started_ = false;
  EXPECT_EQ(CountingPlayer::cleared, 1);
  EXPECT_EQ(CountingPlayer::deleted, 1);
  EXPECT_EQ(game_->ActionPlayer(), nullptr);
  EXPECT_EQ(game_->LoadedLevel(), nullptr);
}

TEST_F(GameStartTest, ExitAndDeletionLeaveTheHeapAsBefore) {
  OneLevel(0x41, 9);
  RunGame();  // the caches' own tables grow once
  // Taken after a full first run, with the region made outside both runs, so whatever lasts from
  // the first is in both figures and only a loss in the second can make them differ.
  const uint32_t before = HeapAllocated();
  RunGame();
  EXPECT_EQ(HeapAllocated(), before);
  EXPECT_EQ(HeapVerify(), 0);
}

}  // namespace
