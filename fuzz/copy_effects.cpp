// The nine copy effects on any values and any target: an input makes one
// object (the kind by its first byte) with values from the input on a
// target of 1..200 x 1..200 pixels, 1 to 4 frames, banded or not, keyed or
// drawn by an alpha plane, anchored any way; steps it running, the target
// moving through its frames (and, when asked, reloaded into another size
// midway), then finishing until the kind is done or 5000 updates, draws
// the view, and releases it. Every read and write stays in bounds, the
// layer holds what it held, the target has its flags and alpha back, and
// the heap comes back as it was.
//
// Input: kind, width - 1, height - 1, shape bits (0-1 frames - 1, 2 banded,
// 3 alpha plane, 4 reload midway, 5-7 the target's frame), anchor bits
// (low four), running updates / 4, a seed; then int32 values, little
// endian, in the order of kValues (missing ones stay 0; the snake's
// divisors start at 1). Seeds: fuzz/corpus/fuzz_copy_effects/, one per kind
// with the values of the demo's effect of that kind.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "combat/effect_object.h"
#include "combat/effect_params.h"
#include "engine/heap.h"
#include "engine/random.h"
#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/sprite_flags.h"
#include "gfx/view.h"
#include "host/bound_module.h"
#include "tests/combat/copy_targets.h"
#include "tests/support/view_bands.h"

namespace {

using namespace SpriteFlags;
using copytest::Shape;

constexpr size_t kHeader = 7;
constexpr int kMostFinishing = 5000;
constexpr char kOrb[] = "gfx\\orb.spr";

int32_t EffectParams::*const kValues[] = {
    &EffectParams::waveMax,     &EffectParams::waveFreq,    &EffectParams::waveSpeed,  &EffectParams::repeat,
    &EffectParams::alphaChange, &EffectParams::zoomChange,  &EffectParams::zoomMax,    &EffectParams::shrink,
    &EffectParams::colorize,    &EffectParams::alphaSpeed,  &EffectParams::startAlpha, &EffectParams::chgAlpha,
    &EffectParams::paint,       &EffectParams::mode,        &EffectParams::steps,      &EffectParams::speed,
    &EffectParams::color,       &EffectParams::num,         &EffectParams::maxDist,    &EffectParams::alpha,
    &EffectParams::hideOriginal, &EffectParams::spritePhase, &EffectParams::wave,      &EffectParams::instant,
    &EffectParams::zoomStep,    &EffectParams::glowZoomMax, &EffectParams::alphaStep,  &EffectParams::count,
    &EffectParams::minRad1,     &EffectParams::maxRad1,     &EffectParams::minRad2,    &EffectParams::maxRad2,
    &EffectParams::followUp,    &EffectParams::ttl,         &EffectParams::degStep,    &EffectParams::radStep,
    &EffectParams::endAll,      &EffectParams::alphaChg,    &EffectParams::move,       &EffectParams::startAll,
    &EffectParams::dx,          &EffectParams::dy,          &EffectParams::origoStepX, &EffectParams::origoStepY,
    &EffectParams::origoSpeedX, &EffectParams::origoSpeedY, &EffectParams::divSpeedX,  &EffectParams::divSpeedY,
    &EffectParams::divStepX,    &EffectParams::divStepY,    &EffectParams::divMaxX,    &EffectParams::divMaxY,
    &EffectParams::divX,        &EffectParams::divY,        &EffectParams::turnBackX,  &EffectParams::turnBackY,
    &EffectParams::red,         &EffectParams::green,       &EffectParams::blue,       &EffectParams::animate,
};

// How each kind is stepped and when it is done, as its cue does it.
enum class Ends { kAtZero, kWhenRunningOnly, kFinishingAtZero, kFinishingAtOne };

struct Kind {
  EffectFactory EffectFactories::*factory;
  Ends ends;
};

const Kind kKinds[] = {
    {&EffectFactories::pixelWave, Ends::kAtZero},        {&EffectFactories::pixelAura, Ends::kAtZero},
    {&EffectFactories::animTrail, Ends::kWhenRunningOnly}, {&EffectFactories::colorChanger, Ends::kFinishingAtZero},
    {&EffectFactories::resizeSprite, Ends::kFinishingAtZero}, {&EffectFactories::dizzy, Ends::kFinishingAtZero},
    {&EffectFactories::snake, Ends::kAtZero},            {&EffectFactories::ghost, Ends::kFinishingAtOne},
    {&EffectFactories::specialEffect, Ends::kWhenRunningOnly},
};
constexpr int kKindCount = int(sizeof kKinds / sizeof kKinds[0]);

void AddOrb() {
  SpriteDef* def = new SpriteDef(gBitmapCache);
  def->bitmap = copytest::Picture(Shape{9, 9, 2, false, false}, 7);
  def->frameHeight = 9;
  def->defFlags = TRANS_COLOR;
  def->AddAnimation("Anim", 0, "", "AB", "");
  gSpriteDefCache->AddUnnamed(def);
  gSpriteDefCache->Rename(def, kOrb);
}

EffectParams ValuesOf(const uint8_t* p, size_t n) {
  EffectParams v{};
  v.divX = v.divY = 1;
  for (size_t i = 0; i < sizeof kValues / sizeof kValues[0] && 4 * i + 4 <= n; ++i) {
    uint32_t u;
    memcpy(&u, p + 4 * i, 4);
    v.*kValues[i] = int32_t(u);
  }
  return v;
}

bool Done(const Kind& k, int32_t result, bool finishing) {
  switch (k.ends) {
    case Ends::kAtZero: return result == 0 || finishing;
    case Ends::kWhenRunningOnly: return finishing;
    case Ends::kFinishingAtZero: return finishing && result == 0;
    case Ends::kFinishingAtOne: return finishing && result == 1;
  }
  return true;
}

// Makes, steps, draws and releases one object on the target.
void Play(const uint8_t* data, size_t size, Layer* layer, Sprite* target, const Shape& shape) {
  const Kind& k = kKinds[data[0] % kKindCount];
  const int running = data[5] * 4;
  const bool reload = (data[3] & 0x10) != 0;
  EffectParams values = ValuesOf(data + kHeader, size - kHeader);
  char sprite[] = "gfx\\orb.spr";
  values.sprite = sprite;
  const EffectSetup setup{&values, "Walk", layer, k.factory == &EffectFactories::snake ? nullptr : target,
                          int32_t(data[1]), int32_t(data[2]), uint16_t(data[4] * 257u)};
  const EffectFactories factories = DefaultEffectFactories();
  EffectObject* o = (factories.*k.factory)(setup);
  if (o == nullptr) return;
  bool done = false;
  for (int u = 0; u < running + kMostFinishing && !done; ++u) {
    const bool finishing = u >= running;
    target->SetFrame(u % shape.frames);
    if (reload && u == running / 2) copytest::Rebind(target, Shape{shape.h, shape.w, shape.frames, !shape.banded, shape.alpha}, 3);
    const int32_t result = k.ends == Ends::kWhenRunningOnly && finishing ? 0 : o->Update(EffectStep{finishing ? 1 : 0, u % 7 - 3, u % 5 - 2});
    done = Done(k, result, finishing);
  }
  std::vector<uint16_t> screen(320 * 320);
  DrawViewBands(layer->view, screen.data(), 320, 320, true);
  o->Release();
  delete o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(48u << 20);
  if (size < kHeader) return 0;
  const uint32_t heapBefore = HeapAllocated();
  CreateResourceCaches(nullptr);
  SRand(data[6]);
  AddOrb();
  View* view = new View;
  view->SetSize(320, 320);
  Layer* layer = new Layer;
  view->AddDrawable(layer, 100);
  layer->AddSpriteFromFile(kOrb, 5, 5, 5, 0, 0, 0);  // a bystander
  const Shape shape{1 + data[1] % 200, 1 + data[2] % 200, 1 + (data[3] & 3), (data[3] & 4) != 0, (data[3] & 8) != 0};
  Sprite* target = new Sprite;
  layer->AddSprite(target, 100, 120, 50, 0, 0, 0);
  copytest::Rebind(target, shape, data[6]);
  target->flags = TRANS_COLOR | (shape.alpha ? ALPHA_PIXEL : 0) | (uint32_t(data[4] & 0xF) << 24);
  target->SetFrame(int32_t(data[3] >> 5) % shape.frames);
  const uint32_t flags = target->flags;
  const int count = layer->Count();
  Play(data, size, layer, target, shape);
  if (layer->Count() != count || target->flags != flags || target->alpha != 32) __builtin_trap();
  delete view;
  DestroyResourceCaches();
  if (HeapAllocated() != heapBefore || HeapVerify() != 0) __builtin_trap();
  return 0;
}
