// The walking state over the demo world: build/data.zip mounted as the data
// archive, its story loaded, the Game started on the village and walked by
// held keys, the action key and taps, as a player would. The screens the
// walks reach are stand-ins that record how they were entered.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/document.h"
#include "engine/file_system.h"
#include "engine/input_map.h"
#include "game/game.h"
#include "game/action_arguments.h"
#include "game/game_states.h"
#include "game/npc_record.h"
#include "game/trigger.h"
#include "game/string_pool.h"
#include "game/world.h"
#include "gfx/bitmap_cache.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/vt_palm_surface.h"
#include "playfield/collision.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "playfield/npc.h"
#include "playfield/walk_forms.h"
#include "playfield/walking_state.h"
#include "tests/data/data_archive.h"
#include "tests/game/game_fixture.h"
#include "tests/support/files_fixture.h"
#include "tests/support/stand_in_screens.h"
#include "ui/walk_box_forms.h"

namespace {

constexpr uint32_t kVillage = 0x1201, kHills = 0x1202;
constexpr uint32_t kRight = 2, kLeft = 1, kUp = 4;

class DemoWalk : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    host::LauncherOptions options = OptionsWith(datatest::ReadFileBytes(VARNOLT_BINARY_DIR "/data.zip"));
    options.arenaBytes = 48u << 20;
    options.heapRegions = {24u << 20};
    Restart(options);
    gFileSystem = new FileSystem;
    CreateResourceCaches(gFileSystem);
    gBitmapCache->SetKeepUnreferenced(true);
    gSpriteDefCache->SetKeepUnreferenced(true);
    StringPool::Create();
    world_ = new World;
    ASSERT_EQ(world_->LoadStory("Story"), 1);
    world_->LoadGfxConfig();
    surface_ = new VTPALMSURFACE(1, 320, 320);
    document_ = new BorrowingDocument(world_);
    RegisterWalkingState();
    InstallWalkForms();
    game_ = new Game(surface_);
    document_->AddApp(game_);
    gCurrentApp = game_;
    world_->PlaceHero(kVillage, 8 * 32, 6 * 32, 30);
    game_->Start(0);
    // As the new game's start file does.
    world_->GetHero()->AttachSpriteAt(game_->ObjectLayer(), 8 * 32, 6 * 32, world_->CurrentLevel());
    RegisterStandIns(game_, &screens_);
    game_->SwitchState("Menu", 0);  // as the start does
    walking_ = static_cast<WalkingState*>(game_->WalkingState());
    Settle();  // "Menu" enters "Walking" at its first tick
    ASSERT_STREQ(Current(), "Walking");
  }
  void TearDown() override {
    game_->Exit();
    delete document_;
    gCurrentApp = nullptr;
    delete surface_;
    delete world_;
    SetWalkingStateFactory(nullptr);
    SetWalkForms(nullptr);
    StringPool::Destroy();
    DestroyResourceCaches();
    delete gFileSystem;
    gFileSystem = nullptr;
  }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      game_->UpdateCamera();
      game_->Tick();
      if (GameState* state = game_->CurrentState()) state->Tick();
      game_->FrameTick();
    }
  }
  // Ticks until the fades are over and the queued actions have run.
  void Settle(int n = 400) {
    int quiet = 0;  // ticks in a row without a fade or queued actions
    for (int i = 0; i < n && quiet < 2; ++i) {
      Step();
      quiet = game_->TransitionModeNow() == kTransitionNone && game_->Queue().Empty() ? quiet + 1 : 0;
    }
  }
  // Holds the keys until a fade starts (at most n ticks).
  // The keys are held again each tick, as the launcher reports them: a
  // screen on the way (the cave mouth's story) lets them go.
  void WalkUntilFade(uint32_t keys, int n = 400) {
    for (int i = 0; i < n && game_->TransitionModeNow() == kTransitionNone; ++i) game_->SetHeldKeys(keys), Step();
    game_->SetHeldKeys(0);
  }
  void PutHero(int32_t cx, int32_t cy, int32_t facing) {
    Hero* hero = world_->GetHero();
    hero->PosX = cx * 32, hero->PosY = cy * 32, hero->DrawDir = facing;
  }
  Npc* PersonNamed(const char* name) {
    MapLevel* level = world_->CurrentLevel();
    for (int i = 0; i < level->people.Count(); ++i) {
      Npc* person = level->people.At(i);
      if (person->record != nullptr && person->record->name != nullptr && strcmp(person->record->name, name) == 0) return person;
    }
    return nullptr;
  }
  const char* Current() {
    const GameState* state = game_->CurrentState();
    return state != nullptr ? state->Name() : "none";
  }
  // The last entry of that stand-in; name "" when it was never entered.
  StandInEntry LastEnter(const std::string& state) {
    StandInEntry last;
    for (const StandInEntry& e : screens_) {
      if (e.name == state) last = e;
    }
    return last;
  }
  StandInScreen* Fight() { return static_cast<StandInScreen*>(game_->FindState("Combat")); }
  int32_t HeroCellX() { return (world_->GetHero()->PosX + 16) / 32; }
  int32_t HeroCellY() { return (world_->GetHero()->PosY + 26) / 32; }

  World* world_ = nullptr;
  VTPALMSURFACE* surface_ = nullptr;
  BorrowingDocument* document_ = nullptr;
  Game* game_ = nullptr;
  WalkingState* walking_ = nullptr;
  std::vector<StandInEntry> screens_;
};

TEST_F(DemoWalk, VillageToHillsAndBackByTheEdgeExits) {
  EXPECT_EQ(world_->CurrentLevelUid(), kVillage);
  PutHero(18, 6, 20);
  WalkUntilFade(kRight);
  EXPECT_EQ(game_->TransitionModeNow(), kFadeOutToBlack);
  Settle();
  EXPECT_EQ(world_->CurrentLevelUid(), kHills);
  EXPECT_EQ(HeroCellX(), 1) << "hills_west";
  EXPECT_EQ(HeroCellY(), 6);
  EXPECT_EQ(walking_->eventLevel, kHills);
  EXPECT_EQ(game_->Music().Name()[0], 0) << "the demo's levels play no song";
  WalkUntilFade(kLeft);
  Settle();
  EXPECT_EQ(world_->CurrentLevelUid(), kVillage);
  EXPECT_EQ(HeroCellX(), 18) << "village_east";
  EXPECT_EQ(HeroCellY(), 6);
}

TEST_F(DemoWalk, TheLeverLightsTheButtonAndOpensTheDoor) {
  MapLevel* village = world_->CurrentLevel();
  EXPECT_EQ(IsBlockedAt(3 * 32 + 16, 4 * 32 + 16, nullptr, village, 0), 1) << "the door is shut";
  PutHero(5, 6, 10);  // below the lever, facing it
  Step();
  walking_->UpdateActionButton();  // as a step of the hero does
  EXPECT_EQ(walking_->actionLit, 1);
  const int edits = village->edits.Count();
  walking_->OnKey(1, kKeySelect, 0);
  EXPECT_EQ(walking_->pendingAction, 1);
  for (int i = 0; i < 300 && walking_->pendingAction != 0; ++i) Step();
  EXPECT_EQ(walking_->pendingAction, 0) << "acted";
  Settle();
  EXPECT_GT(village->edits.Count(), edits) << "the switches are logged";
  game_->UpdateCamera();
  EXPECT_EQ(IsBlockedAt(3 * 32 + 16, 4 * 32 + 16, nullptr, village, 0), 0) << "the door is open";
  PutHero(3, 5, 10);
  game_->SetHeldKeys(kUp);
  for (int i = 0; i < 100 && world_->GetHero()->PosY > 4 * 32; ++i) Step();
  EXPECT_LE(world_->GetHero()->PosY, 4 * 32) << "the hero walks into the doorway";
}

TEST_F(DemoWalk, ATapInFrontOfMiraTalksToHer) {
  Npc* mira = PersonNamed("Mira");
  ASSERT_NE(mira, nullptr);
  Hero* hero = world_->GetHero();
  hero->PosX = mira->PosX - 30, hero->PosY = mira->PosY, hero->DrawDir = 20;
  const Layer* objects = game_->ObjectLayer();
  // In the cell in front (the pen's test reaches 32 px further) and near her.
  walking_->OnPen(kPenDown, hero->PosX + 48 - objects->originX, hero->PosY + 10 - objects->originY);
  EXPECT_STREQ(Current(), "Talking");
  EXPECT_EQ(LastEnter("Talking").arg, intptr_t(mira->record));
}

TEST_F(DemoWalk, TheHillsChestGivesTheOldKeyThroughTheItemNotice) {
  PutHero(18, 6, 20);
  WalkUntilFade(kRight);
  Settle();
  ASSERT_EQ(world_->CurrentLevelUid(), kHills);
  PutHero(17, 9, 10);  // hills_by_chest, facing the chest
  walking_->UpdateActionButton();
  ASSERT_EQ(walking_->actionLit, 1);
  walking_->OnKey(1, kKeyHotkey1, 0);
  for (int i = 0; i < 300 && walking_->pendingAction != 0; ++i) Step();
  Settle();
  const StandInEntry item = LastEnter("Item");
  ASSERT_EQ(item.name, "Item");
  EXPECT_EQ(item.noticeState, "Walking");
  EXPECT_EQ(item.noticeItem, world_->FindItemByName("Old key"));
  EXPECT_EQ(item.noticeAmount, 1);
  EXPECT_EQ(world_->GetHero()->HasItem(item.noticeItem), 1);
  EXPECT_STREQ(Current(), "Walking") << "the notice returns to its state";
}

TEST_F(DemoWalk, TheHillsSlimeStartsAFightWithItself) {
  PutHero(18, 6, 20);
  WalkUntilFade(kRight);
  Settle();
  MapLevel* hills = world_->CurrentLevel();
  ASSERT_EQ(hills->Uid(), kHills);
  ASSERT_GE(hills->monsters.Count(), 1);
  Monster* slime = hills->monsters.At(0);
  Hero* hero = world_->GetHero();
  hero->PosX = slime->PosX - 10, hero->PosY = slime->PosY;
  Step();
  EXPECT_EQ(game_->TransitionModeNow(), kFadeOutToWhite);
  EXPECT_EQ(slime->fromEncounter, 0);
  int frames = 1;  // the tick's own frame
  while (game_->TransitionModeNow() == kFadeOutToWhite && frames < 100) game_->FrameTick(), ++frames;
  EXPECT_EQ(frames, 17) << "the white fade's frame ticks";
  EXPECT_STREQ(Current(), "Combat");
  EXPECT_EQ(LastEnter("Combat").arg, intptr_t(slime));
  Fight()->EndFight();
  EXPECT_STREQ(Current(), "Walking");
  EXPECT_EQ(world_->CurrentLevel()->monsters.At(0), slime) << "a map monster stays";
}

TEST_F(DemoWalk, ARandomEncounterOnTheHillsFightsANewMonster) {
  PutHero(18, 6, 20);
  WalkUntilFade(kRight);
  Settle();
  ASSERT_EQ(world_->CurrentLevelUid(), kHills);
  PutHero(3, 12, 20);  // far from the slime
  walking_->encounterCountdown = 1;
  WalkUntilFade(kRight, 60);
  ASSERT_NE(walking_->encounterMonster, nullptr);
  Monster* monster = walking_->encounterMonster;
  EXPECT_EQ(monster->fromEncounter, 1);
  while (game_->TransitionModeNow() != kTransitionNone) game_->FrameTick();
  EXPECT_STREQ(Current(), "Combat");
  EXPECT_EQ(LastEnter("Combat").arg, intptr_t(monster));
  Fight()->EndFight();  // the fight deletes it
  EXPECT_STREQ(Current(), "Walking");
}

class DemoCave : public DemoWalk {
 protected:
  // From the village over the Hills into the cave's mouth: the trigger
  // stores the way back and travels to the cave's upper level.
  void IntoTheCave() {
    PutHero(18, 6, 20);
    WalkUntilFade(kRight);
    Settle();
    ASSERT_EQ(world_->CurrentLevelUid(), kHills);
    PutHero(16, 4, 10);
    WalkUntilFade(kUp, 100);
    Settle();
  }
  // Right from upper_entry onto upper_scene: the hermit's cut-scene; the
  // ticks until it ended (at most n).
  int PlayScene(bool skip, int n = 3000) {
    game_->SetHeldKeys(kRight);
    for (int i = 0; i < 100 && !game_->CutsceneMode(); ++i) Step();
    game_->SetHeldKeys(0);
    EXPECT_TRUE(game_->CutsceneMode());
    if (skip) game_->OnPen(kPenUp, 121, 301);
    int ticks = 0;
    while (ticks < n && (game_->CutsceneMode() || !game_->Queue().Empty())) Step(), ++ticks;
    Settle();
    return ticks;
  }
  Npc* Hermit() { return PersonNamed("Hermit"); }
};

TEST_F(DemoCave, TheCaveMouthLeadsToTheUpperLevel) {
  IntoTheCave();
  EXPECT_EQ(world_->CurrentLevelUid(), 0x1203u);
  EXPECT_EQ(HeroCellX(), 2) << "upper_entry";
  EXPECT_EQ(HeroCellY(), 9);
}

TEST_F(DemoCave, TheHermitsScenePlayedEndsWithHimAtHisSpot) {
  IntoTheCave();
  PlayScene(false);
  ASSERT_NE(Hermit(), nullptr);
  const int32_t x = Hermit()->PosX, y = Hermit()->PosY;
  EXPECT_EQ(x / 32, 9) << "hermit_end";
  EXPECT_EQ(y / 32, 2);
  EXPECT_FALSE(game_->CutsceneMode());
  EXPECT_STREQ(Current(), "Walking");
}

TEST_F(DemoCave, TheHermitsSceneSkippedByATap) {
  IntoTheCave();
  PlayScene(true);
  ASSERT_NE(Hermit(), nullptr);
  EXPECT_EQ(Hermit()->PosX / 32, 9) << "hermit_end";
  EXPECT_EQ(Hermit()->PosY / 32, 2);
  EXPECT_FALSE(game_->CutsceneMode());
  EXPECT_FALSE(game_->Skipping());
  EXPECT_STREQ(Current(), "Walking");
}

TEST_F(DemoWalk, LauncherKeysOpenMenuInventoryAndZoom) {
  const struct { int32_t key; const char* state; } cases[] = {{kKeyBack, "Menu"}, {kKeyHotkey2, "Inventory"}, {kKeyHotkey3, "Zoom"}};
  for (const auto& c : cases) {
    game_->SwitchState("Walking", 0);
    walking_->OnKey(1, c.key, 0);
    EXPECT_STREQ(Current(), c.state);
  }
  EXPECT_EQ(world_->Saves().continuePossible, 1);
}

TEST_F(DemoWalk, BackFromSleepTheDemosMessageBoxShowsAndCloses) {
  game_->SwitchState("Sleep", 0);
  Step();  // the stand-in returns with 2
  EXPECT_STREQ(Current(), "Walking");
  Step();
  ASSERT_NE(walking_->messageForm, nullptr);
  EXPECT_EQ(walking_->messageLayer->x, 160 - 100);
  EXPECT_EQ(walking_->messageLayer->y, 160 - 80);
  Step(301);
  EXPECT_EQ(walking_->messageForm, nullptr);
}

TEST_F(DemoWalk, TheWornOutQuestionIsTheDemosFormAndNoClosesIt) {
  world_->GetHero()->armorWornOut = 1;
  game_->SwitchState("Walking", 0);
  ASSERT_NE(walking_->messageForm, nullptr);
  walking_->OnKey(1, kKeyHotkey2, 0);  // the first key focuses the box
  EXPECT_NE(walking_->messageForm, nullptr);
  walking_->OnKey(1, kKeyHotkey2, 0);  // "No"
  EXPECT_EQ(walking_->messageForm, nullptr);
  EXPECT_STREQ(Current(), "Walking");
  world_->GetHero()->shieldWornOut = 1;
  game_->SwitchState("Walking", 0);
  walking_->OnKey(1, kKeyHotkey1, 0);
  walking_->OnKey(1, kKeyHotkey1, 0);  // "Yes"
  EXPECT_STREQ(Current(), "Inventory");
  EXPECT_EQ(LastEnter("Inventory").arg, 1);
}

}  // namespace
