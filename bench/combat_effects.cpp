// The per-update pixel work of the copy effects against the plain drawing
// of the same frame: PixelWave::Update (the target's rows into its wider
// copy, shifted on the wave), ColorChanger::Recolour, Ghost::MakeGrey with
// Ghost::ApplyWave (two passes), PixelAura::Colourise and
// SpecialEffect::BuildOutline, next to SpriteBlit of the frame with the key
// colour (mode 0x10) and memcpy of its pixels. Frames are 96 x 128 (a
// fighter of the demo's size) and 320 x 320 (a whole screen): a keyed
// figure, a third of it key. The counter Mpx/s counts the target frame's
// pixels. Goals: PixelWave within 1.2 x the key blit, the others within 2 x.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "combat/effects/color_changer.h"
#include "combat/effects/ghost.h"
#include "combat/effects/pixel_aura.h"
#include "combat/effects/pixel_wave.h"
#include "combat/effects/special_effect.h"
#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/blit_clip.h"
#include "gfx/draw_target.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_blit.h"
#include "gfx/sprite_flags.h"
#include "host/bound_module.h"

namespace {

constexpr int32_t kDest = 512;  // the blit's destination, larger than any frame

// A target on a layer of its own: an upright oval figure on the key.
struct Stage {
  host::BoundModule module{64u << 20};
  Layer* layer;
  Sprite* target;
  int32_t w, h;

  explicit Stage(const benchmark::State& state) : w(int32_t(state.range(0))), h(int32_t(state.range(1))) {
    CreateResourceCaches(nullptr);
    layer = new Layer();
    Bitmap* b = Bitmap::Create(w, h, 0);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const int32_t dx = (2 * x - w) * h, dy = (2 * y - h) * w;
        const bool inside = int64_t(dx) * dx + int64_t(dy) * dy < int64_t(w) * w * h * h;
        b->Row(y)[x] = inside ? uint16_t(x * 37 + y * 11) | 0x0821 : 0xF81F;
      }
    }
    gBitmapCache->AddUnnamed(b);
    target = new Sprite();
    target->SetBitmap(b);
    gBitmapCache->Release(b);
    layer->AddSprite(target, 8, 8, 10, 0, SpriteFlags::TRANS_COLOR, 0);
  }
  ~Stage() {
    delete layer;
    DestroyResourceCaches();
  }
};

void Report(benchmark::State& state, const Stage& s) {
  state.counters["Mpx/s"] =
      benchmark::Counter(double(state.iterations()) * s.w * s.h / 1e6, benchmark::Counter::kIsRate);
}

void BM_PixelWaveUpdate(benchmark::State& state) {
  Stage s(state);
  PixelWave wave(s.layer, s.target, 16, 12, 10, -1);
  for (auto _ : state) {
    wave.Update();
    benchmark::ClobberMemory();
  }
  Report(state, s);
}

void BM_Recolour(benchmark::State& state) {
  Stage s(state);
  ColorChanger changer(s.layer, s.target, 0, 1, 4, 0);
  for (auto _ : state) {
    changer.Recolour(0);
    benchmark::ClobberMemory();
  }
  Report(state, s);
}

void BM_MakeGreyApplyWave(benchmark::State& state) {
  Stage s(state);
  Ghost ghost(s.layer, s.target, 16, 12, 10, 1, -1, 1, 0);
  for (auto _ : state) {
    ghost.MakeGrey();
    ghost.ApplyWave();
    benchmark::ClobberMemory();
  }
  Report(state, s);
}

void BM_Colourise(benchmark::State& state) {
  Stage s(state);
  PixelAura aura(s.layer, s.target, 1, 1400, 20, 0x07E0, 0, 1, 1);
  for (auto _ : state) {
    aura.Colourise();
    benchmark::ClobberMemory();
  }
  Report(state, s);
}

void BM_BuildOutline(benchmark::State& state) {
  Stage s(state);
  SpecialEffect glow(s.layer, s.target, 100, 1200, -1, 0xFFFF, 3, 3);
  for (auto _ : state) {
    glow.BuildOutline();
    benchmark::ClobberMemory();
  }
  Report(state, s);
}

// The floor and peer: the frame drawn with its key (mode 0x10), and its
// pixels merely copied.
void BM_KeyBlit(benchmark::State& state) {
  Stage s(state);
  std::vector<uint16_t> dest(size_t(kDest) * kDest, 0x4208);
  DrawTarget t{};
  t.bitsPerPixel = 16;
  t.xStep = 2;
  t.yStep = 2 * kDest;
  t.pixels = reinterpret_cast<uint8_t*>(dest.data());
  const BlitClip clip{0, 0, 0, 0, kDest, kDest};
  for (auto _ : state) {
    SpriteBlit(nullptr, &t, s.target, &clip);
    benchmark::ClobberMemory();
  }
  Report(state, s);
}

void BM_Memcpy(benchmark::State& state) {
  Stage s(state);
  std::vector<uint16_t> copy(size_t(s.w) * s.h);
  const uint16_t* pixels = s.target->GetBitmap()->pixels;
  for (auto _ : state) {
    memcpy(copy.data(), pixels, copy.size() * sizeof(uint16_t));
    benchmark::ClobberMemory();
  }
  Report(state, s);
}

void Sizes(benchmark::internal::Benchmark* b) { b->Args({96, 128})->Args({320, 320})->MinTime(0.2); }

BENCHMARK(BM_PixelWaveUpdate)->Apply(Sizes);
BENCHMARK(BM_Recolour)->Apply(Sizes);
BENCHMARK(BM_MakeGreyApplyWave)->Apply(Sizes);
BENCHMARK(BM_Colourise)->Apply(Sizes);
BENCHMARK(BM_BuildOutline)->Apply(Sizes);
BENCHMARK(BM_KeyBlit)->Apply(Sizes);
BENCHMARK(BM_Memcpy)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
