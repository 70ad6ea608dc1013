// The fighters' view during the demo's busiest move: a 320 x 320 backdrop
// and two 96 x 128 fighters on one layer, the wolf idling (its presence
// action) while the hero's strong sword strike plays from the demo archive
// (its swing, the lunge, the blow and the quake, the whole screen shaking),
// a new strike added as soon as one ends. A frame is ActionPlayer::Update
// and the five bands of a full redraw. The floor is the same three sprites
// frozen where the move put them (positions, frames) in a plain layer of
// its own view, drawn the same way: the blitters alone. Both run over the
// same frames: before each floor frame, untimed, the move takes its step
// and the frozen sprites are posed as the live ones stand. The memcpy of a
// frame's pixels is the cost of merely touching the screen. Goal: a move's
// frame within 1.2 x the frozen frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/demo_module.h"
#include "combat/action_player.h"
#include "engine/random.h"
#include "gfx/bitmap.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_flags.h"
#include "gfx/view.h"
#include "tests/support/view_bands.h"

namespace {

constexpr int32_t kSide = 320;
constexpr int32_t kFighterW = 96, kFighterH = 128;  // a fighter of the demo's size
constexpr int kFrames = 8;
constexpr int kCycles = 200;  // strikes measured (each about 20 frames)
constexpr uint32_t kStrongHit = 4;

// A sprite definition the cache finds by name, over a new bitmap of its
// own (the pictures are too big for the pool's files).
SpriteDef* NamedDef(const char* name, int32_t w, int32_t h, int32_t frameHeight, uint32_t flags) {
  SpriteDef* def = new SpriteDef(gBitmapCache);
  def->bitmap = Bitmap::Create(w, h, 0);
  gBitmapCache->AddUnnamed(def->bitmap);
  def->frameHeight = frameHeight;
  def->defFlags = flags;
  gSpriteDefCache->AddUnnamed(def);
  gSpriteDefCache->Rename(def, name);
  return def;
}

// Eight frames of a keyed figure: a body that changes shade frame by frame.
SpriteDef* DrawFighter(const char* name, uint16_t colour) {
  SpriteDef* def = NamedDef(name, kFighterW, kFighterH * kFrames, kFighterH, SpriteFlags::TRANS_COLOR);
  Bitmap* b = def->bitmap;
  for (int32_t f = 0; f < kFrames; ++f) {
    for (int32_t y = 0; y < kFighterH; ++y) {
      uint16_t* row = b->Row(f * kFighterH + y);
      const int32_t half = y < 8 ? 0 : 14 + (y * 30) / kFighterH + f;
      for (int32_t x = 0; x < kFighterW; ++x) {
        row[x] = x >= kFighterW / 2 - half && x < kFighterW / 2 + half ? uint16_t(colour + f * 0x0861) : 0xF81F;
      }
    }
  }
  return def;
}

void DrawBackdrop(const char* name) {
  Bitmap* b = NamedDef(name, kSide, kSide, 0, 0)->bitmap;
  for (int32_t y = 0; y < kSide; ++y) {
    for (int32_t x = 0; x < kSide; ++x) b->Row(y)[x] = uint16_t((y / 10) << 5 | (x / 10));
  }
}

struct Screen {
  benchdemo::DemoModule module;
  std::vector<uint16_t> pixels = std::vector<uint16_t>(size_t(kSide) * kSide);
  View* liveView = nullptr;
  View* frozenView = nullptr;
  Layer* live = nullptr;
  Layer* frozen = nullptr;
  Sprite* hero = nullptr;
  Sprite* wolf = nullptr;
  ActionPlayer* player = nullptr;
  int32_t strike = 0;
  int strikes = 0;

  Screen() {
    DrawFighter("bench/hero.spr", 0x3194)->AddAnimation("Attack", 1, "BCDE", nullptr, nullptr);
    DrawFighter("bench/wolf.spr", 0x8308)->AddAnimation("Idle", 3, nullptr, "FGH", nullptr);
    DrawBackdrop("bench/backdrop.spr");
    SRand(1);
    liveView = NewView(&live);
    live->AddSpriteFromFile("bench/backdrop.spr", 0, 0, 0, 0, 0, 0);
    hero = live->AddSpriteFromFile("bench/hero.spr", 200, 150, 300, 0, 0, 0);
    wolf = live->AddSpriteFromFile("bench/wolf.spr", 30, 150, 200, 0, 0, 0);
    player = new ActionPlayer("actions.txt", "effects.txt", nullptr);
    player->AddAction("wolf_idle", live, wolf, hero, 1, -1);
    frozenView = NewView(&frozen);
    for (int i = 0; i < live->Count(); ++i) {
      const Sprite* s = live->At(i);
      frozen->AddSprite(new Sprite(*s), s->x, s->y, s->z, 0, 0, 0);
    }
  }

  static View* NewView(Layer** layer) {
    View* v = new View;
    v->SetSize(kSide, kSide);
    *layer = new Layer;
    v->AddDrawable(*layer, 100);
    return v;
  }

  // One frame of the move; a new strike once the last one has ended.
  void Step() {
    if (player->FindAction(strike) < 0) {
      strike = player->AddAction("sword_strike", live, hero, wolf, kStrongHit, -1);
      ++strikes;
    }
    player->Update();
  }

  // The frozen sprites, in list order, posed as the live ones stand.
  void Mirror() {
    for (int i = 0; i < frozen->Count() && i < live->Count(); ++i) {
      const Sprite* s = live->At(i);
      Sprite* c = frozen->At(i);
      c->x = s->x;
      c->y = s->y;
      c->SetFrame(s->frame);
    }
  }

  void Redraw(View* view) { DrawViewBands(view, pixels.data(), kSide, kSide, true); }
};

Screen& TheScreen() {
  static Screen* screen = new Screen;  // kept to the end: the module owns its heap
  return *screen;
}

void BM_MoveFrame(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    s.Step();
    s.Redraw(s.liveView);
    benchmark::DoNotOptimize(s.pixels.data());
  }
  state.counters["strikes"] = s.strikes;
}
BENCHMARK(BM_MoveFrame)->Unit(benchmark::kMicrosecond)->Iterations(20 * kCycles);

void BM_FrozenFrame(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) {
    state.PauseTiming();
    s.Step();
    s.Mirror();
    state.ResumeTiming();
    s.Redraw(s.frozenView);
    benchmark::DoNotOptimize(s.pixels.data());
  }
}
BENCHMARK(BM_FrozenFrame)->Unit(benchmark::kMicrosecond)->Iterations(20 * kCycles);

void BM_MoveUpdateOnly(benchmark::State& state) {
  Screen& s = TheScreen();
  for (auto _ : state) s.Step();
}
BENCHMARK(BM_MoveUpdateOnly)->Unit(benchmark::kMicrosecond)->Iterations(20 * kCycles);

void BM_FrameMemcpy(benchmark::State& state) { benchdemo::CopyFrames(state, TheScreen().pixels); }
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
