// LensFlair: the flares of a LENSFLAIR cue, lined up on the line from the
// centre (120, 180) through the cue's light sprite as the light moves: four
// flare sprites (depth 100, alpha 10) at 2/3 and 3/4 of the way to the
// light and at 1/4 and 3/16 beyond the centre on the far side, and a
// rainbow (depth 200, alpha 5, zoomed) at 2/3 that shrinks as the light
// goes farther out. Owned by its cue; the flares and the rainbow are its
// own on the reference layer until Release deletes them, the light is the
// cue's. Positions are layer pixels; distances 64-bit (any coordinates).
#pragma once

#include <cstdint>

#include "combat/effect_object.h"

class Layer;
class Sprite;

constexpr int kFlareCount = 4;

// Where a flare goes: centre + (light - centre) x p / q, each coordinate
// rounded toward zero (p < 0 lies beyond the centre).
EffectPoint FlarePoint(EffectPoint centre, EffectPoint light, int32_t p, int32_t q);
// The rainbow's zoom (1024 = 100 %) at a 16.16 distance from the centre:
// 3000 - 25.6 per pixel, at least 1.
int32_t RainbowZoom(int64_t distance);

class LensFlair : public EffectObject {
 public:
  LensFlair(Layer* layer, Sprite* light, const char* const files[kFlareCount], int32_t cx, int32_t cy);
  ~LensFlair() override;

  // Lines the flares up with the light; a light on the centre moves
  // nothing. Returns 1.
  int32_t Update(const EffectStep&) override;
  void Release() override;
  // The light is going: the flares stay where they are.
  void ForgetTarget() override { light_ = nullptr; }

  const Sprite* Flare(int i) const { return flares_[i]; }
  const Sprite* Rainbow() const { return rainbow_; }

 private:
  Sprite* light_;
  Sprite* flares_[kFlareCount];
  Sprite* rainbow_;
  Layer* layer_;
  EffectPoint centre_;
};

// The factory of the lens flare kind: around the setup's target (the cue's
// light sprite), with the flare files gfx\flair2, flair3, flair2, flair1
// and the centre (120, 180).
EffectObject* MakeLensFlair(const EffectSetup& setup);
