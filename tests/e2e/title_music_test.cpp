// The title music through the module over the demo archive: the sound
// manager plays "music/title-ending.xm" from data.zip (as the game's title
// will), and what the kit mixes is exactly the kit's own rendering of the
// same file loaded by hand: straight from the kit, and as varnolt-run
// captures it in both sound modes, where the game's start plays it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless_runner.h"
#include "sound/sound_kit.h"
#include "sound/vt_sound.h"
#include "sound/xm_song.h"
#include "tests/support/demo_archive.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr char kTitleMusic[] = "music/title-ending.xm";
constexpr uint32_t kBlock = SoundKit::kMixBlock;
constexpr int kBlocks = 24;        // 2.2 s: the first rows of the title theme
constexpr uint32_t kFrames = 24;   // 0.96 s of varnolt-run at 40 ms a frame
constexpr uint32_t kFrameMs = 40;

std::vector<int16_t> MixBlocks(int n) {
  std::vector<int16_t> out(size_t(n) * kBlock);
  for (int i = 0; i < n; ++i) SoundKit::Mix(out.data() + size_t(i) * kBlock, kBlock);
  return out;
}

class TitleMusicTest : public DemoModuleTest {
 protected:
  // The kit's own rendering of the file read by hand from the archive, at
  // the master volume the sound manager gives it: blocks from its start.
  // Needs a running module.
  // At the manager's music volume, or at `musicVolume` when given.
  std::vector<int16_t> KitRendering(int blocks, int32_t musicVolume = -1) {
    gVtSound->StopMusic();  // the game's start plays the title too
    const std::vector<uint8_t> image = DemoMember(kTitleMusic);
    EXPECT_FALSE(image.empty()) << kTitleMusic;
    SoundSong* song = SoundKit::LoadSongEx(image.data(), 0, int(image.size()), SoundKit::kLoadMemory, nullptr, 0);
    EXPECT_NE(song, nullptr);
    if (song == nullptr) return {};
    const XmModule& m = static_cast<XmSong*>(song)->Module();
    EXPECT_GE(m.channels, 4u);
    EXPECT_GE(m.length, 4u) << "the title at order 0, the ending later";
    EXPECT_LT(image.size(), 16384u) << "small";
    const int32_t volume = musicVolume >= 0 ? musicVolume : int32_t(gVtSound->MusicVolume());
    SoundKit::SetMasterVolume(song, VTSOUND::ScaleVolume(256, volume));
    SoundKit::PlaySong(song);
    const std::vector<int16_t> rendered = MixBlocks(blocks);
    SoundKit::FreeSong(song);
    return rendered;
  }

  // What varnolt-run writes with --audio-out in a sound mode when the title
  // music starts right after command 1: the WAV's samples, empty when it is
  // not a 16-bit mono 22050 Hz file as long as the run's virtual time.
  std::vector<int16_t> CaptureRun(uint32_t soundMode) {
    host::RunOptions o;
    o.launcher = DemoOptions();
    o.launcher.soundMode = soundMode;
    o.frames = kFrames;
    o.frameMs = kFrameMs;
    o.quiet = true;
    o.audioOut = dir_.File("mode" + std::to_string(soundMode) + ".wav");
    host::HeadlessRunner runner(o);
    // The game's start plays the title; at full music volume it is the
    // kit's rendering of the file at 256.
    runner.SetAfterInit([](host::Launcher&) { gVtSound->SetMusicVolume(256); });
    EXPECT_EQ(runner.Run().exitCode, 0);
    const uint64_t length = uint64_t(runner.clock().NowMs() - o.startMs) * 22050 / 1000;
    std::vector<int16_t> samples = CapturedSamples(datatest::ReadFileBytes(o.audioOut));
    if (samples.size() != length) samples.clear();
    return samples;
  }

  TempDir dir_;
};

TEST_F(TitleMusicTest, PlaysFromTheArchiveExactlyAsTheKitRendersTheFile) {
  Init(DemoOptions());
  ASSERT_NE(gVtSound, nullptr);
  ASSERT_TRUE(SoundKit::Running());
  gVtSound->PlayMusic(kTitleMusic, 256);
  ASSERT_NE(gVtSound->Song(), nullptr) << "the song loaded and plays";
  EXPECT_EQ(gVtSound->GetMusicOrder(), 0);
  const std::vector<int16_t> played = MixBlocks(kBlocks);
  gVtSound->StopMusic();

  const std::vector<int16_t> rendered = KitRendering(kBlocks);
  ASSERT_EQ(played.size(), rendered.size());
  for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], rendered[i]) << "sample " << i;
  EXPECT_GT(Peak(played), 2000) << "the music is heard";
}

// The music starts before the first request, so the frames' samples are
// the kit's rendering from its first sample on, whichever side of the
// launcher mixes; the shutdown's farewell (the clock runs on inside command
// 4, which answers no request) is silence.
TEST_F(TitleMusicTest, VarnoltRunCapturesTheKitsRenderingInBothSoundModes) {
  constexpr size_t kPlayed = kFrames * kFrameMs * 22050 / 1000;
  const std::vector<int16_t> captures[] = {CaptureRun(kSoundModePolled), CaptureRun(kSoundModeStream)};
  Init(DemoOptions());
  const std::vector<int16_t> rendered = KitRendering(int((kPlayed + kBlock - 1) / kBlock), 256);
  ASSERT_GE(rendered.size(), kPlayed);
  EXPECT_GT(Peak(rendered), 2000) << "the music is heard";
  for (uint32_t mode : {1u, 2u}) {
    const std::vector<int16_t>& c = captures[mode - 1];
    ASSERT_GT(c.size(), kPlayed) << "sound mode " << mode << ": a 16-bit mono 22050 Hz WAV as long as the run";
    for (size_t i = 0; i < kPlayed; ++i) ASSERT_EQ(c[i], rendered[i]) << "sound mode " << mode << ", sample " << i;
    for (size_t i = kPlayed; i < c.size(); ++i) ASSERT_EQ(c[i], 0) << "sound mode " << mode << ", sample " << i;
  }
}

TEST_F(TitleMusicTest, TheEndingIsAJumpToOrder2) {
  Init(DemoOptions());
  gVtSound->PlayMusic(kTitleMusic, 256);
  MixBlocks(1);
  gVtSound->SetMusicOrder(2);
  EXPECT_EQ(gVtSound->GetMusicOrder(), 2);
  MixBlocks(40);
  EXPECT_GE(gVtSound->GetMusicOrder(), 2) << "the ending loops on its own orders";
}

}  // namespace
