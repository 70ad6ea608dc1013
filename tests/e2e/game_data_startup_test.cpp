// The game's document through commands 1 and 4 over the demo archive: made
// with its World at start-up, which keeps the sound settings of the
// player's settings file, and deleted at shutdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/heap.h"
#include "game/game_data.h"
#include "game/world.h"
#include "tests/support/demo_module.h"
#include "tests/support/temp_dir.h"

namespace {

class GameDataStartupTest : public DemoModuleTest {
 protected:
  host::LauncherOptions WithSettings(const std::string& text) { return DemoOptionsWithSettings(saves_, text); }
  TempDir saves_;
};

TEST_F(GameDataStartupTest, TheWorldLivesFromCommand1ToCommand4WithTheSoundSettings) {
  Init(WithSettings("[SETTINGS]\nMusicVol = 1\nSoundVol = 3\nSndQuality = 0\n"));
  ASSERT_NE(gGameData, nullptr);
  const WorldSettings& settings = gGameData->GetWorld()->Settings();
  EXPECT_EQ(settings.musicVolume, 1);
  EXPECT_EQ(settings.soundVolume, 3);
  EXPECT_EQ(settings.soundQuality, 0);
  EXPECT_EQ(HeapVerify(), 0);
  Shutdown();
  EXPECT_EQ(gGameData, nullptr);
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(GameDataStartupTest, WithoutASettingsFileTheVolumesAreTwo) {
  Init(DemoOptions());
  ASSERT_NE(gGameData, nullptr);
  EXPECT_EQ(gGameData->GetWorld()->Settings().musicVolume, 2);
  EXPECT_EQ(gGameData->GetWorld()->Settings().soundQuality, 2);
}

}  // namespace
