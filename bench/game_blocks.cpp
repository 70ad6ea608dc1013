// The game's map block cache while the camera pans: a 150 x 150-cell level
// of the demo archive's tile sheets (the demo village's cell mix, repeated)
// under a 320 x 320 view, the hero walking 2 pixels a frame along the
// diagonal. Per frame the game's pre-draw hook (Game::UpdateCamera: the
// camera, the window test, freeing what left the keep radii and building
// at most one piece per quick call) is timed: its mean and its worst frame.
// Next to it: a jump (every block of the window built at once, as after a
// level load), an update whose window did not change, and the floor, one
// whole-frame render of the same view (RenderWholeFrame: every layer drawn
// and presented).
//
// Goals: the worst streaming frame within one whole-frame render; an
// unchanged window within 1 % of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/village_game.h"
#include "gfx/render_frame.h"
#include "gfx/view.h"

namespace {

using benchvillage::kSide;
using Bench = benchvillage::VillageGame;

constexpr int32_t kStep = 2;      // pixels a frame, each axis
constexpr int32_t kStart = 200;   // the pan's first and last hero points
constexpr int32_t kEnd = kSide * 32 - 200;

Bench& TheBench() {
  static Bench* bench = new Bench;
  return *bench;
}

double Micros(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - since).count();
}

// One pan from a jump at its start; each frame's time into `frames` when given.
void Pan(Bench& b, std::vector<double>* frames) {
  b.PutHero(kStart, kStart);
  b.game->ResetMapBlocks(0);
  b.game->UpdateCamera();
  for (int32_t p = kStart + kStep; p <= kEnd; p += kStep) {
    b.PutHero(p, p);
    const auto start = std::chrono::steady_clock::now();
    b.game->UpdateCamera();
    if (frames != nullptr) frames->push_back(Micros(start));
  }
}

// One whole pan per iteration, after one untimed pan (the first uses of
// each sheet's definitions); every frame timed. The argument is the
// graphics quality: 1 gives the ground blocks their light noise.
void BM_BlocksPanFrame(benchmark::State& state) {
  Bench& b = TheBench();
  b.world->Settings().graphicsQuality = int32_t(state.range(0));
  Pan(b, nullptr);
  std::vector<double> frames;
  for (auto _ : state) Pan(b, &frames);
  double total = 0, worst = 0;
  for (double f : frames) {
    total += f;
    worst = f > worst ? f : worst;
  }
  std::sort(frames.begin(), frames.end());
  state.counters["mean_frame_us"] = total / double(frames.size());
  state.counters["p99_frame_us"] = frames[frames.size() * 99 / 100];
  state.counters["worst_frame_us"] = worst;
  state.counters["frames"] = double(frames.size());
  b.world->Settings().graphicsQuality = 1;
}

// Every block of the window at once, as the first update after a load.
void BM_BlocksJump(benchmark::State& state) {
  Bench& b = TheBench();
  b.PutHero(2400, 2400);
  for (auto _ : state) {
    b.game->ResetMapBlocks(0);
    b.game->UpdateCamera();
  }
  state.counters["blocks"] = b.game->Blocks().GroundCount();
}

// The hero stands still: the window test alone.
void BM_BlocksUnchangedWindow(benchmark::State& state) {
  Bench& b = TheBench();
  b.PutHero(2400, 2400);
  b.game->ResetMapBlocks(0);
  for (int i = 0; i < 100; ++i) b.game->UpdateCamera();
  for (auto _ : state) b.game->UpdateCamera();
}

// The floor: the same view drawn and presented whole.
void BM_WholeFrameRender(benchmark::State& state) {
  Bench& b = TheBench();
  b.PutHero(2400, 2400);
  b.game->ResetMapBlocks(0);
  for (int i = 0; i < 100; ++i) b.game->UpdateCamera();
  for (auto _ : state) {
    b.game->GetView()->InvalidateAll();
    RenderWholeFrame();
  }
}

BENCHMARK(BM_BlocksPanFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BlocksJump)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlocksUnchangedWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeFrameRender)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
