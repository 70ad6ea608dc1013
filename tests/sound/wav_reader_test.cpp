// The WAV reader through SoundKit::SampleLoad: each supported coding decodes
// to the exact mono frames, IMA against hand-worked blocks, and every broken
// or unsupported header gives null and allocates nothing.
#include "sound/wav_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/sound/kit_fixture.h"
#include "tools/wav/wav_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Frames = std::vector<int16_t>;

class WavTest : public KitTest {
 protected:
  SoundSample* Load(const Bytes& file) {
    SoundSample* s = SoundKit::SampleLoad(SoundKit::kFreeSample, file.data(), 0x8130, 0, int(file.size()));
    if (s != nullptr) samples_.push_back(s);
    return s;
  }
  static Frames FramesOf(const SoundSample* s) { return Frames(s->data, s->data + s->length); }
};

wav::Sound Sound(uint32_t rate, int channels, Frames samples) {
  wav::Sound s;
  s.rate = rate;
  s.channels = channels;
  s.samples = std::move(samples);
  return s;
}

// A ramp through the whole range with a few jumps, so coders see everything.
Frames Signal(size_t n, int channels) {
  Frames out;
  for (size_t i = 0; i < n; ++i) {
    for (int c = 0; c < channels; ++c) out.push_back(int16_t(int(i * 977 + size_t(c) * 20011) % 65536 - 32768));
  }
  return out;
}

Frames ToMono(const Frames& interleaved, int channels) {
  if (channels == 1) return interleaved;
  Frames out;
  for (size_t i = 0; i + 1 < interleaved.size(); i += 2) out.push_back(int16_t((interleaved[i] + interleaved[i + 1]) >> 1));
  return out;
}

TEST_F(WavTest, PcmDecodesToMonoFramesAtTheFilesRate) {
  struct Case {
    const char* what;
    wav::Sound sound;
    bool eightBit;
    Frames expected;
  };
  const Case cases[] = {
      {"16-bit mono", Sound(22050, 1, {0, 1, -1, 32767, -32768}), false, {0, 1, -1, 32767, -32768}},
      {"16-bit at 11025 Hz", Sound(11025, 1, {5, 6}), false, {5, 6}},
      {"16-bit stereo, (l + r) >> 1", Sound(22050, 2, {-3, 0, 32767, 32767, -32768, -32768, 1, 2}), false,
       {-2, 32767, -32768, 1}},
      {"8-bit: (u - 128) << 8", Sound(8000, 1, {-32768, -256, 0, 255, 32767}), true, {-32768, -256, 0, 0, 32512}},
      {"8-bit stereo", Sound(22050, 2, {-32768, 32767, 256, 512}), true, {-128, 384}},
  };
  for (const Case& c : cases) {
    SoundSample* s = Load(c.eightBit ? wav::WritePcm8(c.sound) : wav::WritePcm16(c.sound));
    ASSERT_NE(s, nullptr) << c.what;
    EXPECT_EQ(s->rate, c.sound.rate) << c.what;
    EXPECT_EQ(FramesOf(s), c.expected) << c.what;
    EXPECT_EQ(s->loopMode, kLoopOff);
    EXPECT_EQ(s->loopStart, 0u);
    EXPECT_EQ(s->loopLength, s->length) << "a loop covers the whole sample";
  }
}

// Predictor 0 and step index 0, then nibbles 7, 0, F, 8 (low nibble first):
// 0 -> +11 (index 8) -> +2 (index 7) -> -25 (index 15) -> -3.
TEST_F(WavTest, ImaMonoMatchesAHandWorkedBlock) {
  const Bytes block = {0x00, 0x00, 0x00, 0x00, 0x07, 0x8F};
  const Bytes file = wav::Riff({wav::FormatChunk(wav::kFormatIma, 1, 22050, 4, 6, 5), {"data", block}});
  SoundSample* s = Load(file);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(FramesOf(s), (Frames{0, 11, 13, -12, -15}));
}

// A step index of 100 is taken as 88; the sum saturates at both ends.
TEST_F(WavTest, ImaClampsTheStepIndexAndThePredictor) {
  const Bytes block = {0xFF, 0x7F, 100, 0x00, 0xF7};
  const Bytes file = wav::Riff({wav::FormatChunk(wav::kFormatIma, 1, 22050, 4, 5, 3), {"data", block}});
  SoundSample* s = Load(file);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(FramesOf(s), (Frames{32767, 32767, 32767 - 61436}));
}

// Two channels take turns in groups of 4 bytes: left nibbles 7, 0 x 7 make
// 11, 13, 14 ... 19; the right stays 0; the mono frame is (l + r) >> 1.
TEST_F(WavTest, ImaStereoTakesTurnsInGroupsOfFourBytes) {
  const Bytes block = {0, 0, 0, 0, 0, 0, 0, 0, 0x07, 0, 0, 0, 0, 0, 0, 0};
  const Bytes file = wav::Riff({wav::FormatChunk(wav::kFormatIma, 2, 22050, 4, 16, 9), {"data", block}});
  SoundSample* s = Load(file);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(FramesOf(s), (Frames{0, 5, 6, 7, 7, 8, 8, 9, 9}));
}

// The writer's encoder predicts what a decoder makes of its file; the short
// last block decodes as far as its bytes go.
TEST_F(WavTest, ImaFilesDecodeToWhatTheEncoderPredicted) {
  struct Case { int channels; uint16_t block; size_t frames; };
  for (const Case& c : {Case{1, 256, 1200}, Case{1, 36, 61}, Case{2, 512, 1500}, Case{2, 24, 37}}) {
    std::vector<int16_t> decoded;
    const Bytes file = wav::WriteIma(Sound(22050, c.channels, Signal(c.frames, c.channels)), c.block, &decoded);
    SoundSample* s = Load(file);
    ASSERT_NE(s, nullptr) << c.channels << " channels, block " << c.block;
    EXPECT_EQ(FramesOf(s), ToMono(decoded, c.channels)) << c.channels << " channels, block " << c.block;
    EXPECT_GE(s->length, c.frames);
    EXPECT_LT(s->length, c.frames + 8) << "only the last group is padded";
  }
}

TEST_F(WavTest, OtherChunksAndOddSizesAreWalkedOver) {
  const wav::Chunk format = wav::FormatChunk(wav::kFormatPcm, 1, 22050, 8, 1);
  Bytes file = wav::Riff({{"LIST", {1, 2, 3}}, format, {"junk", {}}, {"data", {0x80, 0x81, 0x7F}}});
  SoundSample* s = Load(file);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(FramesOf(s), (Frames{0, 256, -256}));
  file.pop_back();  // the data chunk's pad byte, missing at the end of the image
  EXPECT_NE(Load(file), nullptr);
}

TEST_F(WavTest, LoadsOnlyFromMemoryAndReadsTheGivenSegment) {
  const Bytes wavFile = wav::WritePcm16(Sound(22050, 1, {1, 2, 3}));
  Bytes padded(7 + wavFile.size(), 0xEE);
  std::copy(wavFile.begin(), wavFile.end(), padded.begin() + 7);
  SoundSample* s = SoundKit::SampleLoad(SoundKit::kFreeSample, padded.data(), 0x8130, 7, int(wavFile.size()));
  ASSERT_NE(s, nullptr);
  samples_.push_back(s);
  EXPECT_EQ(FramesOf(s), (Frames{1, 2, 3}));
  EXPECT_EQ(SoundKit::SampleLoad(SoundKit::kFreeSample, wavFile.data(), 0x0130, 0, int(wavFile.size())), nullptr);
  EXPECT_EQ(SoundKit::SampleLoad(SoundKit::kFreeSample, nullptr, 0x8130, 0, 100), nullptr);
  EXPECT_EQ(SoundKit::SampleLoad(SoundKit::kFreeSample, wavFile.data(), 0x8130, -1, int(wavFile.size())), nullptr);
  EXPECT_EQ(SoundKit::SampleLoad(SoundKit::kFreeSample, wavFile.data(), 0x8130, 0, 0), nullptr);
}

// Damage done to a good 16-bit mono file, or a header written wrongly.
struct Broken {
  const char* what;
  std::function<Bytes()> make;
};

Bytes Pcm16(Frames frames = {1, 2, 3, 4}) { return wav::WritePcm16(Sound(22050, 1, std::move(frames))); }

Bytes WithFormat(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t align, uint16_t perBlock = 0,
                 Bytes data = Bytes(64, 0)) {
  return wav::Riff({wav::FormatChunk(format, channels, rate, bits, align, perBlock), {"data", std::move(data)}});
}

Bytes Patched(size_t offset, uint32_t value, int width) {
  Bytes file = Pcm16();
  if (width == 2) wav::Put16(file, offset, uint16_t(value));
  else wav::Put32(file, offset, value);
  return file;
}

// The good file: "RIFF" size "WAVE", "fmt " 16 at 12, fields from 20, "data" at 36.
TEST_F(WavTest, BrokenOrUnsupportedFilesGiveNullAndAllocateNothing) {
  const Broken cases[] = {
      {"empty", [] { return Bytes(); }},
      {"11 bytes", [] {
         Bytes file = Pcm16();
         file.resize(11);
         return file;
       }},
      {"not RIFF", [] { return Patched(0, 0x46464952 + 1, 4); }},
      {"not WAVE", [] { return Patched(8, 0x45564157 + 1, 4); }},
      {"no fmt chunk", [] { return wav::Riff({{"data", {1, 2}}}); }},
      {"no data chunk", [] { return wav::Riff({wav::FormatChunk(1, 1, 22050, 16, 2)}); }},
      {"fmt of 14 bytes", [] {
         wav::Chunk f = wav::FormatChunk(1, 1, 22050, 16, 2);
         f.bytes.resize(14);
         return wav::Riff({f, {"data", {1, 2}}});
       }},
      {"fmt runs past the image", [] { return Patched(16, 4000, 4); }},
      {"data runs past the image", [] { return Patched(40, 9, 4); }},
      {"data size 0xFFFFFFFF", [] { return Patched(40, 0xFFFFFFFFu, 4); }},
      {"no frame in the data", [] { return Pcm16({}); }},
      {"0 channels", [] { return Patched(22, 0, 2); }},
      {"3 channels", [] { return Patched(22, 3, 2); }},
      {"999 Hz", [] { return Patched(24, 999, 4); }},
      {"96001 Hz", [] { return Patched(24, 96001, 4); }},
      {"PCM of 12 bits", [] { return Patched(34, 12, 2); }},
      {"PCM of 24 bits", [] { return WithFormat(1, 1, 22050, 24, 3); }},
      {"float samples", [] { return WithFormat(3, 1, 22050, 32, 4); }},
      {"extensible format", [] { return WithFormat(0xFFFE, 1, 22050, 16, 2); }},
      {"IMA of 3 bits", [] { return WithFormat(0x11, 1, 22050, 3, 256, 505); }},
      {"IMA block align 0", [] { return WithFormat(0x11, 1, 22050, 4, 0, 1); }},
      {"IMA block shorter than its header", [] { return WithFormat(0x11, 2, 22050, 4, 7, 1); }},
      {"IMA stereo block off the groups", [] { return WithFormat(0x11, 2, 22050, 4, 20, 13); }},
      {"IMA 0 samples per block", [] {
         wav::Chunk f = wav::FormatChunk(0x11, 1, 22050, 4, 256, 505);
         wav::Put16(f.bytes, 18, 0);
         return wav::Riff({f, {"data", Bytes(256, 0)}});
       }},
      {"IMA more samples per block than bytes", [] { return WithFormat(0x11, 1, 22050, 4, 256, 506); }},
      {"IMA data shorter than a header", [] { return WithFormat(0x11, 2, 22050, 4, 16, 9, Bytes(7, 0)); }},
      {"more than 2^20 frames", [] { return WithFormat(1, 1, 22050, 8, 1, 0, Bytes((1u << 20) + 1, 0x80)); }},
  };
  for (const Broken& c : cases) {
    const Bytes file = c.make();
    const uint32_t before = HeapAllocated();
    EXPECT_EQ(Load(file), nullptr) << c.what;
    EXPECT_EQ(HeapAllocated(), before) << c.what;
    EXPECT_EQ(SoundKit::GetError(), SoundKit::kErrorBadFile) << c.what;
  }
  EXPECT_NE(Load(Pcm16()), nullptr) << "the undamaged file loads";
  EXPECT_NE(Load(WithFormat(1, 1, 22050, 8, 1, 0, Bytes(1u << 20, 0x80))), nullptr) << "2^20 frames load";
}

}  // namespace
