/*
 * Runs a strike as a cycle of four phases driven by Update: odd phases light one bolt and the
 * flash through Strike, even ones put everything out through Darken. Both set pause_, which Update
 * counts down before it goes to the next phase. left_ drops when the cycle comes back to phase 0,
 * and at 0 Update stops touching the sprites.
 */
#include "combat/effects/lightning.h"

#include "combat/divide.h"
#include "combat/effect_params.h"
#include "engine/random.h"
#include "gfx/bitmap.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

namespace {

constexpr int32_t kBoltDepth = 100;
constexpr int32_t kFlashDepth = 99;
constexpr int32_t kBoltAlpha = 32;
constexpr int32_t kFlashAlpha = 20;
constexpr char kBolt1[] = "gfx\\light1.spr";
constexpr char kBolt2[] = "gfx\\light2.spr";

void DropSprite(Layer* layer, Sprite*& sprite) {
  Sprite* s = sprite;
  sprite = nullptr;
  layer->DeleteSprite(s);
}

}  // namespace

Lightning::Lightning(Layer* layer, const LightningValues& v)
    : layer_(layer),
      left_(Saturate32(int64_t(v.repeat) + 1)),
      maxDx_(v.maxDx),
      x_(v.x),
      y_(v.y),
      maxPause_(v.maxPause) {
  const char* files[2] = {v.sprite1 != nullptr ? v.sprite1 : kBolt1, v.sprite2 != nullptr ? v.sprite2 : kBolt2};
  for (int i = 0; i < 2; ++i) {
    bolts_[i] = layer->AddSpriteFromFile(files[i], x_, y_, kBoltDepth, 0, 0, 0);
    bolts_[i]->SetAlpha(0);
  }
  flash_ = NewFlash(v.colour);
}

Lightning::~Lightning() { Release(); }

Sprite* Lightning::NewFlash(uint16_t colour) {
  // Strike and Darken test for the null flash this leaves.
  if (layer_->w <= 0 || layer_->h <= 0) return nullptr;
  Sprite* flash = new Sprite;
  flash->CreateBitmap(layer_->w, layer_->h, false);
  const Bitmap* b = flash->GetBitmap();
  for (int32_t y = 0; y < b->height; ++y) {
    uint16_t* row = b->Row(y);
    for (int32_t x = 0; x < b->width; ++x) row[x] = colour;
  }
  flash->SetAlpha(0);
  layer_->AddSprite(flash, 0, 0, kFlashDepth, 0, SpriteFlags::ALPHA_LAYER | SpriteFlags::BLT_LIGHTEN, 0);
  return flash;
}

int32_t Lightning::Update() {
  if (left_ <= 0) return 0;
  if (pause_ > 0) {
    // A pause of 2 after Strike keeps the bolt lit for three updates: its own and the two counted
    // here.
    --pause_;
    return left_;
  }
  phase_ = (phase_ + 1) & 3;
  if (phase_ == 1 || phase_ == 3) {
    Strike();
    return left_;
  }
  if (phase_ == 0) --left_;
  Darken();
  return left_ < 0 ? 0 : left_;
}

void Lightning::Strike() {
  // The bolt is drawn afresh for each flash, so both flashes of a strike may use the same one. The
  // order of the Rand calls (bolt, offset, pause) decides what a given random sequence looks like.
  Sprite* bolt = bolts_[Rand() & 1 ? 0 : 1];
  // The offset only goes to the right: a maxDx_ of 50 gives at most 49 pixels.
  const int32_t x = Saturate32(int64_t(x_) + Modulo(Rand(), maxDx_));
  bolt->SetPos(x, y_, kBoltDepth);
  bolt->SetAlpha(kBoltAlpha);
  if (flash_ != nullptr) flash_->SetAlpha(kFlashAlpha);
  pause_ = Rand() % 3 + 1;
}

void Lightning::Darken() {
  // Both bolts are put out, so Strike needn't remember which one it lit.
  for (Sprite* bolt : bolts_) bolt->SetAlpha(0);
  if (flash_ != nullptr) flash_->SetAlpha(0);
  pause_ = Modulo(Rand(), maxPause_);
}

void Lightning::Release() {
  // With no strikes left, Update returns before it can reach the deleted bolts.
  left_ = 0;
  DropSprite(layer_, bolts_[0]);
  DropSprite(layer_, bolts_[1]);
  DropSprite(layer_, flash_);
}

EffectObject* MakeLightning(const EffectSetup& setup) {
  if (setup.layer == nullptr) return nullptr;
  const EffectParams& p = *setup.params;
  const LightningValues v{p.sprite1, p.sprite2, setup.x, setup.y, p.maxDx, setup.colour, p.repeat, p.maxPause};
  return new Lightning(setup.layer, v);
}
