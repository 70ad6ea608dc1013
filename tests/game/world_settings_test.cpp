/*
 * Checks where the settings come from and how they are written back. Each test runs a world over a
 * file system with two sources, the data archive and the writable pool, and compares the loaded
 * values or the saved text. A key that the chosen file lacks takes its default, and the two
 * sources are not merged.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/file_system.h"
#include "game/world.h"
#include "tests/support/files_fixture.h"
#include "tests/support/zip_builder.h"

namespace {

using testzip::ZipBuilder;

// A World over a FileSystem whose data archive holds the given members.
class SettingsTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    Start(ZipBuilder());
  }
  void TearDown() override { Drop(); }
  // Also called within a test to change the archive. The archive has to be in place before the
  // FileSystem is made, and the FileSystem before the World.
  void Start(ZipBuilder archive) {
    Drop();
    StartWithArchive(archive.Build());
    gFileSystem = new FileSystem;
    world_ = new World;
  }
  // Takes down in the reverse order of Start. The pointers are set to null so that a second call,
  // or one before anything was made, does nothing.
  void Drop() {
    delete world_;
    world_ = nullptr;
    delete gFileSystem;
    gFileSystem = nullptr;
  }
  World* world_ = nullptr;
};

constexpr const char* kDefaultText =
    "[SETTINGS]\nMusicVol = 2\nSoundVol = 2\nSndQuality = 2\nGfxQuality = 1\nBrightness = 0\n"
    "WeatherFx = 1\nAutoHeal = 1\nAutoEquip = 1\n";

TEST_F(SettingsTest, AMissingFileGivesTheDefaultsAndTheTextIsWrittenInOrder) {
  world_->LoadSettings();
  const WorldSettings& s = world_->Settings();
  EXPECT_EQ(s.musicVolume, 2);
  EXPECT_EQ(s.soundVolume, 2);
  EXPECT_EQ(s.soundQuality, 2);
  EXPECT_EQ(s.graphicsQuality, 1);
  EXPECT_EQ(s.brightness, 0);
  EXPECT_EQ(s.weatherEffects, 1);
  EXPECT_EQ(s.autoHealing, 1);
  EXPECT_EQ(s.autoEquipping, 1);
  world_->Settings().musicVolume = 3;
  ASSERT_EQ(world_->SaveSettings(), 1);
  std::string expected = kDefaultText;
  // The other lines must stay as in the default text, so just this one value is exchanged.
  expected.replace(expected.find("MusicVol = 2"), 12, "MusicVol = 3");
  EXPECT_EQ(ReadPool("Story\\settings.ini"), expected) << "both spellings name one pool entry";
}

TEST_F(SettingsTest, TheFileIsReadBackWithMissingKeysAtTheirDefaults) {
  WritePool("Story/settings.ini", "[SETTINGS]\nMusicVol = 0\nGfxQuality = 0\nAutoEquip = 0\n");
  world_->LoadSettings();
  EXPECT_EQ(world_->Settings().musicVolume, 0);
  EXPECT_EQ(world_->Settings().graphicsQuality, 0);
  EXPECT_EQ(world_->Settings().autoEquipping, 0);
  EXPECT_EQ(world_->Settings().soundVolume, 2);
  EXPECT_EQ(world_->Settings().weatherEffects, 1);
}

TEST_F(SettingsTest, ThePlayersCopyInThePoolBeatsOneInTheDataArchive) {
  Start(ZipBuilder().Stored("Story/settings.ini", "[SETTINGS]\nMusicVol = 4\nSoundVol = 4\n"));
  world_->LoadSettings();
  EXPECT_EQ(world_->Settings().musicVolume, 4) << "without a pool copy the archive's serves";
  WritePool("Story\\settings.ini", "[SETTINGS]\nMusicVol = 1\n");
  world_->LoadSettings();
  EXPECT_EQ(world_->Settings().musicVolume, 1);
  // The archive says 4 here; 2 is the default, taken because the pool copy has no such key.
  EXPECT_EQ(world_->Settings().soundVolume, 2) << "nothing of the archive's copy is read";
}

}  // namespace
