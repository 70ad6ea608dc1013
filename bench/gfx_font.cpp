// CreateTextSprite of one 200-character paragraph (a dialogue page's worth)
// wrapped into a 150-pixel text box, as the talking and story screens render
// it, plainly and justified with an outline. The glyph sheet is made in code:
// 95 glyphs of 4 to 7 pixels, 10 rows, on the key colour. Items are
// characters, so the rate reads as characters per second.
#include <benchmark/benchmark.h>

#include <string>

#include "gfx/bitmap.h"
#include "gfx/font.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "host/bound_module.h"
#include "tests/support/glyph_sheet.h"

namespace {

constexpr int kRows = 10;
constexpr int32_t kBoxWidth = 150;

std::string Paragraph() {
  const std::string words =
      "The old keeper of the lighthouse looked up from his nets and said: you are late, traveller. "
      "The storm came early this year, and the road over the hills is closed until the snow melts.";
  return words.substr(0, 200);
}

void BM_FontCreateTextSprite(benchmark::State& state) {
  host::BoundModule module(16u << 20);
  CreateResourceCaches(nullptr);
  const std::string chars = testfont::PrintableCharacters();
  testfont::RegisterGlyphSheet("bench/font.spr", chars, kRows);
  {
    Font font;
    font.ParseGlyphs("bench/font.spr", chars.c_str());
    font.mode = kFontMagenta;
    font.charDist = 1;
    const std::string text = Paragraph();
    const int align = int(state.range(0));
    const int outline = int(state.range(1));
    for (auto _ : state) {
      Sprite* s = font.CreateTextSprite(text.c_str(), kBoxWidth, 0, 0, outline, align, -1, 0);
      benchmark::DoNotOptimize(s->GetBitmap()->pixels[0]);
      delete s;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
  }
  DestroyResourceCaches();
}
// {align, outline}: left plain; centred plain; justified with a black outline.
BENCHMARK(BM_FontCreateTextSprite)->Args({0, 0})->Args({1, 0})->Args({2, 1});

}  // namespace

BENCHMARK_MAIN();
