// The effects the game plays, as the demo archive holds them: each decodes
// with the module's own reader, short, and among them the codings the reader
// must handle (8-bit, 11025 Hz, IMA ADPCM).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/wav_reader.h"
#include "tests/data/data_archive.h"
#include "tests/support/demo_module.h"
#include "tests/support/sound_samples.h"

namespace {

TEST(DemoEffects, EveryEffectTheGamePlaysDecodes) {
  datatest::DataArchive demo;
  std::string why;
  ASSERT_TRUE(demo.Open(datatest::ReadFileBytes(DemoArchive()), &why)) << why;
  const char* names[] = {"sfx/switchon.wav", "sfx/getitem.wav",  "sfx/giveitem.wav",
                         "sfx/book.wav",     "sfx/death.wav",    "sfx/levelup.wav",
                         "sfx/winbattle.wav", "sfx/magic/drink.wav", "sfx/magic/dispel.wav"};
  int eightBit = 0, lowRate = 0, ima = 0;
  for (const char* name : names) {
    const std::vector<uint8_t> file = demo.ReadOrEmpty(name);
    WavLayout layout;
    ASSERT_TRUE(ParseWav(file.data(), uint32_t(file.size()), &layout)) << name;
    EXPECT_LE(layout.frames, layout.rate) << name << " lasts under a second";
    std::vector<int16_t> frames(layout.frames);
    DecodeWav(layout, frames.data());
    EXPECT_GT(Peak(frames), 4000) << name << " is heard";
    EXPECT_LT(file.size(), 65536u) << name << " is small enough for a fuzz seed";
    eightBit += layout.format == kWavPcm && layout.bits == 8;
    lowRate += layout.rate == 11025;
    ima += layout.format == kWavImaAdpcm;
  }
  EXPECT_GE(eightBit, 1);
  EXPECT_GE(lowRate, 1);
  EXPECT_GE(ima, 1);
}

}  // namespace
