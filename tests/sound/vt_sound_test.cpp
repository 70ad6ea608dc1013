// VTSOUND over a small archive of effects and songs (the songs made by a
// fake loader): lazy start, volume scaling, the effect cache, one song at a
// time, and each repair of what would otherwise go wrong.
#include "sound/vt_sound.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "sound/sound_kit.h"
#include "tests/sound/fake_song.h"
#include "tests/support/files_fixture.h"
#include "tests/support/zip_builder.h"
#include "tools/wav/wav_writer.h"

namespace {

std::string Effect(size_t frames, int16_t value) {
  wav::Sound sound;
  sound.samples.assign(frames, value);
  const std::vector<uint8_t> file = wav::WritePcm16(sound);
  return std::string(file.begin(), file.end());
}

class RefusingOutput : public SoundOutput {
 public:
  const char* Name() const override { return "refuses"; }
  int Init() override { return 0; }
  void Close() override {}
};

class SoundManagerTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    testzip::ZipBuilder zip;
    zip.Stored("sfx/long.wav", Effect(4000, 8192))
        .Stored("sfx/short.wav", Effect(50, 8192))
        .Stored("sfx/broken.wav", "RIFF but not really")
        .Stored("music/a.xm", FakeSongImage(SoundSong::kTypeXm))
        .Stored("music/b.xm", FakeSongImage(SoundSong::kTypeXm))
        .Stored("music/mod.mod", FakeSongImage(SoundSong::kTypeMod))
        .Stored("music/it.it", FakeSongImage(SoundSong::kTypeIt));
    StartWithArchive(zip.Build());
    gFileSystem = new FileSystem;
    FakeSong::Reset();
    SoundKit::SetSongLoader(LoadFakeSong);
    baseline_ = HeapAllocated();
    sound_ = new VTSOUND;
  }

  void TearDown() override {
    delete sound_;
    EXPECT_FALSE(SoundKit::Running()) << "deleting the manager closes the kit";
    EXPECT_EQ(FakeSong::live, 0) << "every song is freed";
    EXPECT_EQ(HeapAllocated(), baseline_) << "every sample, song and name is freed";
    SoundKit::SetSongLoader(nullptr);
    SoundKit::SetOutput(nullptr);
    delete gFileSystem;
    gFileSystem = nullptr;
  }

  FakeSong* Song() const { return static_cast<FakeSong*>(sound_->Song()); }
  static int16_t MixOne() {
    int16_t s = 0;
    SoundKit::Mix(&s, 1);
    return s;
  }

  VTSOUND* sound_ = nullptr;
  uint32_t baseline_ = 0;
};

TEST(SoundVolumes, ScaleVolumeIsTheProductOver256Within0To256) {
  struct Case { int32_t a, b, scaled; };
  const Case cases[] = {{255, 256, 255}, {512, 256, 256}, {190, 128, 95}, {256, 256, 256},
                        {-5, 256, 0}, {1 << 30, 1 << 30, 256}, {256, -256, 0},
                        {INT32_MIN, INT32_MIN, 256}, {1, 255, 0}, {0, 256, 0}};
  for (const Case& c : cases) EXPECT_EQ(VTSOUND::ScaleVolume(c.a, c.b), c.scaled) << c.a << " x " << c.b;
}

TEST(SoundVolumes, SettingsLevelsCountIn64ths) {
  struct Case { int32_t level, volume; };
  for (const Case& c : {Case{0, 0}, Case{2, 128}, Case{4, 256}, Case{5, 256}, Case{-1, 0}, Case{INT32_MAX, 256},
                        Case{INT32_MIN, 0}}) {
    EXPECT_EQ(VTSOUND::LevelVolume(c.level), c.volume) << c.level;
  }
}

TEST_F(SoundManagerTest, TheKitWaitsForAVolumeAndStartsAtQuality2) {
  sound_->Configure(1, 0, 0);
  EXPECT_FALSE(sound_->Initialised());
  EXPECT_FALSE(SoundKit::Running());
  EXPECT_EQ(sound_->PlaySample("sfx/long.wav", 190, -1, 0), -1);
  EXPECT_EQ(sound_->Samples().Count(), 0);
  sound_->SetSoundVolume(128);
  EXPECT_TRUE(sound_->Initialised());
  EXPECT_TRUE(SoundKit::Running());
  EXPECT_EQ(sound_->Quality(), 2);
  EXPECT_EQ(SoundKit::Mixer(), 9);
  EXPECT_EQ(SoundKit::BufferSize(), 75);
}

TEST_F(SoundManagerTest, EffectsPlayAtTheScaledVolume) {
  sound_->Configure(1, 256, 128);
  struct Case { int32_t volume, soundVolume, kitVolume; };
  const Case cases[] = {{190, 128, 95}, {255, 256, 255}, {300, 256, 255}, {256, 256, 255}, {100, 512, 100}};
  for (const Case& c : cases) {
    sound_->SetSoundVolume(c.soundVolume);
    const int h = sound_->PlaySample("sfx/long.wav", c.volume, -1, 0);
    ASSERT_GE(h, 0) << c.volume;
    EXPECT_EQ(SoundKit::GetVolume(h), c.kitVolume) << c.volume << " at " << c.soundVolume;
    sound_->StopSound(h);
  }
}

TEST_F(SoundManagerTest, AVolumeScaledTo0PlaysNothingAndLoadsNothing) {
  sound_->Configure(1, 256, 128);
  for (int32_t volume : {1, 0, -20}) EXPECT_EQ(sound_->PlaySample("sfx/long.wav", volume, -1, 0), -1) << volume;
  EXPECT_EQ(sound_->Samples().Count(), 0);
}

TEST_F(SoundManagerTest, AnEffectLoadsOnceWhateverTheCaseOfItsName) {
  sound_->Configure(1, 256, 256);
  EXPECT_GE(sound_->PlaySample("sfx/long.wav", 100, -1, 0), 0);
  EXPECT_GE(sound_->PlaySample("SFX/Long.WAV", 100, -1, 0), 0);
  ASSERT_EQ(sound_->Samples().Count(), 1);
  EXPECT_STREQ(sound_->Samples().At(0)->Name(), "sfx/long.wav");
  EXPECT_TRUE(SoundKit::IsPlaying(0));
  EXPECT_TRUE(SoundKit::IsPlaying(1));
}

TEST_F(SoundManagerTest, AFileThatDoesNotLoadStaysCachedAsAMiss) {
  sound_->Configure(1, 256, 256);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(sound_->PlaySample("sfx/missing.wav", 100, -1, 0), -1);
    EXPECT_EQ(sound_->PlaySample("sfx/broken.wav", 100, -1, 0), -1);
  }
  ASSERT_EQ(sound_->Samples().Count(), 2);
  EXPECT_EQ(sound_->Samples().At(0)->Sample(), nullptr);
  EXPECT_EQ(sound_->Samples().At(1)->Sample(), nullptr);
}

TEST_F(SoundManagerTest, WithNoFreeVoiceNothingElseIsTouched) {
  sound_->Configure(1, 256, 256);
  for (int i = 0; i < SoundKit::kChannels; ++i) ASSERT_GE(sound_->PlaySample("sfx/long.wav", 100, -1, 1), 0);
  EXPECT_EQ(sound_->PlaySample("sfx/short.wav", 10, -1, 1), -1);
  sound_->StopSound(-1);
  for (int i = 0; i < SoundKit::kChannels; ++i) {
    EXPECT_TRUE(SoundKit::IsPlaying(i)) << i;
    EXPECT_EQ(SoundKit::GetVolume(i), 100) << i;
  }
}

TEST_F(SoundManagerTest, AStoredChannelCannotStopTheSoundThatReusedItsVoice) {
  sound_->Configure(1, 256, 256);
  const int death = sound_->PlaySample("sfx/short.wav", 200, -1, 0);
  for (int i = 0; i < 60; ++i) MixOne();
  const int click = sound_->PlaySample("sfx/long.wav", 190, -1, 0);
  ASSERT_EQ(click & 0xFF, death & 0xFF);
  sound_->StopSound(death);
  EXPECT_TRUE(SoundKit::IsPlaying(click));
}

TEST_F(SoundManagerTest, ALoopedEffectRunsUntilStopped) {
  sound_->Configure(1, 256, 256);
  const int h = sound_->PlaySample("sfx/short.wav", 255, -1, 1);
  for (int i = 0; i < 500; ++i) EXPECT_EQ(MixOne(), (8192 * 16 * 255) >> 12);
  EXPECT_TRUE(SoundKit::IsPlaying(h));
  sound_->StopSound(h);
  EXPECT_EQ(MixOne(), 0);
}

TEST_F(SoundManagerTest, FreeSamplesStopsTheVoicesThatPlayThem) {
  sound_->Configure(1, 256, 256);
  const int h = sound_->PlaySample("sfx/long.wav", 255, -1, 1);
  sound_->FreeSamples();
  EXPECT_EQ(sound_->Samples().Count(), 0);
  EXPECT_FALSE(SoundKit::IsPlaying(h));
  EXPECT_EQ(MixOne(), 0);
}

TEST_F(SoundManagerTest, ANewManagerStartsTheKitAgain) {
  sound_->Configure(1, 128, 128);
  ASSERT_TRUE(SoundKit::Running());
  delete sound_;
  sound_ = nullptr;
  EXPECT_FALSE(SoundKit::Running());
  sound_ = new VTSOUND;
  sound_->Configure(1, 128, 128);
  EXPECT_TRUE(sound_->Initialised());
  EXPECT_TRUE(SoundKit::Running());
}

TEST_F(SoundManagerTest, TheSameSongInOtherLettersKeepsPlaying) {
  sound_->Configure(1, 256, 256);
  sound_->PlayMusic("music/a.xm", 256);
  FakeSong* first = Song();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(SoundKit::IsSongPlaying(first));
  sound_->PlayMusic("MUSIC/A.XM", 10);
  EXPECT_EQ(Song(), first);
  EXPECT_EQ(FakeSong::loads, 1);
  EXPECT_EQ(first->MasterVolume(), 256) << "the playing song keeps its volume";
  sound_->PlayMusic("music/b.xm", 256);
  EXPECT_NE(Song(), nullptr);
  EXPECT_EQ(FakeSong::live, 1) << "the old song was stopped and freed";
  EXPECT_STREQ(sound_->MusicName(), "music/b.xm");
}

TEST_F(SoundManagerTest, MusicVolume0KeepsTheSongPlayingSilently) {
  sound_->Configure(1, 256, 256);
  sound_->PlayMusic("music/a.xm", 200);
  EXPECT_EQ(Song()->MasterVolume(), 200);
  sound_->SetMusicVolume(0);
  ASSERT_NE(Song(), nullptr);
  EXPECT_TRUE(SoundKit::IsSongPlaying(Song()));
  EXPECT_EQ(Song()->MasterVolume(), 0);
  sound_->SetMusicVolume(128);
  EXPECT_EQ(Song()->MasterVolume(), 100) << "half of the song's own volume";
}

TEST_F(SoundManagerTest, TheSongTypeDecidesVolumeAndPanSeparation) {
  sound_->Configure(1, 128, 256);
  struct Case { const char* name; int master; float separation; };
  const Case cases[] = {{"music/a.xm", 64, 1.0f}, {"music/mod.mod", 64, 0.85f}, {"music/it.it", 256, 1.0f}};
  for (const Case& c : cases) {
    sound_->PlayMusic(c.name, 128);
    ASSERT_NE(Song(), nullptr) << c.name;
    EXPECT_EQ(Song()->MasterVolume(), c.master) << c.name;
    EXPECT_FLOAT_EQ(Song()->PanSeparation(), c.separation) << c.name;
  }
}

TEST_F(SoundManagerTest, MusicAskedForBeforeTheKitRunsStartsWithIt) {
  sound_->Configure(1, 0, 0);
  sound_->PlayMusic("music/a.xm", 200);
  EXPECT_EQ(FakeSong::loads, 0) << "nothing is loaded while the kit is stopped";
  EXPECT_EQ(sound_->Song(), nullptr);
  EXPECT_STREQ(sound_->MusicName(), "music/a.xm");
  sound_->SetMusicVolume(128);
  ASSERT_NE(Song(), nullptr);
  EXPECT_TRUE(SoundKit::IsSongPlaying(Song()));
  EXPECT_EQ(Song()->MasterVolume(), 100);
}

TEST_F(SoundManagerTest, ARestartFreesTheSongAndPlaysItAgain) {
  sound_->Configure(1, 256, 256);
  sound_->PlayMusic("music/a.xm", 256);
  sound_->SetQuality(1);
  EXPECT_EQ(sound_->Quality(), 2) << "the kit always starts at quality 2";
  EXPECT_EQ(FakeSong::live, 1);
  EXPECT_EQ(FakeSong::loads, 2);
  ASSERT_NE(Song(), nullptr);
  EXPECT_TRUE(SoundKit::IsSongPlaying(Song()));
  sound_->SetQuality(2);
  EXPECT_EQ(FakeSong::loads, 2) << "the same quality changes nothing";
}

TEST_F(SoundManagerTest, ConfigureWhileRunningRestartsOnlyForAnotherQuality) {
  sound_->Configure(1, 256, 256);
  sound_->PlayMusic("music/a.xm", 256);
  sound_->Configure(2, 128, 64);
  EXPECT_EQ(FakeSong::loads, 1);
  EXPECT_EQ(sound_->MusicVolume(), 128u);
  EXPECT_EQ(sound_->SoundVolume(), 64u);
  EXPECT_EQ(Song()->MasterVolume(), 128);
  sound_->Configure(3, 128, 64);
  EXPECT_EQ(FakeSong::loads, 2);
}

TEST_F(SoundManagerTest, StopMusicForgetsTheSong) {
  sound_->Configure(1, 256, 256);
  sound_->PlayMusic("music/a.xm", 256);
  sound_->StopMusic();
  EXPECT_EQ(sound_->Song(), nullptr);
  EXPECT_EQ(sound_->MusicName(), nullptr);
  sound_->SetMusicVolume(200);
  sound_->ResumeMusic();
  EXPECT_EQ(sound_->Song(), nullptr);
  EXPECT_EQ(FakeSong::loads, 1);
}

TEST_F(SoundManagerTest, ASongThatFailedToLoadIsTriedAgainAtItsOwnVolume) {
  sound_->Configure(1, 0, 256);
  FakeSong::failures = 1;
  sound_->SetMusicVolume(256);
  sound_->PlayMusic("music/a.xm", 100);
  EXPECT_EQ(sound_->Song(), nullptr);
  EXPECT_STREQ(sound_->MusicName(), "music/a.xm");
  sound_->ResumeMusic();
  ASSERT_NE(Song(), nullptr);
  EXPECT_EQ(Song()->MasterVolume(), 100);
}

TEST_F(SoundManagerTest, TheMusicOrderIsTheSongsOr0) {
  EXPECT_EQ(sound_->GetMusicOrder(), 0);
  sound_->Configure(1, 256, 256);
  sound_->SetMusicOrder(2);
  EXPECT_EQ(sound_->GetMusicOrder(), 0) << "no song";
  sound_->PlayMusic("music/a.xm", 256);
  sound_->SetMusicOrder(2);
  EXPECT_EQ(sound_->GetMusicOrder(), 2);
  sound_->SetMusicOrder(9);
  EXPECT_EQ(sound_->GetMusicOrder(), 2) << "past the order list";
}

TEST_F(SoundManagerTest, StoredVolumesAreClamped) {
  sound_->Configure(1, -50, 100000);
  EXPECT_EQ(sound_->MusicVolume(), 0u);
  EXPECT_EQ(sound_->SoundVolume(), 256u);
  sound_->SetMusicVolume(INT32_MAX);
  sound_->SetSoundVolume(INT32_MIN);
  EXPECT_EQ(sound_->MusicVolume(), 256u);
  EXPECT_EQ(sound_->SoundVolume(), 0u);
}

TEST_F(SoundManagerTest, AKitThatDoesNotStartIsCriticalError77) {
  RefusingOutput refusing;
  SoundKit::SetOutput(&refusing);
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(sound_->Configure(1, 128, 128)));
  EXPECT_EQ(halt_.code, 77);
  EXPECT_EQ(halt_.line1, "VTSOUND:Init");
  EXPECT_EQ(halt_.line2, "Init Error!");
}

TEST_F(SoundManagerTest, TheDocumentsManagerIsMadeOnlyWhenNoneExists) {
  ASSERT_EQ(gVtSound, nullptr);
  EnsureSoundManager();
  ASSERT_NE(gVtSound, nullptr);
  EXPECT_TRUE(gVtSound->Initialised());
  EXPECT_EQ(gVtSound->MusicVolume(), 256u);
  EXPECT_EQ(gVtSound->SoundVolume(), 256u);
  VTSOUND* made = gVtSound;
  EnsureSoundManager();
  EXPECT_EQ(gVtSound, made);
  DestroySoundManager();
  EXPECT_EQ(gVtSound, nullptr);
}

}  // namespace
