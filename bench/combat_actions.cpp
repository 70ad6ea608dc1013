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

#include <cstring>
#include <string>
#include <vector>

#include "combat/action_player.h"
#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/random.h"
#include "engine/vfs.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/view.h"
#include "host/launcher.h"
#include "tests/support/view_bands.h"
#include "tools/bmp/bmp_writer.h"

namespace {

constexpr int32_t kSide = 320;
constexpr int32_t kFighterW = 96, kFighterH = 128;  // a fighter of the demo's size
constexpr int kFrames = 8;
constexpr int kCycles = 200;  // strikes measured (each about 20 frames)
constexpr uint32_t kStrongHit = 4;

host::LauncherOptions DemoOptions() {
  host::LauncherOptions o;
  o.arenaBytes = 48u << 20;
  o.heapRegions = {16u << 20};
  o.dataPath = VARNOLT_DATA_ZIP;
  return o;
}

void WritePool(const char* name, const std::string& data) {
  VfsFile* f = VfsOpen(name, "wb");
  VfsWrite(data.data(), 1, uint32_t(data.size()), f);
  VfsClose(f);
}

// Eight frames of a keyed figure: a body that changes shade frame by frame.
std::string FighterSheet(uint32_t colour) {
  bmp::Image image(kFighterW, kFighterH * kFrames, 0xFFFF00FFu);
  for (int f = 0; f < kFrames; ++f) {
    for (int y = 8; y < kFighterH - 4; ++y) {
      const int half = 14 + (y * 30) / kFighterH + f;
      for (int x = kFighterW / 2 - half; x < kFighterW / 2 + half; ++x) {
        image.At(x, f * kFighterH + y) = colour + uint32_t(f * 0x0C0C0C);
      }
    }
  }
  const std::vector<uint8_t> bytes = bmp::Encode(image, 16);
  return std::string(bytes.begin(), bytes.end());
}

std::string BackdropPicture() {
  bmp::Image image(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) image.At(x, y) = 0xFF000000u | uint32_t(y / 2) << 8 | uint32_t(x / 3);
  }
  const std::vector<uint8_t> bytes = bmp::Encode(image, 16);
  return std::string(bytes.begin(), bytes.end());
}

struct Screen {
  host::VirtualClock clock{1000};
  host::Launcher launcher{DemoOptions(), clock};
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
    launcher.Send(kCmdQuery);
    launcher.pool().LoadOnce();
    HeapInit();
    VfsMount();
    WritePool("bench/hero.bmp", FighterSheet(0xFF3050A0u));
    WritePool("bench/wolf.bmp", FighterSheet(0xFF806040u));
    WritePool("bench/backdrop.bmp", BackdropPicture());
    WritePool("bench/hero.spr", "bmp = \"bench/hero.bmp\"\nStripes = 128\nDefFlags = TRANS_COLOR\n"
                                "Animation = \"Attack\", 1, \"BCDE\", \"\", \"\"\n");
    WritePool("bench/wolf.spr", "bmp = \"bench/wolf.bmp\"\nStripes = 128\nDefFlags = TRANS_COLOR\n"
                                "Animation = \"Idle\", 3, \"\", \"FGH\", \"\"\n");
    gFileSystem = new FileSystem;
    CreateResourceCaches(gFileSystem);
    gBitmapCache->SetKeepUnreferenced(true);
    gSpriteDefCache->SetKeepUnreferenced(true);
    SRand(1);
    liveView = NewView(&live);
    live->AddBitmapSprite("bench/backdrop.bmp", 0, 0, 0);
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

void BM_FrameMemcpy(benchmark::State& state) {
  Screen& s = TheScreen();
  std::vector<uint16_t> copy(s.pixels.size());
  for (auto _ : state) {
    memcpy(copy.data(), s.pixels.data(), s.pixels.size() * sizeof(uint16_t));
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
