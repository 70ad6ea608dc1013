// The surface's Present of a whole dirty picture against a plain memcpy of
// the same bytes. The sizes are the handheld's two pictures, 320 x 320 and
// 480 x 320, each on a screen that takes it as it is (one block, or rows
// when the screen is wider) and on a portrait screen held sideways (the
// tiled, turned copy). Times per Present.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/heap.h"
#include "gfx/dirty_grid.h"
#include "gfx/render_frame.h"
#include "gfx/vt_palm_surface.h"
#include "host/launcher.h"

namespace {

struct Screen {
  char mode;
  uint32_t w, h;
  bool rotated;
};

void PresentWhole(benchmark::State& state, const Screen& s) {
  host::VirtualClock clock;
  host::LauncherOptions options;
  options.arenaBytes = 16u << 20;
  options.heapRegions = {4u << 20};
  options.displayMode = s.mode;
  options.screenWidth = s.w;
  options.screenHeight = s.h;
  options.rotated = s.rotated;
  host::Launcher launcher(options, clock);
  launcher.Send(0);  // binds the module to this launcher
  HeapInit();
  FrameCounter = 1;  // no bar frame
  VTPALMSURFACE* surface = new VTPALMSURFACE(1, 320, 320);
  uint16_t* back = surface->GetBackBuffer();
  const int32_t n = surface->Width() * surface->Height();
  for (int32_t i = 0; i < n; ++i) back[i] = uint16_t(i * 7);
  DirtyGrid grid;
  grid.Init(Rect{0, 0, surface->Width(), surface->Height()});
  for (auto _ : state) {
    grid.MarkAll();
    surface->Present(&grid);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(n) * 2);
  delete surface;
}

// Source and destination in one allocation, a little apart: two separate
// big allocations share their offset within the page, which sends some
// processors' string copies down a slow path the surface never meets.
void Memcpy(benchmark::State& state, size_t pixels) {
  constexpr size_t kApart = 32;
  std::vector<uint16_t> both(2 * pixels + kApart, 0x1234);
  const uint16_t* src = both.data();
  uint16_t* dst = both.data() + pixels + kApart;
  for (auto _ : state) {
    memcpy(dst, src, pixels * 2);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(pixels) * 2);
}

void BM_PresentSquareBlock(benchmark::State& s) { PresentWhole(s, {'P', 320, 320, false}); }
void BM_PresentSquareRows(benchmark::State& s) { PresentWhole(s, {'H', 480, 320, false}); }
void BM_PresentSquareTurned(benchmark::State& s) { PresentWhole(s, {'H', 320, 480, false}); }
void BM_PresentSquareTurnedBack(benchmark::State& s) { PresentWhole(s, {'H', 320, 480, true}); }
void BM_MemcpySquare(benchmark::State& s) { Memcpy(s, 320 * 320); }
void BM_PresentWideBlock(benchmark::State& s) { PresentWhole(s, {'L', 480, 320, false}); }
void BM_PresentWideTurned(benchmark::State& s) { PresentWhole(s, {'L', 320, 480, false}); }
void BM_PresentWideTurnedBack(benchmark::State& s) { PresentWhole(s, {'L', 320, 480, true}); }
void BM_MemcpyWide(benchmark::State& s) { Memcpy(s, 480 * 320); }

BENCHMARK(BM_PresentSquareBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentSquareRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentSquareTurned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentSquareTurnedBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpySquare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentWideBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentWideTurned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentWideTurnedBack)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyWide)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
