/*
 * Builds the game up, starts it, shuts it down and takes its raw input. The constructor only
 * publishes gGame and makes the states; Start then binds the world, builds the view and either
 * restores a saved game or loads the first level. Exit undoes the running part, while the
 * destructor drops the global pointers and whatever is still held. World, layers and action player
 * are null before Start, so the teardown tests them.
 */
#include "game/game.h"

#include "engine/critical_error.h"
#include "engine/document.h"
#include "engine/heap.h"
#include "engine/input_map.h"
#include "engine/string_util.h"
#include "game/game_action_player.h"
#include "game/game_states.h"
#include "game/screen_state.h"
#include "game/walk_hud.h"
#include "game/world.h"
#include "gfx/background.h"
#include "gfx/layer.h"
#include "gfx/screen_tint.h"
#include "gfx/view.h"
#include "playfield/creature_spawn.h"
#include "playfield/hero.h"
#include "game/item.h"
#include "playfield/map_region.h"

Game* gGame = nullptr;

namespace {

constexpr int32_t kAllItemsMoney = 1000;
constexpr int32_t kFirstNonItemCategory = 7;
constexpr int32_t kSkipMinX = 120;
constexpr int32_t kSkipMinY = 300;

// The first level of the first map of the first region, or null.
MapLevel* FirstLevel(World* world) {
  // Looks only at the first region and its first map: if that map has no levels the result is
  // null, even when later maps have some.
  if (world->Regions().Count() == 0) return nullptr;
  const PtrArray<Map>& maps = world->Regions().At(0)->maps;
  if (maps.Count() == 0 || maps.At(0)->levels.Count() == 0) return nullptr;
  return maps.At(0)->levels.At(0);
}

}  // namespace

Game::Game(VTPALMSURFACE* surface) : Application(surface, "Game") {
  // Set before the states are made, so that their constructors can already reach the game, though
  // not yet a world or a view.
  gGame = this;
  RegisterStates();
  SetCreatureRemovedHook(ForgetRemovedPerson);
}

Game::~Game() {
  // The layers exist only after BuildView, so a game that was never started skips this.
  if (groundLayer_ != nullptr) ClearMapBlocks();
  // The block table and the queue are members of this object, so outside pointers to them must go
  // with it. Each is cleared only if it still points here, which leaves another owner's setting
  // alone.
  if (gMapBlocks == &blocks_.Objects()) gMapBlocks = nullptr;
  if (world_ != nullptr && world_->GetActionQueue() == &queue_) world_->SetActionQueue(nullptr);
  delete actionPlayer_;
  MemFree(regionName_);
  if (gGame == this) {
    gGame = nullptr;
    SetCreatureRemovedHook(nullptr);
  }
}

void Game::RegisterStates() {
  if (WalkingStateFactory make = GetWalkingStateFactory()) {
    walking_ = make();
    AddState(kGameStateNames[0], walking_);
  }
  if (TalkingStateFactory make = GetTalkingStateFactory()) {
    talking_ = make();
    AddState(kGameStateNames[kTalkingStateIndex], talking_);
  }
  for (int i = 1; i < kGameStateCount; ++i) {
    // The talking state may have been added above by its own factory; this keeps it from being
    // added twice. Without that factory the general one is asked for it here.
    if (i == kTalkingStateIndex && talking_ != nullptr) continue;
    if (StateFactory make = GetStateFactory(i)) AddState(kGameStateNames[i], make());
  }
}

Hero* Game::GetHero() const { return world_ != nullptr ? world_->GetHero() : nullptr; }

// ---- Start ----------------------------------------------------------------

void Game::Start(intptr_t) {
  data_ = GetDocument();
  world_ = data_ != nullptr ? data_->GetWorld() : nullptr;
  if (world_ == nullptr) FailedToOpenFile("Story\\story.rpg");
  // The world needs the queue before any level is loaded or unloaded, because unloading forgets
  // queued actions through it.
  world_->SetActionQueue(&queue_);
  world_->SetPlayTime(0);
  StartLevel();
  ClearMapBlocks();
  BuildView();
  playTimeRunning_ = false;
  SetInterval(kLogicTimer, kLogicMs);
  SetInterval(kFrameTimer, kFrameMs);
  LoadSettings();
  if (LoadHeroStart() == 1) GiveAllItems();
  StartTransition(kFadeInFromBlack, 0, 0, 0);
  InitSaveDirectory();
  // A restored game brings its own level and position; otherwise the level chosen by StartLevel is
  // loaded and the blocks around the hero are built ahead.
  if (RestoreSavedGame()) {
    EnterRestoredLevel();
  } else {
    LoadLevel();
    ResetMapBlocks(1);
  }
  SwitchState("Menu", 0);
  phase_ = 0;
  frameCount_ = 0;
  if (ActionPlayerFactory make = GetActionPlayerFactory()) actionPlayer_ = make();
  WalkHud::Create(this);
}

// A story without a level (or no story at all) cannot be played.
void Game::StartLevel() {
  MapLevel* first = FirstLevel(world_);
  if (first == nullptr) FailedToOpenFile("Story\\story.rpg");
  world_->SetCurrentLevel(first->Uid());
}

void Game::BuildView() {
  gMapBlocks = &blocks_.Objects();
  view_ = CreateView();
  Background* background = new Background;
  background->SetColor(0);
  view_->AddDrawable(background, 0);
  groundLayer_ = new Layer;
  view_->AddDrawable(groundLayer_, kGroundZ);
  objectLayer_ = new Layer;
  view_->AddDrawable(objectLayer_, kObjectZ);
  blackFader_ = new ScreenTint;
  view_->AddDrawable(blackFader_, kBlackZ);
  blackFader_->SetColor(0);
  // Black starts opaque and white starts clear, because StartTransition does not touch the faders:
  // the fade-in that Start requests has to find the screen already black.
  blackFader_->SetLevel(ScreenTint::kMaxLevel);
  whiteFader_ = new ScreenTint;
  view_->AddDrawable(whiteFader_, kWhiteZ);
  whiteFader_->SetColor(0xFFFF);
  whiteFader_->SetLevel(0);
}

// The start file's "All": money and every item of every real category.
void Game::GiveAllItems() {
  Hero* hero = GetHero();
  hero->nMoney = kAllItemsMoney;
  for (int g = 0; g < world_->ItemGroups().Count(); ++g) {
    const ItemGroup* group = world_->ItemGroups().At(g);
    if (group->category >= kFirstNonItemCategory) continue;
    for (int i = 0; i < group->items.Count(); ++i) hero->AddItem(group->items.At(i)->Uid());
  }
}

void Game::EnterRestoredLevel() {
  Hero* hero = GetHero();
  const MapLevel* level = world_->GetLevel(hero->level != nullptr ? hero->level->Uid() : 0);
  MemFree(regionName_);
  // An own copy, replaced after freeing the old one. It is set before the hero is moved because a
  // level load compares its region with this name before it autosaves.
  regionName_ = level != nullptr ? DupString(level->map->region->name) : nullptr;
  // Without a level the UID passed is 0.
  GoToLevel(level != nullptr ? level->Uid() : 0, hero->PosX, hero->PosY, hero->DrawDir);
  hero->DetachSprite();
  hero->AttachSprite(objectLayer_, hero->level);
}

// ---- Exit -----------------------------------------------------------------

void Game::Exit() {
  if (hudForm_ != nullptr) WalkHud::Release(this);
  if (hudLayer_ != nullptr) {
    delete hudLayer_;
    hudLayer_ = nullptr;
  }
  if (Hero* hero = GetHero()) hero->DetachSprite();
  if (actionPlayer_ != nullptr) {
    actionPlayer_->Clear();
    delete actionPlayer_;
    // Nulled because the destructor deletes this pointer as well.
    actionPlayer_ = nullptr;
  }
  UnloadLevel();
  ClearMapBlocks();
}

// ---- input ----------------------------------------------------------------

int32_t Game::OnPen(int32_t kind, int32_t x, int32_t y) {
  // Both bounds are exclusive: a release at (121, 301) skips, one at (120, 301) does not. Only the
  // flag is raised here; script steps look at it when they run.
  if (cutscene_ && kind == kPenUp && x > kSkipMinX && y > kSkipMinY) skipping_ = true;
  return 1;
}

int32_t Game::OnKey(int32_t, int32_t, int32_t) { return 1; }
