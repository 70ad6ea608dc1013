// Lightning: a LIGHTNING cue's strikes. Two bolt sprites (from the Sprite1
// and Sprite2 files) hang at the strike's position and a flash sprite the
// size of the reference layer, filled with the colour and drawn lightening
// (ALPHA_LAYER | BLT_LIGHTEN), lies over the layer's picture below them.
// Each strike is four phases: a bolt shows at a random offset within MAXDX
// with the flash, all goes dark, another bolt flashes, dark again; short
// pauses between them, a random pause of up to maxpause after each strike.
// Owned by its cue; it owns the three sprites on the reference layer until
// Release deletes them. Positions are layer pixels; divisors (MAXDX,
// maxpause) go through Modulo (0 gives 0).
#pragma once

#include <cstdint>

#include "combat/effect_object.h"

class Layer;
class Sprite;

struct LightningValues {
  const char* sprite1;
  const char* sprite2;
  int32_t x, y;
  int32_t maxDx;
  uint16_t colour;  // RGB565
  int32_t repeat;   // strikes after the first
  int32_t maxPause;
};

class Lightning : public EffectObject {
 public:
  Lightning(Layer* layer, const LightningValues& v);
  ~Lightning() override;

  // One frame; the strikes left, 0 once they are over (a repeat below 0
  // strikes no more).
  int32_t Update();
  int32_t Update(const EffectStep&) override { return Update(); }
  // Deletes both bolts and the flash from the layer.
  void Release() override;
  void ForgetTarget() override {}

  const Sprite* Bolt(int i) const { return bolts_[i]; }
  const Sprite* Flash() const { return flash_; }
  int32_t Pause() const { return pause_; }

 private:
  void Strike();
  void Darken();
  Sprite* NewFlash(uint16_t colour);

  Sprite* bolts_[2];
  Sprite* flash_;  // none on a layer without area
  Layer* layer_;
  int32_t left_;  // strikes left
  int32_t maxDx_;
  int32_t x_, y_;
  int32_t pause_ = 0;
  int32_t phase_ = 0;  // 0..3
  int32_t maxPause_;
};

// The factory of the lightning kind: the cue's position, bolt files and
// colour on the reference layer.
EffectObject* MakeLightning(const EffectSetup& setup);
