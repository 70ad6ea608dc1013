// The XM loader: damaged and hostile files as one table (result, error code,
// the heap as it was), and a round trip from an XmBuilder description to the
// loaded model (cells, envelopes, fade-out, sample data and loops).
#include "sound/xm_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sound/sound_kit.h"
#include "sound/xm_song.h"
#include "tests/sound/kit_fixture.h"
#include "tools/xm_builder/tracker_text.h"
#include "tools/xm_builder/xm_builder.h"

#if VARNOLT_HAVE_LIBXMP
#include <xmp.h>
#endif

namespace {

using Bytes = std::vector<uint8_t>;

// One instrument with one looped 8-bit sample and a two-row pattern.
xm::Module Small() {
  xm::Module m;
  m.channels = 2;
  xm::Recipe r;
  r.sixteenBit = false;
  r.cycles = 2;
  m.instruments.push_back(xm::MakeInstrument(r, "one"));
  m.patterns.push_back(xm::Rows(2, {"C-4 01 v40 A0F | === ", "... | D#5 01 ... 305"}));
  return m;
}

Bytes Image(const xm::Module& m) { return xm::Write(m); }
Bytes With(xm::Module m, const std::function<void(xm::Module&)>& change) {
  change(m);
  return xm::Write(m);
}
Bytes Patched(Bytes b, size_t at, uint8_t value) {
  b[at] = value;
  return b;
}
Bytes Cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}
// Offset of the first pattern in a module with the standard header.
constexpr size_t kPatterns = 336;

class XmLoaderTest : public KitTest {
 protected:
  // Loads, checks the heap, frees; returns the kit's error (0 when loaded).
  int Load(const Bytes& image, XmModule* copy = nullptr) {
    const uint32_t before = HeapAllocated();
    SoundSong* song = SoundKit::LoadSongEx(image.data(), 0, int(image.size()), SoundKit::kLoadMemory, nullptr, 0);
    const int error = SoundKit::GetError();
    if (song == nullptr) {
      EXPECT_EQ(HeapAllocated(), before) << "a refusal frees all it built";
      EXPECT_EQ(HeapVerify(), 0);
      return error == 0 ? -1 : error;
    }
    if (copy != nullptr) *copy = static_cast<XmSong*>(song)->Module();
    SoundKit::FreeSong(song);
    EXPECT_EQ(HeapAllocated(), before);
    return 0;
  }
  void SetUp() override {
    KitTest::SetUp();
    SoundKit::SetSongLoader(LoadXmSong);
  }
  void TearDown() override {
    SoundKit::SetSongLoader(nullptr);
    KitTest::TearDown();
  }
};

TEST_F(XmLoaderTest, DamagedFilesAreRefusedWithTheirCode) {
  const xm::Module m = Small();
  const Bytes good = Image(m);
  struct Case {
    const char* what;
    Bytes image;
    int error;
  };
  const Case cases[] = {
      {"the small song", good, 0},
      {"16 bytes", Cut(good, 16), 11},
      {"a small m in the magic", Patched(good, 9, 'm'), 11},
      {"byte 37 is not 0x1A", Patched(good, 37, 0x1B), 11},
      {"cut inside the name", Cut(good, 30), 11},
      {"cut inside the order table", Cut(good, 200), 11},
      {"cut inside the pattern", Cut(good, kPatterns + 12), 11},
      {"cut inside the sample data", Cut(good, good.size() - 3), 11},
      {"song length 0", With(m, [](xm::Module& x) { x.songLengthOverride = 0; }), 11},
      {"song length 300 is cut to 256", With(m, [](xm::Module& x) { x.songLengthOverride = 300; }), 0},
      {"no channels", With(m, [](xm::Module& x) { x.channelOverride = 0; }), 11},
      {"33 channels", With(m, [](xm::Module& x) { x.channelOverride = 33; }), 11},
      {"257 patterns", With(m, [](xm::Module& x) { x.patternCountOverride = 257; }), 11},
      {"256 patterns in a small file", With(m, [](xm::Module& x) { x.patternCountOverride = 256; }), 11},
      {"129 instruments", With(m, [](xm::Module& x) { x.instrumentCountOverride = 129; }), 11},
      {"an instrument of 17 samples", With(m, [](xm::Module& x) { x.instruments[0].sampleCountOverride = 17; }), 11},
      {"an instrument header of 28 bytes", With(m, [](xm::Module& x) { x.instruments[0].headerSize = 28; }), 11},
      {"an instrument header shorter than its fields",
       With(m, [](xm::Module& x) { x.instruments[0].headerSize = 200; }), 11},
      {"a pattern header of 8 bytes", With(m, [](xm::Module& x) { x.patterns[0].headerLength = 8; }), 11},
      {"a pattern header of 12 bytes", With(m, [](xm::Module& x) { x.patterns[0].headerLength = 12; }), 0},
      {"a pattern of 0 rows", With(m, [](xm::Module& x) { x.patterns[0].rows = 0; }), 11},
      {"a pattern of 257 rows", With(m, [](xm::Module& x) { x.patterns[0].rows = 257; }), 11},
      {"a note running past the packed size", With(m, [](xm::Module& x) { x.patterns[0].packedSizeDelta = -1; }), 11},
      {"packed bytes to spare", With(m, [](xm::Module& x) { x.patterns[0].packedSizeDelta = 3; }), 0},
      {"a header size past the file", Patched(Patched(good, 62, 0xFF), 63, 0x7F), 11},
      {"a sample longer than the file", With(m, [](xm::Module& x) { x.instruments[0].samples[0].lengthOverride = 1 << 20; }), 11},
  };
  for (const Case& c : cases) EXPECT_EQ(Load(c.image), c.error) << c.what;
}

TEST_F(XmLoaderTest, AFewBytesCannotAskForMuchMemory) {
  // Orders naming pattern 255 with one stored: 255 patterns of 64 empty rows
  // that share nothing but the empty cells.
  const Bytes image = With(Small(), [](xm::Module& x) { x.orders = {0, 255, 7}; });
  const uint32_t before = HeapAllocated();
  SoundSong* song = SoundKit::LoadSongEx(image.data(), 0, int(image.size()), SoundKit::kLoadMemory, nullptr, 0);
  ASSERT_NE(song, nullptr);
  const XmModule& m = static_cast<XmSong*>(song)->Module();
  EXPECT_EQ(m.patternCount, 256u);
  EXPECT_EQ(m.patterns[255].rows, 64u);
  EXPECT_EQ(m.patterns[255].cells, nullptr);
  EXPECT_LT(HeapAllocated() - before, 5 * image.size() + 16384) << "cells only for packed data";
  SoundKit::FreeSong(song);
}

TEST_F(XmLoaderTest, ASongTheHeapCannotHoldFailsWith12) {
  xm::Module big = Small();
  big.instruments[0].samples[0].frames.assign(200000, 0x1000);  // 400 KB as frames
  const Bytes image = Image(big);
  SoundKit::Close();
  UseHeap(256u << 10);
  baseline_ = HeapAllocated();
  EXPECT_EQ(Load(image), 12) << "not the critical error of an exhausted heap";
  EXPECT_EQ(Load(Image(Small())), 0);
}

TEST_F(XmLoaderTest, HeaderValuesAreSettled) {
  XmModule m{};
  const Bytes image = With(Small(), [](xm::Module& x) {
    x.orders = {0, 0, 0};
    x.restart = 3;
    x.speed = 0;
    x.bpm = 300;
  });
  ASSERT_EQ(Load(image, &m), 0);
  EXPECT_EQ(m.length, 3u);
  EXPECT_EQ(m.restart, 0u) << "a restart past the end starts from the top";
  EXPECT_EQ(m.speed, 1u);
  EXPECT_EQ(m.bpm, 255u);
  EXPECT_STREQ(std::string(m.name, 20).c_str(), "xm builder song");
  SoundSong* song = LoadXmSong(image.data(), uint32_t(image.size()));
  EXPECT_EQ(SoundKit::GetType(song), SoundSong::kTypeXm);
  EXPECT_EQ(song->MasterVolume(), 256);
  EXPECT_EQ(static_cast<XmSong*>(song)->Player().GlobalVolume(), 64);
  SoundKit::FreeSong(song);
}

// The model as it was loaded, read while the song lives.
class XmRoundTrip : public XmLoaderTest {
 protected:
  const XmModule& Loaded(const xm::Module& description) {
    image_ = xm::Write(description);
    song_ = LoadXmSong(image_.data(), uint32_t(image_.size()));
    EXPECT_NE(song_, nullptr);
    return static_cast<XmSong*>(song_)->Module();
  }
  void TearDown() override {
    SoundKit::FreeSong(song_);
    XmLoaderTest::TearDown();
  }
  Bytes image_;
  SoundSong* song_ = nullptr;
};

TEST_F(XmRoundTrip, CellsKeepEveryField) {
  xm::Module d;
  d.channels = 3;
  d.orders = {1, 0, 1};
  d.patterns.push_back(xm::Rows(3, {"C-0 01 v00 F7D | B-7 80 M4 X12 | === .. ... ...", "... .. ... 000 | ... .. ... ... | C-4"}));
  d.patterns.push_back(xm::Rows(3, {"D-4 02 p8 E93"}));
  d.patterns[1].rawCells = true;
  d.patterns.push_back(xm::Pattern{});  // stored empty: packed size 0
  d.patterns[2].rows = 32;
  xm::At(d.patterns[0], 3, 1, 1) = xm::Cell{97, 200, 0, 0, 0};
  const XmModule& m = Loaded(d);
  ASSERT_EQ(m.patternCount, 3u);
  const XmCell a = XmCellAt(m.patterns[0], 3, 0, 0), b = XmCellAt(m.patterns[0], 3, 0, 1);
  EXPECT_EQ((std::vector<int>{a.note, a.instrument, a.volume, a.effect, a.param}), (std::vector<int>{1, 1, 0x10, 15, 0x7D}));
  EXPECT_EQ((std::vector<int>{b.note, b.instrument, b.volume, b.effect, b.param}), (std::vector<int>{96, 128, 0xF4, 33, 0x12}));
  EXPECT_EQ(XmCellAt(m.patterns[0], 3, 0, 2).note, kXmKeyOff);
  const XmCell c = XmCellAt(m.patterns[0], 3, 1, 1);
  EXPECT_EQ(c.note, kXmKeyOff) << "note 97 is key off";
  EXPECT_EQ(c.instrument, 0) << "instruments past 128 are none";
  EXPECT_EQ(XmCellAt(m.patterns[0], 3, 1, 2).note, 49);
  const XmCell raw = XmCellAt(m.patterns[1], 3, 0, 0);
  EXPECT_EQ((std::vector<int>{raw.note, raw.instrument, raw.volume, raw.effect, raw.param}), (std::vector<int>{51, 2, 0xC8, 14, 0x93}));
  EXPECT_EQ(m.patterns[2].rows, 32u);
  EXPECT_EQ(m.patterns[2].cells, nullptr) << "packed size 0 shares the empty cells";
}

TEST_F(XmRoundTrip, EnvelopesFadeOutAndVibrato) {
  xm::Module d;
  xm::Recipe r;
  r.envelope = {{0, 10}, {4, 64}, {9, 70}};
  r.sustain = 1;
  r.loopStart = 0;
  r.loopEnd = 2;
  r.fadeout = 300;
  r.vibratoType = 2, r.vibratoSweep = 3, r.vibratoDepth = 4, r.vibratoRate = 5;
  d.instruments.push_back(xm::MakeInstrument(r, "env"));
  xm::Instrument odd = xm::MakeInstrument(r, "odd");
  odd.volume.points = {{0, 64}};  // one point: off
  odd.panning.points = std::vector<std::array<uint16_t, 2>>(12, {1, 2});
  odd.panning.pointCountOverride = 14;
  odd.panning.type = 7;
  odd.panning.sustain = 12;
  odd.panning.loopStart = 3, odd.panning.loopEnd = 13;
  d.instruments.push_back(odd);
  d.instruments.push_back(xm::Instrument{});
  const XmModule& m = Loaded(d);
  ASSERT_EQ(m.instrumentCount, 3u);
  const XmInstrument& in = m.instruments[0];
  EXPECT_EQ(in.volume.count, 3);
  EXPECT_EQ(in.volume.x[1], 4);
  EXPECT_EQ(in.volume.y[2], 64) << "values past 64 are 64";
  EXPECT_EQ(in.volume.type, 7);
  EXPECT_EQ(in.fadeout, 600u) << "doubled";
  EXPECT_EQ((std::vector<int>{in.vibratoType, in.vibratoSweep, in.vibratoDepth, in.vibratoRate}), (std::vector<int>{2, 3, 4, 5}));
  const XmInstrument& o = m.instruments[1];
  EXPECT_EQ(o.volume.type, 0) << "under 2 points the envelope is off";
  EXPECT_EQ(o.panning.count, 12) << "cut to 12";
  EXPECT_EQ(o.panning.type, 1) << "sustain and loop past the points are off";
  const XmInstrument& none = m.instruments[2];
  EXPECT_EQ(none.sampleCount, 0);
  for (const XmSample* s : none.samples) EXPECT_STREQ(s->name, "Invalid Sample");
  EXPECT_EQ(in.samples[1], &kXmInvalidSample) << "slots past the samples hold the placeholder";
}

TEST_F(XmRoundTrip, SampleDataLengthsAndLoops) {
  xm::Module d;
  xm::Instrument in;
  xm::Sample s8;
  s8.frames = {0x7F00, -0x8000, 0x0100, 0x7F00};  // deltas wrap as int8
  s8.loop = xm::kForwardLoop, s8.loopStart = 1, s8.loopLength = 9;
  xm::Sample s16;
  s16.sixteenBit = true;
  for (int i = 0; i < 500; ++i) s16.frames.push_back(int16_t(i % 2 ? 32767 : -32768));
  s16.loop = xm::kPingPongLoop, s16.loopStart = 100, s16.loopLength = 50;
  xm::Sample stereo;
  stereo.sixteenBit = true;
  stereo.frames = {1000, 2000, -3000};
  stereo.right = {3000, 0, -1000};
  stereo.loop = xm::kForwardLoop, stereo.loopStart = 5, stereo.loopLength = 1;
  xm::Sample empty;
  in.samples = {s8, s16, stereo, empty};
  d.instruments.push_back(in);
  const XmModule& m = Loaded(d);
  const XmInstrument& l = m.instruments[0];
  ASSERT_EQ(l.sampleCount, 4);
  ASSERT_EQ(m.sampleCount, 4u);
  const XmSample& a = *l.samples[0];
  EXPECT_EQ(std::vector<int16_t>(a.pcm->data, a.pcm->data + 4), (std::vector<int16_t>{0x7F00, -0x8000, 0x0100, 0x7F00}));
  EXPECT_EQ(a.loopStart, 1u);
  EXPECT_EQ(a.loopLength, 3u) << "loops are cut at the sample's end";
  const XmSample& b = *l.samples[1];
  EXPECT_EQ(b.length, 500u) << "16-bit: 1000 bytes are 500 frames";
  EXPECT_EQ(b.loopStart, 100u);
  EXPECT_EQ(b.loopLength, 50u);
  EXPECT_EQ(b.pcm->data[0], -32768);
  EXPECT_EQ(b.pcm->data[149], 32767);
  EXPECT_EQ(b.pcm->data[150], b.pcm->data[149]) << "ping-pong: the loop is laid out backwards after itself";
  EXPECT_EQ(b.pcm->data[199], b.pcm->data[100]);
  EXPECT_EQ(b.pcm->loopLength, 100u);
  const XmSample& c = *l.samples[2];
  EXPECT_EQ(c.length, 3u) << "two channels halve again";
  EXPECT_EQ(std::vector<int16_t>(c.pcm->data, c.pcm->data + 3), (std::vector<int16_t>{2000, 1000, -2000}));
  EXPECT_EQ(c.loopType, kXmLoopNone) << "a loop starting past the end is off";
  EXPECT_EQ(c.loopLength, 3u) << "loop off covers the whole sample";
  for (const XmSample* s : {&a, &b, &c}) {
    const uint32_t played = s->pcm->length;
    for (int k = 1; k <= 8; ++k) {
      EXPECT_EQ(s->pcm->data[-k], 0) << "cleared before";
      EXPECT_EQ(s->pcm->data[played + uint32_t(k) - 1], 0) << "cleared after";
    }
  }
  EXPECT_EQ(l.samples[3]->pcm, nullptr) << "an empty sample is silent";
  EXPECT_EQ(l.samples[3]->loopLength, 0u);
}

TEST_F(XmRoundTrip, CompressedSamplesKeepTheSilentPlaceholder) {
  xm::Module d;
  xm::Instrument in;
  xm::Sample ogg;
  ogg.rawData = {1, 2, 3, 4, 'O', 'g', 'g', 'S', 0, 0, 0, 0};
  in.samples = {ogg};
  d.instruments.push_back(in);
  const XmModule& m = Loaded(d);
  EXPECT_EQ(m.instruments[0].samples[0]->pcm, nullptr);
}

#if VARNOLT_HAVE_LIBXMP
TEST_F(XmLoaderTest, TheReferencePlayerLoadsTheGoodFiles) {
  const Bytes files[] = {
      Image(Small()),
      With(Small(), [](xm::Module& x) { x.patterns[0].headerLength = 12; }),
      With(Small(), [](xm::Module& x) { x.orders = {0, 255, 7}; }),
  };
  for (const Bytes& f : files) {
    ASSERT_EQ(Load(f), 0);
    xmp_context ctx = xmp_create_context();
    EXPECT_EQ(xmp_load_module_from_memory(ctx, f.data(), long(f.size())), 0);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
  }
}
#endif

}  // namespace
