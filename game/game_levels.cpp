// The Game's levels and camera: loading and unloading the current level,
// the camera that follows the hero, a followed person or a scripted point,
// and the map block cache it drives.
#include <cstring>

#include "engine/game_state.h"
#include "engine/heap.h"
#include "engine/string_util.h"
#include "game/game.h"
#include "game/memory_band.h"
#include "game/screen_state.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/vt_palm_surface.h"
#include "playfield/hero.h"
#include "playfield/level_tile_sheets.h"
#include "playfield/map_region.h"
#include "playfield/monster.h"
#include "playfield/npc.h"

namespace {

constexpr int32_t kCell = 32;
constexpr int32_t kEaseStep = 2;
// Pixel distances from the hero; used on both axes they give nine block updates.
constexpr int32_t kPrefetchOffsets[] = {-200, -50, 100};

bool NameHas(const char* name, const char* part) { return name != nullptr && strstr(name, part) != nullptr; }

// Levels of the underworld are walked, not run.
bool IsUnderworld(const MapLevel* level) {
  const char* kPart = "verworld";
  return NameHas(level->name, kPart) || NameHas(level->map->name, kPart) ||
         NameHas(level->map->region->name, kPart);
}

bool StateNamed(const GameState* state, const char* name) {
  return state != nullptr && state->Name() != nullptr && strcmp(state->Name(), name) == 0;
}

// Moves by at most kEaseStep and lands exactly once the rest is no larger: from 10 to 15 gives 12,
// 14, 15.
int32_t Toward(int32_t from, int32_t to) {
  const int32_t d = to - from;
  return from + (d > kEaseStep ? kEaseStep : d < -kEaseStep ? -kEaseStep : d);
}

int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

}  // namespace

// ---- LoadLevel ------------------------------------------------------------

void Game::LoadLevel() {
  MapLevel* level = world_->CurrentLevel();
  if (level == nullptr) return;
  // Loading over a loaded level releases the old one first. UnloadLevel works from loadedLevel_,
  // so it frees the right level even when the world already names the new one.
  if (levelLoaded_) UnloadLevel();
  ResetCameraForLevel();
  levelLoaded_ = true;
  loadedLevel_ = level;
  // Collecting comes before split triggers are unloaded, and marking comes after the new level's
  // triggers are loaded and its saved people respawned; keep that order.
  world_->CollectFiredTriggers();
  if (world_->Split().triggers) {
    world_->UnloadTriggers();
    world_->LoadLevelTriggers(level->Uid());
  }
  world_->ClearLiveNpcs();
  world_->RespawnSavedNpcs(level->Uid());
  world_->MarkFiredTriggers();
  level->map->region->LoadCells();
  level->CollectTriggers();
  UpdateRunFlag(level);
  PlaceLevelPeople(level);
  PrepareTileSheets(level);
  SizeLayers(level);
  NoteRegion(level);
  // While a cut-scene is being skipped, the load attaches no sprites and leaves the camera alone;
  // EndSkip resets the blocks and attaches the figures.
  if (!skipping_) UpdateCamera();
  if (CurrentBand(world_->Settings().graphicsQuality).purgeEachSprite) PurgeGfxCaches();
}

// Drops any scripted point, follow and ease left from the last level, so that with nobody to
// follow the next camera update lands on the hero at once. Setting jump_ makes that update's first
// block pass run without the quick flag.
void Game::ResetCameraForLevel() {
  overrideSet_ = false;
  overrideX_ = overrideY_ = 0;
  following_ = false;
  ease_ = 0;
  SetHeldKeys(0);
  jump_ = true;
}

void Game::UpdateRunFlag(const MapLevel* level) { GetHero()->speed = IsUnderworld(level) ? 0 : 1; }

void Game::PlaceLevelPeople(MapLevel* level) {
  for (int i = 0; i < level->people.Count(); ++i) {
    Npc* npc = level->people.At(i);
    npc->PosX = npc->homeX;
    npc->PosY = npc->homeY;
  }
  for (int i = 0; i < level->monsters.Count(); ++i) {
    Monster* monster = level->monsters.At(i);
    monster->PosX = monster->homeX;
    monster->PosY = monster->homeY;
  }
  if (!skipping_) AttachLevelPeople(level, true);
}

void Game::PrepareTileSheets(const MapLevel* level) {
  const MemoryBand band = CurrentBand(world_->Settings().graphicsQuality);
  if (band.releaseSprites) {
    world_->Tiles().Clear();
    PurgeGfxCaches();
  } else if (!skipping_) {
    CollectLevelTileSheets(world_, level);
  }
}

// Neither layer gets smaller than the surface. On a 320 by 480 surface a level of 20 by 15 cells
// gives 672 by 572, while one of 5 by 5 would give 192 by 252 and so gets 320 by 480.
void Game::SizeLayers(const MapLevel* level) {
  const int32_t w = Max(Surface()->Width(), (level->width + 1) * kCell);
  const int32_t h = Max(Surface()->Height(), level->height * kCell + 92);
  groundLayer_->SetSize(w, h);
  objectLayer_->SetSize(w, h);
}

// Travel into another region outside a cut-scene is a moment to autosave.
void Game::NoteRegion(const MapLevel* level) {
  const char* region = level->map->region->name;
  // With no remembered name, as on the first load, nothing counts as another region and no
  // autosave happens; going from a named region to a nameless one does count.
  const bool other = regionName_ != nullptr && (region == nullptr || strcmp(regionName_, region) != 0);
  if (other && !cutscene_) world_->Autosave();
  MemFree(regionName_);
  regionName_ = region != nullptr ? DupString(region) : nullptr;
}

// A second call does nothing, because the flag is cleared first. The level's figures lose their
// sprites before the region's cells and the cached blocks go.
void Game::UnloadLevel() {
  if (!levelLoaded_) return;
  levelLoaded_ = false;
  MapLevel* level = loadedLevel_;
  loadedLevel_ = nullptr;
  world_->LevelUnloaded(level->Uid());
  DetachLevelPeople(level);
  level->map->region->FreeCells();
  ClearMapBlocks();
  if (CurrentBand(world_->Settings().graphicsQuality).purgeEachRestore) PurgeGfxCaches();
}

// ---- the block cache ------------------------------------------------------

void Game::ClearMapBlocks() { blocks_.Clear(groundLayer_, objectLayer_); }

// Empties the block cache. With prefetch set and allowed by the memory band, it then refills
// around the hero: at x 1000 the columns are centred on 800, 950 and 1100. jump_ stays set
// throughout, since only UpdateCameraTarget clears it.
void Game::ResetMapBlocks(int prefetch) {
  ClearMapBlocks();
  objectLayer_->Invalidate();
  jump_ = true;
  if (prefetch == 0 || !CurrentBand(world_->Settings().graphicsQuality).prefetch) return;
  const Hero* hero = GetHero();
  for (int32_t dy : kPrefetchOffsets) {
    for (int32_t dx : kPrefetchOffsets) UpdateMapBlocks(hero->PosX + dx, hero->PosY + dy, 0, 0);
  }
}

void Game::AnimateMapObjects() { blocks_.Animate(phase_); }

// Gives 0 without touching the cache when there is no state or loaded level, or when the Menu or
// Inventory state is current; otherwise passes on the cache's own result.
int Game::UpdateMapBlocks(int32_t x, int32_t y, int quick, int force) {
  const GameState* state = CurrentState();
  if (state == nullptr || StateNamed(state, "Menu") || StateNamed(state, "Inventory")) return 0;
  const MapLevel* level = LoadedLevel();
  if (level == nullptr) return 0;
  BlockFacts facts;
  facts.screenW = Surface()->Width();
  facts.screenH = Surface()->Height();
  facts.levelW = level->width;
  facts.levelH = level->height;
  facts.paused = streamingPaused;
  facts.quick = quick != 0;
  facts.radii = CurrentBand(world_->Settings().graphicsQuality).radii;
  return blocks_.Update(PlanBlocks(x, y, facts), Site(), quick != 0, force != 0, skipping_);
}

BlockSite Game::Site() const {
  BlockSite site;
  site.world = world_;
  site.level = LoadedLevel();
  site.ground = groundLayer_;
  site.objects = objectLayer_;
  site.phase = phase_;
  return site;
}

// ---- the camera -----------------------------------------------------------

void Game::SetCameraOverride(int32_t x, int32_t y) {
  overrideX_ = x;
  overrideY_ = y;
  overrideSet_ = true;
}

void Game::ClearCameraOverride() {
  overrideSet_ = false;
  overrideX_ = overrideY_ = 0;
}

// The states in which a scripted point or a followed person leads the camera.
bool Game::StateFollowsCamera() const {
  const GameState* s = CurrentState();
  return StateNamed(s, "Walking") || StateNamed(s, "Talking") || StateNamed(s, "Item") ||
         StateNamed(s, "Story");
}

// A person counts only while walking_ is the current state, so in the other camera states only a
// scripted point can lead.
const Creature* Game::FollowedPerson() const {
  if (walking_ == nullptr || CurrentState() != walking_) return nullptr;
  return walking_->FollowedPerson();
}

// Chooses the target, moves the camera toward it and updates the blocks there. A scripted point
// lasts until the queue is empty; a followed person takes precedence over it, and otherwise the
// hero leads. Each switch between the hero and another leader starts a new ease, so the view
// glides instead of jumping.
void Game::UpdateCameraTarget() {
  if (cameraFrozen) return;
  int32_t tx = cameraX_, ty = cameraY_;
  if (overrideSet_ && queue_.Empty()) {
    ClearCameraOverride();
    ease_ = kEaseFrames;
  }
  const Creature* person = FollowedPerson();
  const Hero* hero = GetHero();
  if (StateFollowsCamera() && (overrideSet_ || person != nullptr)) {
    tx = person != nullptr ? person->PosX : overrideX_;
    ty = person != nullptr ? person->PosY : overrideY_;
    if (!following_) ease_ = kEaseFrames;
    following_ = true;
  } else {
    tx = hero->PosX;
    ty = hero->PosY;
    if (following_) ease_ = kEaseFrames;
    following_ = false;
  }
  EaseToward(tx, ty);
  UpdateMapBlocks(cameraX_, cameraY_, jump_ ? 0 : 1, 0);
  jump_ = false;
}

// At most 2 pixels per axis while easing; without an ease the camera is there.
void Game::EaseToward(int32_t tx, int32_t ty) {
  if (ease_ <= 0) {
    cameraX_ = tx;
    cameraY_ = ty;
    return;
  }
  // Easing is limited by frames as well as by step. From 100 to 105 the camera goes to 102, 104
  // and 105, and the next call finds no movement and ends the ease; if the frames run out sooner,
  // the following call goes straight to the target.
  --ease_;
  const int32_t nx = Toward(cameraX_, tx), ny = Toward(cameraY_, ty);
  if (nx == cameraX_ && ny == cameraY_) ease_ = 0;
  cameraX_ = nx;
  cameraY_ = ny;
}

void Game::UpdateCamera() {
  if (cameraFrozen || world_ == nullptr || objectLayer_ == nullptr) return;
  UpdateCameraTarget();
  const Hero* hero = GetHero();
  // On the last easing frame ease_ may reach 0 with the camera still short of the hero; the layers
  // then use the hero's own position, and cameraX_ and cameraY_ catch up on the next update.
  const bool atHero = !following_ && ease_ == 0;
  const int32_t x = atHero ? hero->PosX : cameraX_;
  const int32_t y = atHero ? hero->PosY : cameraY_;
  UpdateMapBlocks(x, y, jump_ ? 0 : 1, 0);
  PlaceLayers(x, y);
}

void Game::PlaceLayers(int32_t x, int32_t y) {
  const MapLevel* level = LoadedLevel();
  if (level == nullptr) return;
  const LayerOrigin o = LayerOriginFor(x, y, Surface()->Width(), Surface()->Height(), level->width, level->height);
  groundLayer_->SetOrigin(o.x, o.y);
  objectLayer_->SetOrigin(o.x, o.y);
}
