/*
 * Turns the text of a sound recipe into mono samples and those into .wav bytes.
 * SynthesiseSoundEffect collects settings, tones and envelope from the recipe lines and calls
 * Render only after the last one, so a rate or level line may stand below the tones it applies to.
 * A second rate, level, block or encoding line replaces the first, while tone and envelope lines
 * add up. EncodeSoundEffect is a separate step that goes by the encoding and block size kept
 * beside the samples.
 */
#include "tools/data_builder/sound_recipe.h"

#include <algorithm>

#include "tools/data_builder/build_error.h"
#include "tools/data_builder/recipe.h"
#include "tools/wav/wave_shapes.h"

namespace databuild {
namespace {

constexpr int kMaxMs = 10000;  // per tone, and for the whole effect
constexpr int kMaxHz = 20000;

struct Tone {
  std::string wave;
  int ms = 0;
  int from = 0;
  int to = 0;
};

struct Point {
  int64_t at;  // sample index
  int64_t percent;
};

struct Recipe {
  int rate = 22050;
  int level = 80;
  std::vector<Tone> tones;
  std::vector<std::pair<int, int>> envelope;  // ms, percent
};

void ReadTone(Recipe& recipe, const RecipeReader& r) {
  r.ExpectCount(3, 4);
  // Without a fourth value the pitch ends where it starts, which gives a steady tone.
  Tone t{r.Word(0), r.Int(1), r.Int(2), r.IntOr(3, r.Int(2))};
  if (!wav::KnownWave(t.wave)) r.Fail("waveform must be sine, square, triangle, saw, noise or silence");
  if (t.ms < 1 || t.ms > kMaxMs) r.Fail("a tone lasts 1 to 10000 ms");
  if (t.from < 1 || t.to < 1 || t.from > kMaxHz || t.to > kMaxHz) r.Fail("pitch must be 1 to 20000 Hz");
  recipe.tones.push_back(t);
}

void ReadEnvelope(Recipe& recipe, const RecipeReader& r) {
  if (r.Count() < 2 || r.Count() % 2 != 0) r.Fail("envelope takes pairs: ms, percent, ...");
  for (size_t i = 0; i < r.Count(); i += 2) {
    const int ms = r.Int(i), percent = r.Int(i + 1);
    if (percent < 0 || percent > 100) r.Fail("envelope levels are 0 to 100 percent");
    // The last stored point counts too, so times must go on rising from one envelope line to the
    // next.
    if (ms < 0 || (!recipe.envelope.empty() && ms <= recipe.envelope.back().first))
      r.Fail("envelope times must rise");
    recipe.envelope.emplace_back(ms, percent);
  }
}

int RangedInt(const RecipeReader& r, int low, int high, const std::string& what) {
  r.ExpectCount(1, 1);
  const int v = r.Int(0);
  if (v < low || v > high) r.Fail(what);
  return v;
}

// The level in percent at sample k.
int64_t EnvelopeAt(const std::vector<Point>& points, int64_t k) {
  if (points.empty()) return 100;
  if (k <= points.front().at) return points.front().percent;
  for (size_t j = 0; j + 1 < points.size(); ++j) {
    const Point& a = points[j];
    const Point& b = points[j + 1];
    // Earlier segments were passed over, so k is at or after a.at here. With 0 percent at sample 0
    // and 100 percent at sample 200, sample 50 gives 100 * 50 / 200 = 25.
    if (k < b.at) return a.percent + (b.percent - a.percent) * (k - a.at) / std::max<int64_t>(1, b.at - a.at);
  }
  return points.back().percent;
}

// One tone after the other; the phase runs on across tones, so joins do not click.
std::vector<int16_t> Render(const Recipe& recipe) {
  std::vector<Point> points;
  for (const auto& p : recipe.envelope) points.push_back({int64_t(p.first) * recipe.rate / 1000, p.second});
  std::vector<int16_t> out;
  uint32_t phase = 0, seed = 0x1234567u;
  int32_t noise = 0;
  for (const Tone& t : recipe.tones) {
    const int64_t n = std::max<int64_t>(1, int64_t(t.ms) * recipe.rate / 1000);
    for (int64_t i = 0; i < n; ++i) {
      const int64_t milliHz = int64_t(t.from) * 1000 + int64_t(t.to - t.from) * 1000 * i / n;
      // A full cycle is 2^32, so the phase wraps by itself: 1000 Hz at a rate of 8000 adds
      // 536870912 per sample and comes round after 8. Thousandths of a hertz let a slide move in
      // fine steps.
      const uint32_t next = phase + uint32_t((milliHz << 32) / (int64_t(1000) * recipe.rate));
      // Noise draws a new value when the phase wraps and holds it until the next wrap, so the
      // pitch sets how fast it changes. The fixed seed makes repeated builds equal.
      if (next < phase || out.empty()) noise = int32_t((seed = seed * 1103515245u + 12345u) >> 16 & 0xFFFF) - 32768;
      const int64_t k = int64_t(out.size());
      // Both factors are percentages, hence the 10000: a wave value of 20000 at envelope 50 and
      // level 80 becomes 8000.
      out.push_back(int16_t(int64_t(wav::Wave(t.wave, phase, noise)) * EnvelopeAt(points, k) * recipe.level / 10000));
      phase = next;
    }
  }
  return out;
}

}  // namespace

SoundEffect SynthesiseSoundEffect(const std::string& text, const std::string& where) {
  Recipe recipe;
  SoundEffect effect;
  int totalMs = 0;
  for (const RecipeLine& line : ParseRecipe(text, where)) {
    const RecipeReader r(line, where);
    if (line.key == "rate") recipe.rate = RangedInt(r, 1000, 96000, "rate must be 1000 to 96000 Hz");
    else if (line.key == "level") recipe.level = RangedInt(r, 1, 100, "level must be 1 to 100 percent");
    else if (line.key == "block") effect.block = uint16_t(RangedInt(r, 8, 4096, "block must be 8 to 4096 bytes"));
    else if (line.key == "encoding") {
      r.ExpectCount(1, 1);
      effect.encoding = r.Word(0);
      if (effect.encoding != "pcm8" && effect.encoding != "pcm16" && effect.encoding != "ima")
        r.Fail("encoding must be pcm8, pcm16 or ima");
    } else if (line.key == "tone") {
      ReadTone(recipe, r);
      totalMs += recipe.tones.back().ms;
      // Tested after each tone, so the sum is refused before it can pass 20000.
      if (totalMs > kMaxMs) r.Fail("an effect lasts at most 10000 ms");
    } else if (line.key == "envelope") ReadEnvelope(recipe, r);
    else r.Fail("unknown key '" + line.key + "' (rate, encoding, block, level, tone, envelope)");
  }
  if (recipe.tones.empty()) throw BuildError(where + ": no tone = ... line");
  effect.sound.rate = uint32_t(recipe.rate);
  effect.sound.channels = 1;
  effect.sound.samples = Render(recipe);
  return effect;
}

std::vector<uint8_t> EncodeSoundEffect(const SoundEffect& effect) {
  if (effect.encoding == "pcm8") return wav::WritePcm8(effect.sound);
  if (effect.encoding == "ima") return wav::WriteIma(effect.sound, effect.block);
  return wav::WritePcm16(effect.sound);
}

}  // namespace databuild
