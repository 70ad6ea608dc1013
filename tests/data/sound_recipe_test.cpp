// .sfx sources: what the synthesis makes (length, pitch, level, envelope),
// that every encoding reads back with the module's WAV reader, and the
// mistakes the builder refuses with the file and line.
#include "tools/data_builder/sound_recipe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/wav_reader.h"
#include "tests/data/build_refusal.h"
#include "tests/support/sound_samples.h"

namespace {

using databuild::SoundEffect;

// Turns recipe text into samples and measures them, since exact sample values would tie the tests
// to the rounding of each waveform. Make is the one way in: the shape tests count sign changes and
// take peaks over ranges of its output, the encoding test sends the output through
// EncodeSoundEffect, ParseWav and DecodeWav and compares it with what went in, and the last test
// expects Make to throw. The path sfx/t.sfx is only a label for the messages; no such file is
// read.
SoundEffect Make(const std::string& text) { return databuild::SynthesiseSoundEffect(text, "sfx/t.sfx"); }

// Counts changes of sign, with 0 taken as positive, so a wave that touches 0 on its way is not
// counted twice. A plain tone gives two per cycle: 441 Hz for 0.1 s is 44.1 cycles, about 88
// changes.
int Crossings(const std::vector<int16_t>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n;
}

TEST(SoundRecipes, TonesFollowOneAnotherAtTheirPitch) {
  const SoundEffect e = Make("rate = 22050\nlevel = 100\ntone = sine, 100, 441\ntone = square, 50, 882\n");
  // The length is rate times milliseconds over 1000, rounded down for each tone: 22050 * 50 / 1000
  // = 1102.5 gives 1102.
  ASSERT_EQ(e.sound.samples.size(), 2205u + 1102u);
  const std::vector<int16_t> sine(e.sound.samples.begin(), e.sound.samples.begin() + 2205);
  const std::vector<int16_t> square(e.sound.samples.begin() + 2205, e.sound.samples.end());
  EXPECT_NEAR(Crossings(sine), 88, 1) << "441 Hz for 100 ms";
  EXPECT_NEAR(Crossings(square), 88, 1) << "882 Hz for 50 ms";
  // A sine at 50 samples a cycle can miss its top by up to half a step, 3.6 degrees, which still
  // leaves about 32702; the square wave sits at full level.
  EXPECT_GE(Peak(sine), 32600);
  EXPECT_EQ(Peak(square), 32767);
}

TEST(SoundRecipes, LevelAndEnvelopeShapeTheEffect) {
  // The envelope is a list of time and level pairs, here up from 0 to 100 at the middle and back
  // to 0. A tenth of the way in it stands at 20 %, so the first 100 samples stay below 16383 *
  // 0.2, about 3277.
  const SoundEffect e = Make("rate = 10000\nlevel = 50\ntone = square, 100, 500\nenvelope = 0, 0, 50, 100, 100, 0\n");
  const std::vector<int16_t>& s = e.sound.samples;
  ASSERT_EQ(s.size(), 1000u);
  EXPECT_EQ(s[0], 0) << "the envelope starts at 0";
  EXPECT_EQ(Peak(s), 16383) << "50 % at the envelope's top";
  EXPECT_LT(Peak(s, 0, 100), 3500) << "rising";
  EXPECT_LT(Peak(s, 990), 1000) << "falling";
}

TEST(SoundRecipes, SlidesAndNoiseStayInRange) {
  // The fourth value of the first tone is the pitch it slides to. No level is given, so the peak
  // may reach 80 % of 32767, about 26214.
  const SoundEffect e = Make("rate = 11025\ntone = saw, 200, 2000, 100\ntone = noise, 100, 4000\ntone = triangle, 50, 300\n"
                             "tone = silence, 20, 300\n");
  const std::vector<int16_t>& s = e.sound.samples;
  ASSERT_EQ(s.size(), 2205u + 1102u + 551u + 220u);
  EXPECT_LE(Peak(s), 26214) << "80 % by default";
  EXPECT_GT(Peak(s, 2205, 3307), 10000) << "the noise is heard";
  EXPECT_EQ(Peak(s, s.size() - 220), 0) << "silence";
  // Noise must come out the same each time, so that building the same source twice gives the same
  // sound.
  EXPECT_EQ(Make("tone = noise, 100, 4000\n").sound.samples, Make("tone = noise, 100, 4000\n").sound.samples);
}

TEST(SoundRecipes, EveryEncodingReadsBack) {
  struct Case { const char* encoding; uint16_t format, bits; };
  for (const Case& c : {Case{"pcm16", kWavPcm, 16}, Case{"pcm8", kWavPcm, 8}, Case{"ima", kWavImaAdpcm, 4}}) {
    const SoundEffect e = Make(std::string("rate = 11025\nencoding = ") + c.encoding + "\nblock = 128\ntone = sine, 100, 500\n");
    const std::vector<uint8_t> file = databuild::EncodeSoundEffect(e);
    WavLayout layout;
    ASSERT_TRUE(ParseWav(file.data(), uint32_t(file.size()), &layout)) << c.encoding;
    EXPECT_EQ(layout.format, c.format) << c.encoding;
    EXPECT_EQ(layout.bits, c.bits) << c.encoding;
    EXPECT_EQ(layout.rate, 11025u);
    EXPECT_GE(layout.frames, 1102u) << c.encoding;
    // IMA packs two frames into a byte, so the last byte may bring one frame more than the recipe
    // made.
    EXPECT_LE(layout.frames, 1102u + 1) << c.encoding;
    // Sized from the layout, since decoding may yield that extra frame; the comparison stops at
    // 1102, where the original samples end.
    std::vector<int16_t> decoded(layout.frames);
    DecodeWav(layout, decoded.data());
    // IMA needs a few frames to reach the signal's slope.
    for (size_t i = 40; i < 1102; ++i) ASSERT_NEAR(decoded[i], e.sound.samples[i], 2500) << c.encoding << " at " << i;
  }
}

TEST(SoundRecipes, MistakesNameTheFileAndLine) {
  struct Case { const char* text; const char* message; };
  // Each message must open the refusal. Two tones of 6000 ms are each allowed, but their sum of
  // 12000 is not, and the second one's line is blamed. A recipe without a tone has no line to
  // blame, so its message gives the file alone.
  const Case cases[] = {
      {"tone = sine, 10, 440\nspeed = 3\n", "sfx/t.sfx:2: unknown key 'speed'"},
      {"tone = hum, 10, 440\n", "sfx/t.sfx:1: waveform must be"},
      {"tone = sine, 0, 440\n", "sfx/t.sfx:1: a tone lasts 1 to 10000 ms"},
      {"tone = sine, 10, 0\n", "sfx/t.sfx:1: pitch must be"},
      {"tone = sine, 10, 440, 30000\n", "sfx/t.sfx:1: pitch must be"},
      {"tone = sine, 10\n", "sfx/t.sfx:1: 'tone' takes 3 to 4 values"},
      {"tone = sine, 6000, 440\ntone = sine, 6000, 440\n", "sfx/t.sfx:2: an effect lasts at most 10000 ms"},
      {"rate = 500\ntone = sine, 10, 440\n", "sfx/t.sfx:1: rate must be"},
      {"encoding = mp3\ntone = sine, 10, 440\n", "sfx/t.sfx:1: encoding must be"},
      {"level = 0\ntone = sine, 10, 440\n", "sfx/t.sfx:1: level must be"},
      {"block = 4\ntone = sine, 10, 440\n", "sfx/t.sfx:1: block must be"},
      {"tone = sine, 10, 440\nenvelope = 0, 10, 5\n", "sfx/t.sfx:2: envelope takes pairs"},
      {"tone = sine, 10, 440\nenvelope = 5, 10, 5, 20\n", "sfx/t.sfx:2: envelope times must rise"},
      {"tone = sine, 10, 440\nenvelope = 0, 101\n", "sfx/t.sfx:2: envelope levels are 0 to 100"},
      {"rate = 22050\n", "sfx/t.sfx: no tone"},
  };
  for (const Case& c : cases) {
    const std::string message = datatest::Refusal([&] { Make(c.text); });
    EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.text << " gave: " << message;
  }
}

}  // namespace
