// The fighters' view full of particles: a 320 x 320 backdrop and two
// particle systems on the action player's kind of layer, kept at 128 live
// particles each by spawning whenever fewer are alive: a spray of sparks
// falling onto a floor and fading out, and motes gathering from all around
// into a point. A frame is Update and Spawn of both systems and the
// dirty-rectangle redraw (the five bands of what moved). The floor is the
// same sprites frozen, mirrored untimed before each of its frames into a
// plain layer of a view of its own (positions, frames, alphas), and that
// view redrawn over exactly the marks the live frame made: the blitters
// and the band walk alone. The memcpy of a frame's pixels is the cost of
// merely touching the screen. Goal: a particle frame within 1.3 x the
// frozen frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/demo_module.h"
#include "combat/effects/particle_sys.h"
#include "engine/random.h"
#include "gfx/bitmap.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def.h"
#include "gfx/view.h"
#include "tests/support/view_bands.h"

namespace {

constexpr int32_t kSide = 320;
constexpr int32_t kPerSystem = 128;  // 256 live particles in all
constexpr int kFrames = 2000;

void DrawBackdrop(Sprite* s) {
  s->CreateBitmap(kSide, kSide, false);
  Bitmap* b = s->GetBitmap();
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) b->Row(y)[x] = uint16_t((y / 10) << 5 | (x / 10));
  }
}

// A spray of sparks from (160, 120) onto a floor at y = 260, fading out
// after a life of 16 updates.
ParticleValues Spray(Layer* layer) {
  ParticleValues v{};
  v.s = 40, v.p1 = 2, v.p2 = 4, v.p3 = 24000, v.gy = 24000;
  v.originX = 160, v.originY = 120;
  v.animate = 1, v.chgAlpha = 4, v.alphaSpeed = 1;
  v.layer = layer;
  v.sprite = "gfx\\spark.spr";
  v.ttl = 16, v.spawnCount = 4, v.noSquare = 1;
  v.collectDistX = v.collectDistY = 50, v.collectSpeed = 20, v.collectDir = 5;
  v.bottom = 260, v.bottomOrientation = 1;
  return v;
}

// Motes gathering from up to 120 pixels around into (160, 200).
ParticleValues Gathering(Layer* layer) {
  ParticleValues v = Spray(layer);
  v.collect = 1;
  v.sprite = "gfx\\mote.spr";
  v.originY = 200;
  v.collectDistX = v.collectDistY = 120;
  v.collectSpeed = 6;
  v.bottom = -1;
  v.ttl = 24;
  return v;
}

struct Screen {
  benchdemo::DemoModule module;
  std::vector<uint16_t> pixels = std::vector<uint16_t>(size_t(kSide) * kSide);
  View* liveView = nullptr;
  View* frozenView = nullptr;
  Layer* live = nullptr;
  Layer* frozen = nullptr;
  ParticleSys* spray = nullptr;
  ParticleSys* gathering = nullptr;

  Screen() {
    SRand(1);
    liveView = NewView(&live);
    frozenView = NewView(&frozen);
    spray = new ParticleSys(Spray(live));
    gathering = new ParticleSys(Gathering(live));
    for (int i = 0; i < 200; ++i) Step();  // into the steady state
    DrawViewBands(liveView, pixels.data(), kSide, kSide, true);
  }

  // A view with a backdrop layer under the particles' layer.
  static View* NewView(Layer** layer) {
    View* v = new View;
    v->SetSize(kSide, kSide);
    Layer* back = new Layer;
    v->AddDrawable(back, 100);
    Sprite* backdrop = new Sprite;
    DrawBackdrop(backdrop);
    back->AddSprite(backdrop, 0, 0, 0, 0, 0, 0);
    *layer = new Layer;
    v->AddDrawable(*layer, 9999);
    return v;
  }

  static void Keep(ParticleSys* sys) {
    if (sys->Count() < kPerSystem) sys->Spawn();
    sys->Update(0);
  }
  void Step() {
    Keep(spray);
    Keep(gathering);
  }
  int32_t Alive() const { return spray->Count() + gathering->Count(); }

  // Untimed: the frozen layer holds the live sprites as they stand, and the
  // frozen view exactly the marks the live step made.
  void Mirror() {
    while (frozen->Count() > live->Count()) frozen->DeleteSprite(frozen->At(frozen->Count() - 1));
    while (frozen->Count() < live->Count()) frozen->AddSprite(new Sprite(*live->At(frozen->Count())), 0, 0, 0, 0, 0, 0);
    for (int i = 0; i < live->Count(); ++i) {
      const Sprite* s = live->At(i);
      Sprite* c = frozen->At(i);
      if (c->def != s->def) c->Assign(*s);
      c->x = s->x, c->y = s->y, c->z = s->z;
      c->flags = s->flags, c->alpha = s->alpha;
      c->SetFrame(s->frame);
    }
    frozenView->ResetDirty();
    Collect();
    CopyMarks(liveView->Grid(), frozenView);
    liveView->ResetDirty();
  }

  // Cell by cell: a rect would also mark the cells of its exclusive edges.
  static void CopyMarks(const DirtyGrid& from, View* to) {
    for (int r = 0; r < DirtyGrid::kCells; ++r) {
      for (int c = 0; c < DirtyGrid::kCells; ++c) {
        if (from.Row(r) & (1u << c)) to->InvalidateRect(Rect{c * from.CellW(), r * from.CellH(), c * from.CellW() + 1, r * from.CellH() + 1});
      }
    }
  }

  // The live layers report what moved, as the first band's draw does.
  void Collect() {
    for (int i = 0; i < liveView->Drawables().Count(); ++i) liveView->Drawables().At(i)->CollectDirty();
  }

  void Redraw(View* view) { DrawViewBands(view, pixels.data(), kSide, kSide, false); }
};

Screen& TheScreen() {
  static Screen* screen = new Screen;  // kept to the end: the module owns its heap
  return *screen;
}

void BM_ParticleFrame(benchmark::State& state) {
  Screen& s = TheScreen();
  int64_t alive = 0;
  for (auto _ : state) {
    s.Step();
    s.Redraw(s.liveView);
    alive += s.Alive();
    benchmark::DoNotOptimize(s.pixels.data());
  }
  state.counters["particles"] = double(alive) / double(state.iterations());
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void BM_FrozenFrame(benchmark::State& state) {
  Screen& s = TheScreen();
  int64_t area = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.Step();
    s.Mirror();
    area += s.frozenView->Grid().DirtyArea();
    state.ResumeTiming();
    s.Redraw(s.frozenView);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  state.counters["dirty_px"] = double(area) / double(state.iterations());
}
BENCHMARK(BM_FrozenFrame)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

// Both frames in turn within each iteration, so that a shared machine's
// changing load falls on both alike: the ratio is the goal's figure.
void BM_ParticleVsFrozen(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Screen& s = TheScreen();
  double live = 0, still = 0;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    s.Step();
    s.Redraw(s.liveView);
    const Clock::time_point t1 = Clock::now();
    s.Step();
    s.Mirror();
    const Clock::time_point t2 = Clock::now();
    s.Redraw(s.frozenView);
    const Clock::time_point t3 = Clock::now();
    live += std::chrono::duration<double, std::micro>(t1 - t0).count();
    still += std::chrono::duration<double, std::micro>(t3 - t2).count();
    benchmark::DoNotOptimize(s.pixels.data());
  }
  const double n = double(state.iterations());
  state.counters["live_us"] = live / n;
  state.counters["frozen_us"] = still / n;
  state.counters["ratio"] = still > 0 ? live / still : 0;
}
BENCHMARK(BM_ParticleVsFrozen)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void BM_ParticleUpdateOnly(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    s.Step();
    s.Collect();
    s.liveView->ResetDirty();
  }
}
BENCHMARK(BM_ParticleUpdateOnly)->Unit(benchmark::kMicrosecond)->Iterations(kFrames);

void BM_FrameMemcpy(benchmark::State& state) { benchdemo::CopyFrames(state, TheScreen().pixels); }
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
