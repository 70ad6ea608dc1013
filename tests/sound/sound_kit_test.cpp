// The kit's set-up, its 48 voices with their generation handles, and songs
// through a registered loader.
#include "sound/sound_kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sound/fake_song.h"
#include "tests/sound/kit_fixture.h"

namespace {

// Answers Init with a fixed value, 0 to refuse, and counts the calls. Tests create it as a local
// and check how often the kit opened and closed it.
class CountingOutput : public SoundOutput {
 public:
  explicit CountingOutput(int answer) : answer_(answer) {}
  const char* Name() const override { return "test output"; }
  int Init() override {
    ++inits;
    return answer_;
  }
  void Close() override { ++closes; }
  int inits = 0, closes = 0;

 private:
  int answer_;
};

class KitSetUpTest : public KitTest {
 protected:
  void TearDown() override {
    // The output was local to the test body and is already destroyed, so the kit must let go of it
    // before the base fixture works on the kit again.
    SoundKit::SetOutput(nullptr);
    KitTest::TearDown();
  }
};

TEST_F(KitSetUpTest, InitTakes22050HzAndUpTo48Voices) {
  struct Case { int rate, channels; bool starts; };
  const Case cases[] = {{22050, 48, true}, {22050, 1, true}, {44100, 48, false},
                        {11025, 8, false}, {22050, 0, false}, {22050, 49, false}};
  for (const Case& c : cases) {
    // Each case starts from a stopped kit, so Running() after a refused Init cannot be left over
    // from the case before.
    SoundKit::Close();
    EXPECT_EQ(SoundKit::Init(c.rate, c.channels, 0), c.starts) << c.rate << " Hz, " << c.channels;
    EXPECT_EQ(SoundKit::Running(), c.starts);
    EXPECT_EQ(SoundKit::GetError(), c.starts ? SoundKit::kErrorNone : SoundKit::kErrorBadArgument);
  }
}

TEST_F(KitSetUpTest, MixerAndBufferSizeAreOnlyRecorded) {
  EXPECT_TRUE(SoundKit::SetMixer(SoundKit::kMixerQualityMono));
  EXPECT_TRUE(SoundKit::SetBufferSize(75));
  EXPECT_EQ(SoundKit::Mixer(), 9);
  EXPECT_EQ(SoundKit::BufferSize(), 75);
}

TEST_F(KitSetUpTest, AnOutputThatRefusesKeepsTheKitStopped) {
  SoundKit::Close();
  CountingOutput refusing(0);
  SoundKit::SetOutput(&refusing);
  EXPECT_FALSE(SoundKit::Init(22050, 48, 0));
  EXPECT_EQ(SoundKit::GetError(), SoundKit::kErrorNoOutput);
  EXPECT_FALSE(SoundKit::Running());
  SoundKit::Close();
  EXPECT_EQ(refusing.closes, 0) << "an output that never opened is not closed";
}

TEST_F(KitSetUpTest, TheOutputOpensWithTheKitAndClosesWithIt) {
  SoundKit::Close();
  CountingOutput output(1);
  SoundKit::SetOutput(&output);
  ASSERT_TRUE(SoundKit::Init(22050, 48, 0));
  EXPECT_EQ(output.inits, 1);
  // Init on a running kit closes the output and opens it again, giving 2 opens and 1 close. The
  // first Close below makes it 2 closes; the second finds nothing open and must not add one.
  ASSERT_TRUE(SoundKit::Init(22050, 48, 0)) << "a running kit restarts";
  EXPECT_EQ(output.closes, 1);
  SoundKit::Close();
  SoundKit::Close();
  EXPECT_EQ(output.inits, 2);
  EXPECT_EQ(output.closes, 2);
}

class VoiceTest : public KitTest {};

// A handle's low byte is the voice index. Stopping voice 1 leaves a hole below voice 3, and the
// next sound must fill it. Nothing is mixed here, so the 100-frame sounds cannot end and all 48
// voices stay taken.
TEST_F(VoiceTest, TheLowestFreeVoiceIsTakenAndThe49thSoundIsRefused) {
  SoundSample* s = MakeSample(std::vector<int16_t>(100, 1));
  EXPECT_EQ(Play(s) & 0xFF, 0);
  EXPECT_EQ(Play(s) & 0xFF, 1);
  EXPECT_EQ(Play(s) & 0xFF, 2);
  SoundKit::StopSound(1);
  EXPECT_EQ(Play(s) & 0xFF, 1);
  for (int i = 3; i < SoundKit::kChannels; ++i) EXPECT_EQ(Play(s) & 0xFF, i);
  EXPECT_EQ(SoundKit::PlaySoundEx(SoundKit::kFreeChannel, s, nullptr, false), -1) << "no voice is stolen";
  for (int i = 0; i < SoundKit::kChannels; ++i) EXPECT_TRUE(SoundKit::IsPlaying(i));
}

TEST_F(VoiceTest, NothingPlaysWithoutASampleAVoiceOrARunningKit) {
  SoundSample* s = MakeSample({1, 2, 3});
  EXPECT_EQ(SoundKit::PlaySoundEx(SoundKit::kFreeChannel, nullptr, nullptr, false), -1);
  // 300 has 44 in its low byte, so a channel must be checked whole, not masked like a handle.
  for (int bad : {-2, 48, 300}) EXPECT_EQ(SoundKit::PlaySoundEx(bad, s, nullptr, false), -1) << bad;
  SoundKit::Close();
  EXPECT_EQ(SoundKit::PlaySoundEx(SoundKit::kFreeChannel, s, nullptr, false), -1);
}

TEST_F(VoiceTest, HandlesNameOneStartOfAVoice) {
  SoundSample* s = MakeSample(std::vector<int16_t>(1000, 7));
  const int first = Play(s, 100, 5);
  ASSERT_EQ(first & 0xFF, 5);
  // The bits above the index hold a generation of at least 1, which grows by one at each start of
  // that voice. A plain index has 0 there and names the voice whatever its generation.
  EXPECT_GE(first >> 8, 1);
  const int second = Play(s, 100, 5);
  EXPECT_EQ(second & 0xFF, 5) << "a given voice restarts";
  EXPECT_EQ(second >> 8, (first >> 8) + 1);
  // An older generation, negative numbers and indexes past the last voice (0xFF is 255): each must
  // be refused and leave the sound now on voice 5 at volume 100.
  for (int stale : {first, -1, -300, 0xFF, 48}) {
    EXPECT_FALSE(SoundKit::SetVolume(stale, 1)) << stale;
    EXPECT_FALSE(SoundKit::StopSound(stale)) << stale;
  }
  EXPECT_EQ(SoundKit::GetVolume(second), 100);
  EXPECT_TRUE(SoundKit::IsPlaying(second));
  EXPECT_TRUE(SoundKit::SetVolume(5, 40)) << "a plain index names the voice";
  EXPECT_EQ(SoundKit::GetVolume(second), 40);
  EXPECT_TRUE(SoundKit::StopSound(second));
  EXPECT_FALSE(SoundKit::IsPlaying(5));
}

TEST_F(VoiceTest, AHandleKeptPastItsSoundCannotCutTheNextOne) {
  SoundSample* death = MakeSample(std::vector<int16_t>(50, 100));
  SoundSample* click = MakeSample(std::vector<int16_t>(500, 100));
  const int kept = Play(death);
  // 60 samples outlast the 50 frames, so the voice is free and the next sound takes it under a new
  // generation, which the old handle no longer matches.
  Mixed(60);
  ASSERT_FALSE(SoundKit::IsPlaying(kept)) << "the one-shot ended";
  const int next = Play(click);
  ASSERT_EQ(next & 0xFF, kept & 0xFF);
  SoundKit::StopSound(kept);
  EXPECT_TRUE(SoundKit::IsPlaying(next));
}

TEST_F(VoiceTest, FreeingASampleStopsOnlyTheVoicesPlayingIt) {
  SoundSample* a = MakeSample(std::vector<int16_t>(100, 500));
  SoundSample* b = MakeSample(std::vector<int16_t>(100, 300));
  Play(a);
  Play(b);
  Play(a);
  // Loops keep the 100-frame sounds going through 300 mixed samples. What remains is b alone, 300
  // * 4080 >> 12 = 298; a voice left on the freed sample would add to it or read released memory.
  for (int i = 0; i < 3; ++i) SoundKit::SetLoopMode(i, kLoopNormal);
  FreeSample(a);
  EXPECT_FALSE(SoundKit::IsPlaying(0));
  EXPECT_TRUE(SoundKit::IsPlaying(1));
  EXPECT_FALSE(SoundKit::IsPlaying(2));
  EXPECT_EQ(Mixed(300), std::vector<int16_t>(300, (300 * 16 * 255) >> 12));
}

TEST_F(VoiceTest, VolumeIsClampedTo0To255) {
  const int h = Play(MakeSample({1, 2}));
  struct Case { int asked, kept; };
  // 256 must give 255; cut to eight bits it would turn into 0.
  for (const Case& c : {Case{300, 255}, Case{-5, 0}, Case{128, 128}, Case{256, 255}}) {
    EXPECT_TRUE(SoundKit::SetVolume(h, c.asked));
    EXPECT_EQ(SoundKit::GetVolume(h), c.kept) << c.asked;
  }
}

TEST_F(VoiceTest, AVoiceStartsAtTheSamplesVolumeAndLoopMode) {
  SoundSample* s = MakeSample({4096, 4096});
  s->volume = 64;
  s->loopMode = kLoopNormal;
  const int h = SoundKit::PlaySoundEx(SoundKit::kFreeChannel, s, nullptr, false);
  EXPECT_EQ(SoundKit::GetVolume(h), 64);
  // The gain is 16 times the volume, here 1024, so 4096 * 1024 >> 12 = 1024. Ten equal samples
  // from two frames show that the loop mode came from the sample as well.
  EXPECT_EQ(Mixed(10), std::vector<int16_t>(10, (4096 * 16 * 64) >> 12));
  EXPECT_TRUE(SoundKit::IsPlaying(h)) << "it loops";
  EXPECT_FALSE(SoundKit::SetLoopMode(h, 4)) << "only off and normal loops";
}

TEST_F(VoiceTest, APausedVoiceGoesOnWhereItStopped) {
  const int h = Play(MakeSample({4096, 8192, 12288, 16384}));
  // At volume 255 a frame is scaled by 4080/4096, so 4096 gives 4080. The three paused samples
  // must not use up frames: the second frame follows them, 8192 giving 8160.
  EXPECT_EQ(Mixed(1)[0], 4080);
  SoundKit::SetPaused(h, true);
  EXPECT_EQ(Mixed(3), std::vector<int16_t>(3, 0));
  SoundKit::SetPaused(h, false);
  EXPECT_EQ(Mixed(4), (std::vector<int16_t>{8160, 12240, 16320, 0}));
}

class SongTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    FakeSong::Reset();
  }
  void TearDown() override {
    SoundKit::SetSongLoader(nullptr);
    KitTest::TearDown();
    // Closing the kit frees no song, so each test has to free those it loaded, or this count stays
    // above 0.
    EXPECT_EQ(FakeSong::live, 0);
  }
  // The downcast holds because LoadFakeSong is the one loader registered here, and a null result
  // stays null. Callers often pass a temporary string, so the image is valid just for the
  // statement that loads it.
  static FakeSong* Load(const std::string& image, uint32_t mode = SoundKit::kLoadMemory) {
    return static_cast<FakeSong*>(SoundKit::LoadSongEx(image.data(), 0, int(image.size()), mode, nullptr, 0));
  }
};

TEST_F(SongTest, NothingLoadsUntilALoaderIsRegistered) {
  EXPECT_EQ(Load(FakeSongImage()), nullptr);
  SoundKit::SetSongLoader(LoadFakeSong);
  EXPECT_EQ(Load(FakeSongImage(), 0), nullptr) << "named files are not read";
  EXPECT_EQ(Load("not a song"), nullptr);
  EXPECT_EQ(SoundKit::GetError(), SoundKit::kErrorBadFile);
  FakeSong* song = Load(FakeSongImage(SoundSong::kTypeXm, 4));
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(SoundKit::GetType(song), 3);
  EXPECT_EQ(SoundKit::GetType(nullptr), SoundSong::kTypeNone);
  EXPECT_EQ(song->MasterVolume(), 256);
  EXPECT_FALSE(SoundKit::IsSongPlaying(song));
  EXPECT_TRUE(SoundKit::FreeSong(song));
  EXPECT_FALSE(SoundKit::FreeSong(nullptr));
}

TEST_F(SongTest, APlayingSongIsMixedWithTheVoices) {
  SoundKit::SetSongLoader(LoadFakeSong);
  FakeSong* song = Load(FakeSongImage());
  Play(MakeSample(std::vector<int16_t>(10, 4096)));
  EXPECT_TRUE(SoundKit::PlaySong(song));
  EXPECT_EQ(song->rewinds, 1);
  EXPECT_TRUE(SoundKit::IsSongPlaying(song));
  const std::vector<int16_t> out = Mixed(12);
  // The sound gives 4080 and the song adds 100. By sample 11 the 10-frame sound is over and the
  // song is heard alone.
  EXPECT_EQ(out[0], 4080 + 100);
  EXPECT_EQ(out[11], 100);
  EXPECT_TRUE(SoundKit::StopSong(song));
  EXPECT_EQ(song->silenced, 1);
  EXPECT_EQ(Mixed(4), std::vector<int16_t>(4, 0));
  SoundKit::FreeSong(song);
}

TEST_F(SongTest, StopAllSongsAndCloseStopEverySongAndFreeNone) {
  SoundKit::SetSongLoader(LoadFakeSong);
  FakeSong* a = Load(FakeSongImage());
  FakeSong* b = Load(FakeSongImage());
  SoundKit::PlaySong(a);
  SoundKit::PlaySong(b);
  EXPECT_EQ(Mixed(1)[0], 200);
  SoundKit::StopAllSongs();
  EXPECT_FALSE(SoundKit::IsSongPlaying(a));
  EXPECT_FALSE(SoundKit::IsSongPlaying(b));
  // Played again so that Close finds a song to stop. Songs belong to the caller, so both are still
  // alive and can be freed after the kit is closed.
  SoundKit::PlaySong(a);
  SoundKit::Close();
  EXPECT_FALSE(SoundKit::IsSongPlaying(a));
  EXPECT_EQ(FakeSong::live, 2);
  SoundKit::FreeSong(a);
  SoundKit::FreeSong(b);
}

TEST_F(SongTest, FreeingAPlayingSongTakesItOutOfTheMix) {
  SoundKit::SetSongLoader(LoadFakeSong);
  FakeSong* a = Load(FakeSongImage());
  FakeSong* b = Load(FakeSongImage());
  // A level of 7 tells b from a, so the mix shows which song is left. A freed song still in the
  // mix would be used after its destruction.
  b->level = 7;
  SoundKit::PlaySong(a);
  SoundKit::PlaySong(b);
  SoundKit::FreeSong(a);
  EXPECT_EQ(Mixed(2), std::vector<int16_t>(2, 7));
  SoundKit::FreeSong(b);
  EXPECT_EQ(Mixed(2), std::vector<int16_t>(2, 0));
}

TEST_F(SongTest, MasterVolumeOrderAndPanSeparation) {
  SoundKit::SetSongLoader(LoadFakeSong);
  FakeSong* song = Load(FakeSongImage(SoundSong::kTypeMod, 4));
  for (int asked : {300, -1, 128}) SoundKit::SetMasterVolume(song, asked);
  EXPECT_EQ(song->MasterVolume(), 128);
  SoundKit::SetMasterVolume(song, 999);
  EXPECT_EQ(song->MasterVolume(), 256);
  SoundKit::SetPanSeparation(song, 0.85f);
  EXPECT_FLOAT_EQ(song->PanSeparation(), 0.85f);
  struct Case { int asked, order; };
  // Orders 0 to 3 are valid. 4 and -1 must leave the order as it was, which shows because 3 was
  // set just before them.
  for (const Case& c : {Case{3, 3}, Case{4, 3}, Case{-1, 3}, Case{0, 0}, Case{2, 2}}) {
    SoundKit::SetOrder(song, c.asked);
    EXPECT_EQ(SoundKit::GetOrder(song), c.order) << c.asked;
  }
  SoundKit::PlaySong(song);
  EXPECT_EQ(SoundKit::GetOrder(song), 0) << "playing starts at order 0";
  EXPECT_EQ(SoundKit::GetOrder(nullptr), -1);
  SoundKit::FreeSong(song);
}

}  // namespace
