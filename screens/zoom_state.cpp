/*
 * Shows the whole level as one shrunken picture with a blinking marker at the hero's place. Tick
 * runs the step that phase_ selects: a thought bubble fades in, the overview is built within one
 * tick, the bubble fades out, and the marker blinks until a key or the pen leads back to
 * "Walking". Building borrows the game's own map layers, so the hero, the map blocks and the
 * graphics quality are put aside and brought back around it. Leave frees the pictures and makes
 * the map visible again.
 */
#include "screens/zoom_state.h"

#include <cstring>
#include <initializer_list>

#include "engine/input_map.h"
#include "engine/launcher.h"
#include "game/game.h"
#include "game/game_states.h"
#include "game/world.h"
#include "gfx/bitmap.h"
#include "gfx/font.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/sprite_ref_list.h"
#include "gfx/text_layout.h"
#include "gfx/view.h"
#include "gfx/vt_palm_surface.h"
#include "playfield/ground_block.h"
#include "playfield/hero.h"
#include "playfield/map_blocks.h"
#include "playfield/map_level.h"
#include "playfield/upper_sprites.h"
#include "screens/screen_layers.h"
#include "screens/zoom_rules.h"

using namespace SpriteFlags;

namespace {

constexpr int kZoomStateIndex = 1;
constexpr uint32_t kCentred = GRAB_HCENTER | GRAB_VCENTER | ALPHA_LAYER;
constexpr const char* kBubbleFile = "talk/thoughtbg.spr";
constexpr const char* kThought = "Lemme check the map..";
constexpr int32_t kBubbleAt = 120;
constexpr int32_t kOverviewZ = 10000, kMarkerZ = 10010, kBubbleZ = 10020, kTextZ = 10030;
constexpr int32_t kMarkerHalf = 16;
constexpr int32_t kBlockPixels = MapBlocks::kBlockPixels;
constexpr int32_t kBlockCells = 3;
constexpr int32_t kCellPixels = 32;

GameState* MakeZoomState() { return new ZoomState; }

// The bitmap's rows are taken as packed, so the pitch equals the width.
PixelPlane PlaneOf(const Sprite* sprite) {
  const Bitmap* b = sprite->GetBitmap();
  return {b->pixels, b->width, b->height, b->width};
}

int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }

// Hidden and shown again: the overview covers the map meanwhile.
void ShowMap(Game* game, uint32_t visible) {
  for (Layer* layer : {game->GroundLayer(), game->ObjectLayer()}) {
    layer->Invalidate();
    layer->visible = visible;
  }
}

}  // namespace

const OverviewBuilders& MapOverviewBuilders() {
  static const OverviewBuilders builders = {BuildGroundBlock, BuildUpperSprites, BuildAnimObjectSprites};
  return builders;
}

// The order is the meaning of phase_: the steps set it to 1, 2 and 3 as indexes into this table,
// so moving an entry changes what those numbers run.
const ZoomState::Step ZoomState::kSteps[] = {
    &ZoomState::FadeInThought, &ZoomState::Build, &ZoomState::FadeOutThought, &ZoomState::Blink,
};

ZoomState::~ZoomState() { Free(); }

void ZoomState::Enter(intptr_t arg) {
  // Drops whatever an earlier visit left, so entering twice without a Leave does not leak the
  // layer or the font.
  Free();
  ScreenState::Enter(arg);
  blink_ = 0;
  phase_ = 0;
  const Layer* ground = bound.game->GroundLayer();
  layer_ = new Layer;
  layer_->flags &= ~uint32_t(kDrawableFollowsViewOrigin);
  bound.game->GetView()->AddDrawable(layer_, kLayerZ);
  // The layer no longer follows the view, so it takes over the ground's origin once. Adding that
  // origin to a position then gives a fixed place on the screen: origin + 120 is 120 pixels from
  // the edge.
  layer_->SetOrigin(ground->originX, ground->originY);
  bubble_ = layer_->AddSpriteFromFile(kBubbleFile, ground->originX + kBubbleAt, ground->originY + kBubbleAt,
                                      kBubbleZ, 0, kCentred, 0);
  bubble_->SetAlpha(0);
  font_ = new Font;
  font_->Load("font1");
  // The bubble must exist by now: the text wraps at 80 percent of its width, 160 pixels for a
  // bubble of 200, and is centred on its position.
  text_ = font_->CreateTextSprite(kThought, bubble_->w * 8 / 10, 0, 0, kOutlineNone, kTextAlignLeft, -1, 0);
  layer_->AddSprite(text_, bubble_->x, bubble_->y, kTextZ, 0, kCentred, 0);
  text_->SetAlpha(0);
}

void ZoomState::Tick() {
  if (layer_ != nullptr) (this->*kSteps[phase_])();
}

void ZoomState::FadeInThought() {
  // Text and bubble both start at 0 and rise by one a tick, so they reach kBubbleAlpha together
  // and the bubble alone decides when the phase ends.
  text_->AddAlpha(1);
  if (bubble_->alpha < kBubbleAlpha) bubble_->AddAlpha(1);
  if (bubble_->alpha >= kBubbleAlpha) phase_ = 1;
}

// The whole overview within this one tick, so both timers restart after it.
void ZoomState::Build() {
  // Set before the early returns below: without a level, a hero or a usable size the thought still
  // fades out and the player can still go back, just with no overview.
  phase_ = 2;
  Game* game = bound.game;
  const MapLevel* level = game->LoadedLevel();
  if (level == nullptr || level->cells == nullptr || bound.hero == nullptr) return;
  const VTPALMSURFACE* surface = game->Surface();
  const OverviewFit fit = FitOverview(surface->Width(), surface->Height(), level->width * kCellPixels,
                                      level->height * kCellPixels);
  if (fit.width < 1 || fit.height < 1) return;
  scale_ = fit.scale;
  scratch_ = new Sprite;
  scratch_->CreateBitmap(surface->Width(), surface->Height(), false);
  overview_ = new Sprite;
  overview_->CreateBitmap(fit.width, fit.height, false);
  memset(overview_->GetBitmap()->pixels, 0, size_t(fit.width) * size_t(fit.height) * 2);
  // A reference to the live setting, so the old value is saved here and must be written back
  // before this method ends.
  int32_t& quality = bound.world->Settings().graphicsQuality;
  const int32_t savedQuality = quality;
  quality = 0;
  // DrawBlock needs the map layers without the regular blocks, and the hero is detached so that
  // his picture is not drawn into the overview; the marker shows him instead.
  game->ClearMapBlocks();
  bound.hero->DetachSprite();
  DrawBlocks(level, fit);
  CleanStrayPixels(PlaneOf(overview_));
  delete scratch_;
  scratch_ = nullptr;
  // The marker is a clone of the hero's sprite, so he is attached again before PlaceMarker runs.
  bound.hero->AttachSprite(game->ObjectLayer(), bound.hero->level);
  PlaceMarker(fit.scale);
  quality = savedQuality;
  game->ClearMapBlocks();
  game->RestartTimers(ClockMs());
  ShowOverview();
}

void ZoomState::DrawBlocks(const MapLevel* level, const OverviewFit& fit) {
  // Rounded up so that a partial block at the edge is drawn too: 100 cells make 102 / 3 = 34
  // columns. SampleBlock drops what falls outside the overview.
  const int32_t columns = (level->width + kBlockCells - 1) / kBlockCells;
  const int32_t rows = (level->height + kBlockCells - 1) / kBlockCells;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) DrawBlock(level, c, r, fit.scale);
  }
}

// The block alone in the map's layers, drawn with its corner at the
// scratch's (0, 0): only the rows and columns the samples read.
void ZoomState::DrawBlock(const MapLevel* level, int32_t column, int32_t row, int32_t scale) {
  Game* game = bound.game;
  Layer* ground = game->GroundLayer();
  Layer* objects = game->ObjectLayer();
  const int32_t cx = column * kBlockCells, cy = row * kBlockCells;
  const int32_t bx = column * kBlockPixels, by = row * kBlockPixels;
  Sprite* block = builders_.ground(bound.world, level, cx, cy);
  if (block != nullptr) ground->AddSprite(block, bx, by, 0, 0, 0, 0);
  SpriteRefList* upper = builders_.upper(bound.world, level, objects, cx, cy);
  SpriteRefList* animated = builders_.animated(bound.world, level, objects, cx, cy, game->AnimationPhase());
  const PixelPlane scratch = PlaneOf(scratch_);
  // A sample also reads the pixel scale / 2 to its right, which can lie past the block's 96
  // pixels; the extra scale columns cover it. Rows have no such partner.
  const int32_t w = Min(scratch.width, kBlockPixels + scale), h = Min(scratch.height, kBlockPixels);
  // The scratch is reused from block to block, so the old picture is cleared where the map layers
  // may draw nothing.
  for (int32_t y = 0; y < h; ++y) memset(scratch.pixels + y * scratch.pitch, 0, size_t(w) * 2);
  ground->RenderInto(scratch_, 0, 0, w, h, bx, by);
  objects->RenderInto(scratch_, 0, 0, w, h, bx, by);
  SampleBlock(scratch, PlaneOf(overview_), bx, by, scale);
  // These sprites must go before the next block is drawn, or they would pile up in the map's
  // layers and show in its picture where they overlap it. A builder's null result has nothing to
  // remove.
  if (block != nullptr) ground->DeleteSprite(block);
  if (upper != nullptr) objects->DeleteSpriteList(upper);
  if (animated != nullptr) objects->DeleteSpriteList(animated);
}

void ZoomState::PlaceMarker(int32_t scale) {
  const Sprite* hero = bound.hero->sprite;
  if (hero == nullptr) return;
  const VTPALMSURFACE* surface = bound.game->Surface();
  // With the origin at 0, a screen of 320, an overview of 290, scale 11 and PosX 1100 this is 15 +
  // 100 - 16 = 99. The first part must match the place ShowOverview gives the overview.
  const int32_t x = layer_->originX + (surface->Width() - overview_->w) / 2 + bound.hero->PosX / scale - kMarkerHalf;
  const int32_t y = layer_->originY + (surface->Height() - overview_->h) / 2 + bound.hero->PosY / scale - kMarkerHalf;
  marker_ = layer_->AddSpriteClone(hero, x, y, kMarkerZ, 0, ALPHA_LAYER, 0);
  marker_->SetAlpha(0);
}

void ZoomState::ShowOverview() {
  const VTPALMSURFACE* surface = bound.game->Surface();
  // From here on the layer owns the overview, which Free recognises by its layer pointer.
  layer_->AddSprite(overview_, layer_->originX + (surface->Width() - overview_->w) / 2,
                    layer_->originY + (surface->Height() - overview_->h) / 2, kOverviewZ, 0, 0, 0);
  ShowMap(bound.game, 0);
}

void ZoomState::FadeOutThought() {
  text_->AddAlpha(-1);
  // Text and bubble sink from the same alpha, so the bubble's reaching 0 means both are gone.
  if (bubble_->AddAlpha(-1) == 0) phase_ = 3;
}

void ZoomState::Blink() {
  if (marker_ != nullptr) marker_->SetAlpha(MarkerAlpha(blink_));
  ++blink_;
}

void ZoomState::OnKey(int32_t pressed, int32_t, int32_t) {
  if (pressed == 1) Back();
}

void ZoomState::OnPen(int32_t kind, int32_t, int32_t) {
  if (kind == kPenUp) Back();
}

void ZoomState::Back() {
  // Input counts only once the thought has faded out; earlier keys and pen strokes are ignored,
  // not remembered.
  if (phase_ != 3 || layer_ == nullptr) return;
  PlayClick();
  bound.game->SwitchState("Walking", 0);
}

void ZoomState::Leave(const char*) {
  // Without a layer there is nothing to undo, so a second Leave in a row does nothing.
  if (layer_ == nullptr) return;
  Free();
  Game* game = bound.game;
  game->streamingPaused = false;
  ShowMap(game, 1);
  Hero* hero = bound.hero;
  if (hero == nullptr) return;
  // No state is current while one leaves, so the blocks around the hero
  // are built whole by the next camera update, before the next frame draws.
  game->RequestMapRefresh();
  game->GroundLayer()->Invalidate();
  game->ObjectLayer()->Invalidate();
  if (hero->level == nullptr) return;
  hero->AttachSprite(game->ObjectLayer(), hero->level);
  hero->sprite->Invalidate();
}

void ZoomState::Free() {
  // An overview that never reached the layer still belongs to the state. This has to be tested
  // before the layer is deleted, since an overview in the layer goes with it and the pointer would
  // dangle.
  if (overview_ != nullptr && overview_->layer == nullptr) delete overview_;
  delete scratch_;
  // The marker, bubble and text were added to the layer, so they are only forgotten here and not
  // deleted a second time.
  scratch_ = overview_ = marker_ = bubble_ = text_ = nullptr;
  DeleteAndForget(&layer_);
  delete font_;
  font_ = nullptr;
}

void RegisterZoomState() { SetStateFactory(kZoomStateIndex, MakeZoomState); }
