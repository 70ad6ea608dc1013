// The game's music control over a sound manager whose songs come from the
// fake loader: what starts, stops and restarts, the lock, the music of a
// level or its map, and names too long for the game to keep.
#include "game/game_music.h"

#include <gtest/gtest.h>

#include <string>

#include "playfield/map.h"
#include "sound/sound_kit.h"
#include "sound/vt_sound.h"
#include "tests/game/world_fixture.h"
#include "tests/sound/fake_song.h"
#include "tests/support/zip_builder.h"

namespace {

const std::string kLongName = "music/" + std::string(290, 'x') + ".xm";  // 300 characters

// Each test gets a manager of its own, fed by the fake loader, and GameMusic reaches it through
// the global gVtSound.
class GameMusicTest : public WorldTest {
 protected:
  void MountData() override {
    testzip::ZipBuilder zip;
    // The long song is stored only under its first kNameChars characters, so it can be found only
    // if the game asks for the cut name.
    zip.Stored("music/a.xm", FakeSongImage(SoundSong::kTypeXm, 8))
        .Stored("music/b.xm", FakeSongImage(SoundSong::kTypeXm, 8))
        .Stored(kLongName.substr(0, GameMusic::kNameChars), FakeSongImage(SoundSong::kTypeXm, 8));
    StartWithArchive(zip.Build());
  }
  void BeforeWorld() override {
    // The counters are static and would carry over from the test before. The loader is set before
    // a manager exists, so no song can come from another one.
    FakeSong::Reset();
    SoundKit::SetSongLoader(LoadFakeSong);
    gVtSound = new VTSOUND;
    gVtSound->Configure(1, 256, 256);
  }
  void TearDown() override {
    // The manager goes first, because the live count below must include the release of the song it
    // still holds. Clearing the global also matters to GameMusicWithoutSound, which asserts that
    // it is null.
    delete gVtSound;
    gVtSound = nullptr;
    SoundKit::SetSongLoader(nullptr);
    SoundKit::SetOutput(nullptr);
    EXPECT_EQ(FakeSong::live, 0);
    WorldTest::TearDown();
  }

  static std::string Playing() {
    return gVtSound->Song() != nullptr && gVtSound->MusicName() != nullptr ? gVtSound->MusicName() : "";
  }

  // Destroyed with the fixture, after TearDown has deleted the manager.
  GameMusic music_;
};

TEST_F(GameMusicTest, ASongStartsAtItsOrderAndTheSameSongAtTheSameOrderGoesOn) {
  music_.Play("music/a.xm", 3);
  EXPECT_EQ(Playing(), "music/a.xm");
  EXPECT_EQ(gVtSound->GetMusicOrder(), 3);
  EXPECT_EQ(gVtSound->SongVolume(), 256u);
  const SoundSong* song = gVtSound->Song();
  music_.Play("music/a.xm", 3);
  EXPECT_EQ(gVtSound->Song(), song);
  // The load count backs up the pointer comparison, since a restarted song could be given the same
  // address.
  EXPECT_EQ(FakeSong::loads, 1) << "nothing restarts";
  music_.Play("music/a.xm", 5);
  EXPECT_EQ(FakeSong::loads, 2) << "another order starts the song again";
  EXPECT_EQ(gVtSound->GetMusicOrder(), 5);
  EXPECT_EQ(music_.Order(), 5);
  music_.Play("MUSIC/A.XM", 5);
  EXPECT_EQ(FakeSong::loads, 3) << "the game compares exactly";
  music_.Play("music/b.xm", 0);
  EXPECT_EQ(Playing(), "music/b.xm");
  EXPECT_STREQ(music_.Name(), "music/b.xm");
}

TEST_F(GameMusicTest, StoppingOrANullNameClearsTheSong) {
  music_.Play("music/a.xm", 2);
  music_.Stop();
  EXPECT_EQ(Playing(), "");
  EXPECT_STREQ(music_.Name(), "");
  EXPECT_EQ(music_.Order(), 0);
  music_.Play("music/a.xm", 2);
  music_.Play(nullptr, 2);
  EXPECT_EQ(Playing(), "");
  EXPECT_STREQ(music_.Name(), "");
}

TEST_F(GameMusicTest, TheLockKeepsTheScriptedSongUntilItIsCleared) {
  music_.Play("music/a.xm", 1);
  music_.SetLocked(true);
  music_.Play("music/b.xm", 0);
  music_.Stop();
  MapLevel* level = AddLevel(0x41);
  level->map->music = DupString("music/b.xm");
  // While locked, Play, Stop and PlayRegion are all ignored, and the kept name stays in step with
  // the song that sounds.
  music_.PlayRegion(level);
  EXPECT_EQ(Playing(), "music/a.xm");
  EXPECT_STREQ(music_.Name(), "music/a.xm");
  music_.SetLocked(false);
  music_.Stop();
  EXPECT_EQ(Playing(), "");
}

TEST_F(GameMusicTest, ALevelPlaysItsOwnMusicElseItsMapsElseNone) {
  MapLevel* level = AddLevel(0x41);
  Map* map = level->map;
  // The order goes with the song it belongs to: the level's song starts at 2, the map's at 4.
  map->music = DupString("music/b.xm");
  map->musicOrder = 4;
  level->music = "music/a.xm";  // pooled: not the level's to free
  level->musicOrder = 2;
  music_.PlayRegion(level);
  EXPECT_EQ(Playing(), "music/a.xm");
  EXPECT_EQ(gVtSound->GetMusicOrder(), 2);
  music_.PlayRegion(level);
  EXPECT_EQ(FakeSong::loads, 1) << "already playing";
  level->music = "";
  music_.PlayRegion(level);
  EXPECT_EQ(Playing(), "music/b.xm");
  EXPECT_EQ(gVtSound->GetMusicOrder(), 4);
  level->music = nullptr;
  // The map's name is a heap copy from DupString, so it is freed before the pointer is dropped;
  // otherwise it would be lost.
  MemFree(map->music);
  map->music = nullptr;
  music_.PlayRegion(level);
  EXPECT_EQ(Playing(), "");
  // A song is started first, so that the call without a level has something to stop.
  music_.Play("music/a.xm", 0);
  music_.PlayRegion(nullptr);
  EXPECT_EQ(Playing(), "") << "no level, no music";
}

TEST_F(GameMusicTest, ANameTooLongIsCutAndStillRecognised) {
  music_.Play(kLongName.c_str(), 1);
  EXPECT_EQ(std::string(music_.Name()), kLongName.substr(0, GameMusic::kNameChars));
  EXPECT_EQ(Playing(), kLongName.substr(0, GameMusic::kNameChars)) << "the kept name is what plays";
  // The full name must be cut before it is compared with the kept one. Compared whole it would
  // never match, and the song would start again at each call; the count stays at 1.
  music_.Play(kLongName.c_str(), 1);
  EXPECT_EQ(FakeSong::loads, 1);
}

// A plain TEST without the fixture, so no manager is made. Play and Stop must then do their
// bookkeeping without touching gVtSound.
TEST(GameMusicWithoutSound, TheNamesAreKeptWithoutAManager) {
  ASSERT_EQ(gVtSound, nullptr);
  GameMusic music;
  music.Play("music/a.xm", 2);
  EXPECT_STREQ(music.Name(), "music/a.xm");
  music.Stop();
  EXPECT_STREQ(music.Name(), "");
}

}  // namespace
