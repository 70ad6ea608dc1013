// The title music through the module over the demo archive: after start-up
// the sound manager plays "music/title-ending.xm" from data.zip (as the
// game's title will), and what the kit mixes from the next block on is
// exactly the kit's own rendering of the same file loaded by hand.
#include <gtest/gtest.h>

#include <vector>

#include "sound/sound_kit.h"
#include "sound/vt_sound.h"
#include "sound/xm_song.h"
#include "tests/data/data_archive.h"
#include "tests/support/demo_module.h"

namespace {

constexpr uint32_t kBlock = SoundKit::kMixBlock;
constexpr int kBlocks = 24;  // 2.2 s: the first rows of the title theme

std::vector<int16_t> MixBlocks(int n) {
  std::vector<int16_t> out(size_t(n) * kBlock);
  for (int i = 0; i < n; ++i) SoundKit::Mix(out.data() + size_t(i) * kBlock, kBlock);
  return out;
}

class TitleMusicTest : public DemoModuleTest {};

TEST_F(TitleMusicTest, PlaysFromTheArchiveExactlyAsTheKitRendersTheFile) {
  Init(DemoOptions());
  ASSERT_NE(gVtSound, nullptr);
  ASSERT_TRUE(SoundKit::Running());
  gVtSound->PlayMusic("music/title-ending.xm", 256);
  ASSERT_NE(gVtSound->Song(), nullptr) << "the song loaded and plays";
  EXPECT_EQ(gVtSound->GetMusicOrder(), 0);
  const std::vector<int16_t> played = MixBlocks(kBlocks);
  gVtSound->StopMusic();

  datatest::DataArchive demo;
  std::string why;
  ASSERT_TRUE(demo.Open(datatest::ReadFileBytes(DemoArchive()), &why)) << why;
  const std::vector<uint8_t> image = demo.ReadOrEmpty("music/title-ending.xm");
  SoundSong* song = SoundKit::LoadSongEx(image.data(), 0, int(image.size()), SoundKit::kLoadMemory, nullptr, 0);
  ASSERT_NE(song, nullptr);
  const XmModule& m = static_cast<XmSong*>(song)->Module();
  EXPECT_GE(m.channels, 4u);
  EXPECT_GE(m.length, 4u) << "the title at order 0, the ending later";
  EXPECT_LT(image.size(), 16384u) << "small";
  SoundKit::SetMasterVolume(song, VTSOUND::ScaleVolume(256, int32_t(gVtSound->MusicVolume())));
  SoundKit::PlaySong(song);
  const std::vector<int16_t> rendered = MixBlocks(kBlocks);
  SoundKit::FreeSong(song);

  ASSERT_EQ(played.size(), rendered.size());
  for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], rendered[i]) << "sample " << i;
  int32_t peak = 0;
  for (int16_t s : played) peak = std::max(peak, s < 0 ? -int32_t(s) : int32_t(s));
  EXPECT_GT(peak, 2000) << "the music is heard";
}

TEST_F(TitleMusicTest, TheEndingIsAJumpToOrder2) {
  Init(DemoOptions());
  gVtSound->PlayMusic("music/title-ending.xm", 256);
  MixBlocks(1);
  gVtSound->SetMusicOrder(2);
  EXPECT_EQ(gVtSound->GetMusicOrder(), 2);
  MixBlocks(40);
  EXPECT_GE(gVtSound->GetMusicOrder(), 2) << "the ending loops on its own orders";
}

}  // namespace
