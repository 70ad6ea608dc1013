// The replayer's exact rules: tick lengths, row timing, the pitch of C-4 and
// the tables behind it, the gain formula, key off with its fade-out, the
// song that never ends, and the song operations the game uses.
#include "sound/xm_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "sound/sound_kit.h"
#include "sound/xm_loader.h"
#include "sound/xm_pitch.h"
#include "sound/xm_song.h"
#include "sound/xm_tables.h"
#include "tests/sound/kit_fixture.h"
#include "tools/xm_builder/tracker_text.h"

namespace {

// The remainder r is carried from call to call, so the fractions of a sample are not lost. At BPM
// 125 the division is exact, 55125 / 125 = 441. At BPM 33 each tick is 1670 samples with 15 left
// over: r goes 15, 30, then 45, which makes the third tick 1671 and leaves 12.
TEST(XmTicks, LastTheTempoClockOverTheBpmWithTheRemainderCarried) {
  uint32_t r = 0;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(XmTickSamples(125, &r), 441u);
  r = 0;
  std::vector<uint32_t> at33;
  for (int i = 0; i < 33; ++i) at33.push_back(XmTickSamples(33, &r));
  EXPECT_EQ((std::vector<uint32_t>(at33.begin(), at33.begin() + 4)), (std::vector<uint32_t>{1670, 1670, 1671, 1670}));
  EXPECT_EQ(std::accumulate(at33.begin(), at33.end(), 0u), 55125u) << "33 ticks at BPM 33 are 2.5 s";
  EXPECT_EQ(r, 0u);
}

// A step is the sample advance per output sample in units of 2^-32, hence step * 22050 / 2^32
// gives Hz. Finetune has 128 parts to a semitone, so 126 is 126/1536 of an octave. The Amiga scale
// gets the wider tolerance.
TEST(XmPitch, CFourPlays8363HzOnBothScales) {
  EXPECT_EQ(XmLinearPeriod(48, 0), 4608);
  EXPECT_EQ(XmAmigaPeriod(48, 0), 1712 * kXmAmigaUnit);
  EXPECT_EQ(XmLinearStep(4608), StepForRate(8363));
  EXPECT_EQ(XmAmigaStep(1712 * kXmAmigaUnit), StepForRate(8363));
  struct Case { int note, finetune; double hz; };
  const Case cases[] = {{60, 0, 16726}, {36, 0, 4181.5}, {48, 126, 8363 * std::pow(2.0, 126 / 1536.0)}, {48, -128, 8363 / std::pow(2.0, 1 / 12.0)}, {95, 0, 8363 * std::pow(2.0, 47 / 12.0)}};
  for (const Case& c : cases) {
    for (bool linear : {true, false}) {
      const double hz = double(XmStep(linear, XmPeriod(linear, c.note, c.finetune))) * 22050 / 4294967296.0;
      EXPECT_NEAR(hz / c.hz, 1.0, linear ? 1e-4 : 2e-3) << c.note << " " << c.finetune << (linear ? " linear" : " amiga");
    }
  }
  // Going up lowers the period: on the linear scale by 64 a semitone, on the Amiga scale by a
  // ratio, so 12 semitones halve it.
  EXPECT_EQ(XmPeriodUp(true, 4608, 7), 4608 - 7 * 64);
  EXPECT_NEAR(double(XmPeriodUp(false, 27392, 12)), 13696, 1);
}

// Hashes the raw bytes in memory order, with the product wrapping at 64 bits. The result therefore
// depends on a table's element type and byte order as well as its values.
uint64_t Checksum(const void* data, size_t bytes) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < bytes; ++i) h = (h ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
  return h;
}

TEST(XmTables, WholeTablesMatchTheirChecksums) {
  EXPECT_EQ(Checksum(kXmLinearStepTable, sizeof kXmLinearStepTable), 13853187468812597335ull);
  EXPECT_EQ(Checksum(kXmAmigaPeriodTable, sizeof kXmAmigaPeriodTable), 6159725624547595850ull);
  EXPECT_EQ(Checksum(kXmVibratoTable, sizeof kXmVibratoTable), 17645274914951834488ull);
  EXPECT_EQ(Checksum(kXmAutoVibratoTable, sizeof kXmAutoVibratoTable), 3094956888695660723ull);
  EXPECT_EQ(kXmVibratoTable[16], 255);
  EXPECT_EQ(kXmAutoVibratoTable[64], 64);
}

// A song from tracker rows over one 16-bit instrument, played by hand.
class XmPlayerTest : public KitTest {
 protected:
  // The image is held in the fixture, so its bytes outlive the call. A song already in song_ is
  // not freed here: a test that loads several must free each one first.
  XmSong* Song(xm::Module m) {
    image_ = xm::Write(m);
    song_ = static_cast<XmSong*>(LoadXmSong(image_.data(), uint32_t(image_.size())));
    EXPECT_NE(song_, nullptr);
    return song_;
  }
  // Tests that need more patterns or instruments append them to the returned module, and set the
  // orders themselves.
  static xm::Module OneChannel(const std::vector<std::string>& rows, xm::Recipe r = xm::Recipe{}) {
    xm::Module m;
    m.channels = 1;
    m.instruments.push_back(xm::MakeInstrument(r, "a"));
    m.patterns.push_back(xm::Rows(1, rows));
    return m;
  }
  // The next n ticks at BPM 125.
  std::vector<int32_t> Ticks(int n) {
    std::vector<int32_t> out(size_t(n) * 441, 0);
    song_->Mix(out.data(), uint32_t(out.size()));
    return out;
  }
  // Mixes until the tick `tick` (counted from 1) has started.
  void RunTo(uint32_t tick) {
    // Mixing one sample at a time stops on the first sample of the tick, when its gain and
    // position are already set. At speed 6, row n (from 0) starts at tick 6n + 1. A tick already
    // reached mixes nothing.
    int32_t s = 0;
    while (song_->Player().Position().ticks < tick) song_->Mix(&s, 1);
  }
  const XmChannel& Ch(int i = 0) { return song_->Player().Channel(i); }
  void TearDown() override {
    SoundKit::FreeSong(song_);
    KitTest::TearDown();
  }
  std::vector<uint8_t> image_;
  XmSong* song_ = nullptr;
};

// Both F commands act on their own row. F03 shortens row 2 to 3 ticks, so pattern 0 lasts 6 + 6 +
// 3 + 3 = 18 ticks. F4B sets BPM 75, whose ticks are 55125 / 75 = 735 samples, so the next one
// starts at sample 736 of that row.
TEST_F(XmPlayerTest, RowsLastSpeedTicksAndOrdersFollowTheList) {
  xm::Module m = OneChannel({"C-4 01", "...", "... .. ... F03", "..."});
  m.patterns.push_back(xm::Rows(1, {"...", "... .. ... F4B"}));
  m.orders = {0, 1};
  Song(m);
  struct Case { uint32_t sample; int order, row, tick, speed, bpm; };
  const Case cases[] = {
      {1, 0, 0, 0, 6, 125}, {441, 0, 0, 0, 6, 125}, {442, 0, 0, 1, 6, 125}, {6 * 441 + 1, 0, 1, 0, 6, 125},
      {12 * 441 + 1, 0, 2, 0, 3, 125}, {15 * 441 + 1, 0, 3, 0, 3, 125}, {18 * 441 + 1, 1, 0, 0, 3, 125},
      {21 * 441 + 1, 1, 1, 0, 3, 75}, {21 * 441 + 735, 1, 1, 0, 3, 75}, {21 * 441 + 736, 1, 1, 1, 3, 75},
  };
  // Counts the samples mixed so far. The cases share one running song, so they must stay in
  // ascending order or the unsigned difference wraps.
  uint32_t mixed = 0;
  for (const Case& c : cases) {
    std::vector<int32_t> sum(c.sample - mixed, 0);
    song_->Mix(sum.data(), uint32_t(sum.size()));
    mixed = c.sample;
    const XmPosition& p = song_->Player().Position();
    EXPECT_EQ((std::vector<int>{p.order, p.row, p.tick, p.speed, p.bpm}), (std::vector<int>{c.order, c.row, c.tick, c.speed, c.bpm}))
        << "after " << c.sample << " samples";
  }
}

// With the envelope at 64 and the fade at 65536, the gain comes to volume * global * master / 512,
// rounded down. Full volume gives 64 * 64 * 256 / 512 = 2048; the last case gives 63 * 63 * 255 /
// 512 = 1976.7, so 1976.
TEST_F(XmPlayerTest, GainIsTheProductOfTheVolumesOver2To31) {
  struct Case { const char* rows; int master; int32_t gain; };
  const Case cases[] = {
      {"C-4 01", 256, 2048}, {"C-4 01 v20", 256, 1024}, {"C-4 01 v01", 256, 32}, {"C-4 01 ... G10", 256, 512},
      {"C-4 01 v20 G20", 128, 256}, {"C-4 01 v01 G01", 1, 0}, {"C-4 01", 0, 0}, {"C-4 01 v3F G3F", 255, 1976},
  };
  for (const Case& c : cases) {
    Song(OneChannel({c.rows}));
    // Set before the first tick, because a tick's gain is fixed when it starts.
    SoundKit::SetMasterVolume(song_, c.master);
    RunTo(1);
    EXPECT_EQ(Ch().voice.gain, c.gain) << c.rows << " at master " << c.master;
    SoundKit::FreeSong(song_);
    // Cleared so that TearDown does not free the same song again.
    song_ = nullptr;
  }
}

// Row 1 begins at tick 7, and that tick takes the first 6000. After ten fading ticks, at tick 16,
// 5536 is left; the eleventh would go below zero and stops at 0.
TEST_F(XmPlayerTest, KeyOffStartsTheFadeOutWhichReaches0OnTime) {
  xm::Recipe r;
  r.envelope = {{0, 64}, {3, 32}};
  r.sustain = 1;
  r.fadeout = 3000;  // 6000 of 65536 a tick
  Song(OneChannel({"C-4 01", "===", "...", "...", "..."}, r));
  RunTo(6);
  EXPECT_EQ(Ch().fade, 65536);
  EXPECT_EQ(Ch().volumeEnvelope.value, 32) << "held at the sustain point";
  RunTo(7);
  EXPECT_EQ(Ch().fade, 65536 - 6000) << "the key-off tick fades already";
  RunTo(7 + 9);
  EXPECT_EQ(Ch().fade, 65536 - 10 * 6000);
  RunTo(7 + 10);
  EXPECT_EQ(Ch().fade, 0);
  EXPECT_EQ(Ch().voice.gain, 0);
}

// Tick 6 is the last of the note's row and tick 7 the key off. The default recipe stands for an
// instrument without an envelope, where the gain drops to 0 with no fade.
TEST_F(XmPlayerTest, KeyOffWithoutAnEnvelopeSilencesAtOnce) {
  Song(OneChannel({"C-4 01", "===", "..."}));
  RunTo(6);
  EXPECT_GT(Ch().voice.gain, 0);
  RunTo(7);
  EXPECT_EQ(Ch().voice.gain, 0);
}

TEST_F(XmPlayerTest, TheSongGoesOnAtTheRestartOrderForever) {
  xm::Module m = OneChannel({"C-4 01 ... F03", "E-4 01", "..."});
  m.patterns.push_back(xm::Rows(1, {"G-4 01 ... 448", "... .. ... 400"}));
  m.patterns.push_back(xm::Rows(1, {"C-5 01 ... 110", "... .. ... B07"}));
  m.orders = {0, 1, 2};
  m.restart = 1;
  Song(m);
  // Order 1 starts at tick 10 (order 0: 3 rows x 3 ticks), lasts 6 + 6 ticks.
  const std::vector<int32_t> first = Ticks(9 + 12);
  const std::vector<int32_t> second = Ticks(12);
  const std::vector<int32_t> third = Ticks(12);
  // The first pass enters order 1 from order 0 and the later ones through the jump, so equal
  // samples also show that no effect state leaks from one pass into the next.
  EXPECT_EQ(std::vector<int32_t>(first.end() - 12 * 441, first.end()), second);
  EXPECT_EQ(second, third) << "a jump past the end goes to the restart order too";
  EXPECT_EQ(song_->Order(), 1);
}

TEST_F(XmPlayerTest, SetOrderPlaysRow0OfThatOrderNextKeepingTempoAndNotes) {
  xm::Module m = OneChannel({"C-4 01 ... F03", "... .. ... F50", "...", "..."});
  m.patterns.push_back(xm::Rows(1, {"...", "..."}));
  m.orders = {0, 0, 1};
  Song(m);
  SoundKit::PlaySong(song_);
  // Tick 5 is the middle of row 1, whose F50 has set BPM 80. The new order cuts that row short at
  // tick 6, while GetOrder reports it at once.
  RunTo(5);
  EXPECT_TRUE(SoundKit::SetOrder(song_, 2));
  EXPECT_EQ(SoundKit::GetOrder(song_), 2);
  RunTo(6);
  const XmPosition& p = song_->Player().Position();
  EXPECT_EQ((std::vector<int>{p.order, p.row, p.tick, p.speed, p.bpm}), (std::vector<int>{2, 0, 0, 3, 80}));
  EXPECT_NE(Ch().voice.sample, nullptr) << "the note rings on";
  SoundKit::SetOrder(song_, 3);
  SoundKit::SetOrder(song_, -1);
  EXPECT_EQ(SoundKit::GetOrder(song_), 2) << "orders outside the list are ignored";
  SoundKit::StopSong(song_);
}

TEST_F(XmPlayerTest, MasterVolumeActsFromTheNextTick) {
  Song(OneChannel({"C-4 01", "..."}));
  // One whole tick and 100 samples of the second, so 341 samples of that tick are still to come
  // when the master volume changes.
  std::vector<int32_t> sum(441 + 100, 0);
  song_->Mix(sum.data(), uint32_t(sum.size()));
  SoundKit::SetMasterVolume(song_, 0);
  std::vector<int32_t> rest(441 * 2 - 100, 0);
  song_->Mix(rest.data(), uint32_t(rest.size()));
  int32_t heard = 0;
  for (size_t i = 0; i < 341; ++i) heard |= rest[i];
  EXPECT_NE(heard, 0) << "the tick that was playing ends as it was";
  for (size_t i = 341; i < rest.size(); ++i) ASSERT_EQ(rest[i], 0) << i;
}

TEST_F(XmPlayerTest, NotesPastTheInstrumentsOrSamplesPlayNothing) {
  xm::Module m = OneChannel({"C-4 05", "C-4 01", "C-4 03", "...", "..."});
  m.instruments.push_back(xm::Instrument{});
  m.instruments.push_back(xm::MakeInstrument(xm::Recipe{}, "mapped"));
  // Instruments count from 1 in the rows, so index 2 is instrument 03. Entry 48 of its note map is
  // C-4.
  m.instruments[2].noteMap[48] = 7;
  // Both cells name instrument 1, which row 1 shows to be playable, so only the note number can
  // keep them silent.
  xm::At(m.patterns[0], 1, 3, 0) = xm::Cell{100, 1, 0, 0, 0};
  xm::At(m.patterns[0], 1, 4, 0) = xm::Cell{254, 1, 0, 0, 0};
  Song(m);
  RunTo(1);
  EXPECT_EQ(Ch().voice.sample, nullptr) << "instrument 5 of 3";
  RunTo(7);
  EXPECT_NE(Ch().voice.sample, nullptr);
  RunTo(13);
  EXPECT_EQ(Ch().voice.sample, nullptr) << "a note map entry past the samples";
  RunTo(25);
  EXPECT_EQ(Ch().voice.sample, nullptr) << "notes 98..254 are no notes";
}

}  // namespace
