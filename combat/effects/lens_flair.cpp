/*
 * Places four flares and a rainbow on the line through a fixed centre and a moving light sprite.
 * The constructor loads all five sprites onto the layer at (0, 0), and they stay there until the
 * first Update that finds the light off the centre. Update turns each sprite's fraction into a
 * point through FlarePoint, and uses the light's distance only for the rainbow's zoom. After
 * Release the pointers are null and Update does nothing.
 */
#include "combat/effects/lens_flair.h"

#include "combat/divide.h"
#include "combat/effects/pixel_distance.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

namespace {

constexpr int32_t kFlareDepth = 100;
constexpr int32_t kFlareAlpha = 10;
constexpr int32_t kRainbowDepth = 200;
constexpr int32_t kRainbowAlpha = 5;
constexpr char kRainbow[] = "gfx\\rainbow.spr";
constexpr const char* kFlareFiles[kFlareCount] = {"gfx\\flair2.spr", "gfx\\flair3.spr", "gfx\\flair2.spr",
                                                  "gfx\\flair1.spr"};
constexpr EffectPoint kCentre{120, 180};

// Each flare's fraction of the way from the centre to the light.
struct Fraction {
  int32_t p, q;
};
// For a light 100 pixels right of the centre the flares land at +66, +75, -25 and -18 pixels from
// it.
constexpr Fraction kFlareFractions[kFlareCount] = {{2, 3}, {3, 4}, {-1, 4}, {-3, 16}};
constexpr Fraction kRainbowFraction{2, 3};

int32_t Along(int32_t c, int32_t l, int32_t p, int32_t q) {
  // Multiplying before dividing keeps the fraction: 100 x 2 / 3 is 66, where 2 / 3 alone would be
  // 0. The 64-bit steps hold the difference of any two coordinates.
  return Saturate32(int64_t(c) + (int64_t(l) - c) * p / q);
}

void Place(Sprite* s, EffectPoint at, int32_t z) { s->SetPos(at.x, at.y, z); }

}  // namespace

EffectPoint FlarePoint(EffectPoint centre, EffectPoint light, int32_t p, int32_t q) {
  if (q == 0) return centre;
  return EffectPoint{Along(centre.x, light.x, p, q), Along(centre.y, light.y, p, q)};
}

int32_t RainbowZoom(int64_t distance) {
  // The divisions drop remainders, so the zoom moves in steps of 4. At 100 pixels (6553600) the
  // steps give 104857600, 163840, 640 and 2560, for a zoom of 440; from about 118 pixels the
  // result would fall below 1 and is held there.
  const int64_t shrink = ((((distance << 4) / 640) / 256) << 18) / 65536;
  const int64_t zoom = 3000 - shrink;
  return zoom < 1 ? 1 : int32_t(zoom);
}

LensFlair::LensFlair(Layer* layer, Sprite* light, const char* const files[kFlareCount], int32_t cx, int32_t cy)
    : light_(light), layer_(layer), centre_{cx, cy} {
  for (int i = 0; i < kFlareCount; ++i) {
    flares_[i] = layer->AddSpriteFromFile(files[i], 0, 0, kFlareDepth, 0, 0, 0);
    flares_[i]->SetAlpha(kFlareAlpha);
  }
  rainbow_ = layer->AddSpriteFromFile(kRainbow, 0, 0, 0, 0, SpriteFlags::RZ_ZOOMED, 0);
  rainbow_->SetAlpha(kRainbowAlpha);
}

LensFlair::~LensFlair() { Release(); }

int32_t LensFlair::Update(const EffectStep&) {
  if (light_ == nullptr || rainbow_ == nullptr) return 1;
  const EffectPoint light{light_->x, light_->y};
  const int64_t dx = int64_t(light.x) - centre_.x, dy = int64_t(light.y) - centre_.y;
  // On the centre the light has no direction. (FixSqrt's table gives 45
  // for 0, so the test is on the offset, not on the distance.)
  if (dx == 0 && dy == 0) return 1;
  const int64_t distance = PixelDistance(dx, dy);
  for (int i = 0; i < kFlareCount; ++i) {
    Place(flares_[i], FlarePoint(centre_, light, kFlareFractions[i].p, kFlareFractions[i].q), kFlareDepth);
  }
  // The rainbow was added at depth 0 and gets its real depth here.
  Place(rainbow_, FlarePoint(centre_, light, kRainbowFraction.p, kRainbowFraction.q), kRainbowDepth);
  rainbow_->SetZoom(RainbowZoom(distance));
  return 1;
}

void LensFlair::Release() {
  for (Sprite*& flare : flares_) {
    layer_->DeleteSprite(flare);
    flare = nullptr;
  }
  layer_->DeleteSprite(rainbow_);
  // Update takes a null rainbow as the sign that the sprites are gone.
  rainbow_ = nullptr;
  light_ = nullptr;
}

EffectObject* MakeLensFlair(const EffectSetup& setup) {
  if (setup.layer == nullptr) return nullptr;
  // A null target is allowed: the constructor only stores it, and Update returns before using it.
  return new LensFlair(setup.layer, setup.target, kFlareFiles, kCentre.x, kCentre.y);
}
