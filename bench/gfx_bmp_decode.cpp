// BMP decode of one 320 x 320 picture (a full screen of the square display)
// at 8, 16 and 24 bits into RGB565, against SDL2 loading the same bytes and
// converting the surface to RGB565. Items are pixels, so the rate reads as
// pixels per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/heap.h"
#include "gfx/bmp_reader.h"
#include "host/bound_module.h"
#include "tools/bmp/bmp_writer.h"

#if VARNOLT_HAVE_SDL2
#include <SDL.h>
#endif

namespace {

constexpr int kSide = 320;
constexpr int kPixels = kSide * kSide;

// A picture with many colours (8 bits: 256 of them), like a drawn scene.
std::vector<uint8_t> Picture(int bpp) {
  bmp::Image image(kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const uint32_t c = bpp == 8 ? uint32_t((x / 20) * 16 + (y / 20)) * 0x010101u
                                  : uint32_t(x * 0.8) << 16 | uint32_t(y * 0.8) << 8 | uint32_t((x ^ y) & 0xFF);
      image.At(x, y) = 0xFF000000u | c;
    }
  }
  return bmp::Encode(image, bpp);
}


void BM_BmpDecode(benchmark::State& state) {
  host::BoundModule module(16u << 20);
  const std::vector<uint8_t> file = Picture(int(state.range(0)));
  for (auto _ : state) {
    Bitmap* b = LoadBmp(file.data(), uint32_t(file.size()), 0);
    benchmark::DoNotOptimize(b->bandPixels[0][0]);
    delete b;
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_BmpDecode)->Arg(8)->Arg(16)->Arg(24);

#if VARNOLT_HAVE_SDL2
void BM_SdlLoadBmpToRgb565(benchmark::State& state) {
  const std::vector<uint8_t> file = Picture(int(state.range(0)));
  for (auto _ : state) {
    SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1);
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB565, 0);
    benchmark::DoNotOptimize(converted->pixels);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(loaded);
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_SdlLoadBmpToRgb565)->Arg(8)->Arg(16)->Arg(24);
#endif

}  // namespace

BENCHMARK_MAIN();
