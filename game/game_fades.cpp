// The Game's ticks: the low-memory flush, the fades between states, the
// object animation, the play-time clock, cut-scene skipping and the
// release of map sprites behind full-screen states.
#include "engine/game_state.h"
#include "game/game.h"
#include "game/memory_band.h"
#include "game/world.h"
#include "gfx/render_frame.h"
#include "gfx/resource_caches.h"
#include "gfx/screen_tint.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "playfield/npc.h"

namespace {

constexpr int32_t kFlushTicks = 100;
constexpr uint32_t kAnimateEvery = 10;
constexpr int32_t kAnimationPhases = 4;
constexpr int32_t kWhiteStep = 2;

}  // namespace

void Game::StartTransition(int32_t mode, intptr_t a, intptr_t b, intptr_t c) {
  transition_ = mode;
  transitionA_ = a;
  transitionB_ = b;
  transitionC_ = c;
}

void Game::Tick() {
  ++lowMemoryTicks_;
  if ((lowMemoryTicks_ > kFlushTicks || lowMemoryTicks_ < 0) &&
      CurrentBand(world_->Settings().graphicsQuality).flushCaches) {
    lowMemoryTicks_ = 0;
    PurgeGfxCaches();
  }
  if (skipping_) {
    blackFader_->SetLevel(ScreenTint::kMaxLevel);
    whiteFader_->SetLevel(0);
  }
  SetInterval(kLogicTimer, skipping_ ? 1 : kLogicMs);
  SetInterval(kFrameTimer, skipping_ ? 1 : kFrameMs);
}

void Game::FrameTick() {
  if (++frameCount_ % kAnimateEvery == 0) {
    phase_ = (phase_ + 1) % kAnimationPhases;
    AnimateMapObjects();
  }
  StepFade();
  if (playTimeRunning_) world_->SetPlayTime(world_->PlayTime() + Interval(kFrameTimer));
}

void Game::StepFade() {
  switch (transition_) {
    case kFadeInFromBlack: return StepFadeIn();
    case kFadeOutToBlack: return StepFadeOut(blackFader_, 1);
    case kFadeOutToWhite: return StepFadeOut(whiteFader_, kWhiteStep);
    default: return;
  }
}

void Game::StepFadeIn() {
  if (!skipping_ && blackFader_->AdjustLevel(-1) != 0) return;
  transition_ = kTransitionNone;
  Report(kPhaseFadedIn);
}

// The state hears every frame of a fade out; at its end one whole frame
// shows the covered screen before the state moves on.
void Game::StepFadeOut(ScreenTint* fader, int32_t step) {
  Report(kPhaseFadingOut);
  if (!skipping_ && fader->AdjustLevel(step) != 0) return;
  transition_ = kTransitionNone;
  RenderWholeFrame();
  Report(kPhaseFadedOut);
}

void Game::Report(int32_t phase) {
  if (GameState* state = CurrentState()) state->OnTransition(phase, transitionA_, transitionB_, transitionC_);
}

// ---- cut-scenes -----------------------------------------------------------

void Game::SetCutsceneMode(int mode) {
  const bool was = cutscene_;
  cutscene_ = mode != 0;
  if (was && !cutscene_) {
    world_->Autosave();
    if (skipping_) EndSkip();
  }
  hud_.SelectPage(world_, cutscene_);
}

// The skipped cut-scene left the map without sprites behind black: the
// blocks and every figure of the level come back.
void Game::EndSkip() {
  const int32_t quality = world_->Settings().graphicsQuality;
  if (CurrentBand(quality).purgeEachRestore) {
    ClearMapBlocks();
    world_->Tiles().Clear();
  }
  blackFader_->SetLevel(0);
  skipping_ = false;
  ResetMapBlocks(0);
  ReattachHero();
  AttachLevelPeople(world_->CurrentLevel(), true);
  if (CurrentBand(quality).releaseSprites) PurgeGfxCaches();
}

void Game::ReattachHero() {
  Hero* hero = GetHero();
  hero->DetachSprite();
  hero->AttachSprite(objectLayer_, world_->CurrentLevel());
}

// People first, then monsters; purgeEach purges after each person when
// memory is short (monsters never purge).
void Game::AttachLevelPeople(MapLevel* level, bool purgeEach) {
  if (level == nullptr) return;
  const int32_t quality = world_->Settings().graphicsQuality;
  for (int i = 0; i < level->people.Count(); ++i) {
    level->people.At(i)->AttachSprite(objectLayer_, level);
    if (purgeEach && CurrentBand(quality).purgeEachSprite) PurgeGfxCaches();
  }
  for (int i = 0; i < level->monsters.Count(); ++i) level->monsters.At(i)->AttachSprite(objectLayer_, level);
}

void Game::DetachLevelPeople(MapLevel* level) {
  if (level == nullptr) return;
  for (int i = 0; i < level->people.Count(); ++i) level->people.At(i)->DetachSprite();
  for (int i = 0; i < level->monsters.Count(); ++i) level->monsters.At(i)->DetachSprite();
}

// ---- sprites behind full-screen states --------------------------------------

void Game::ReleaseNpcSprites() {
  if (!CurrentBand(world_->Settings().graphicsQuality).releaseSprites) {
    spritesReleased_ = false;
    return;
  }
  world_->Tiles().Clear();
  spritesReleased_ = true;
  DetachLevelPeople(world_->CurrentLevel());
  GetHero()->DetachSprite();
  PurgeGfxCaches();
}

void Game::RestoreNpcSprites() {
  if (!spritesReleased_) return;
  const int32_t quality = world_->Settings().graphicsQuality;
  MapLevel* level = world_->CurrentLevel();
  auto attach = [&](Creature* creature) {
    creature->AttachSprite(objectLayer_, level);
    if (CurrentBand(quality).purgeEachRestore) PurgeGfxCaches();
  };
  if (level != nullptr) {
    for (int i = 0; i < level->people.Count(); ++i) attach(level->people.At(i));
    for (int i = 0; i < level->monsters.Count(); ++i) attach(level->monsters.At(i));
  }
  GetHero()->AttachSprite(objectLayer_, level);
  spritesReleased_ = false;
  if (CurrentBand(quality).purgeAfterRestore) PurgeGfxCaches();
}

// ---- travel ---------------------------------------------------------------

void Game::GoToLevel(uint32_t levelUid, int32_t x, int32_t y, int32_t facing) {
  if (world_->GetLevel(levelUid) == nullptr) return;  // an exit or save naming no level
  UnloadLevel();
  world_->PlaceHero(levelUid, x, y, facing);
  LoadLevel();
  ResetMapBlocks(1);
  Hero* hero = GetHero();
  hero->TurnToward(hero->DrawDir);
}
