// The sound manager through commands 0, 1 and 4 over the demo archive: made
// at start-up and started at the settings' volumes, deleted at shutdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/sound_kit.h"
#include "sound/vt_sound.h"
#include "tests/support/demo_module.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_dir.h"

namespace {

class SoundStartupTest : public DemoModuleTest {
 protected:
  // A launcher whose file pool holds "Story\settings.ini" with this text.
  host::LauncherOptions WithSettings(const std::string& text) { return DemoOptionsWithSettings(saves_, text); }
  // GoogleTest builds a new fixture for each test, so the settings text of one test goes into a
  // different TempDir object from the next.
  TempDir saves_;
};

// Calls the mixer directly for the next block of samples, so a sound must be started before this
// call to show in the peak.
int32_t PeakOf(uint32_t samples) {
  std::vector<int16_t> out(samples);
  SoundKit::Mix(out.data(), samples);
  return Peak(out);
}

TEST_F(SoundStartupTest, TheKitRunsFromCommand1ToCommand4AtTheDefaultVolumes) {
  Init(DemoOptions());
  ASSERT_NE(gVtSound, nullptr);
  EXPECT_TRUE(gVtSound->Initialised());
  EXPECT_TRUE(SoundKit::Running());
  EXPECT_EQ(gVtSound->MusicVolume(), 128u);
  EXPECT_EQ(gVtSound->SoundVolume(), 128u);
  // A result of 0 or more means the sample was accepted; the stopped kit in the next test answers
  // -1.
  EXPECT_GE(gVtSound->PlaySample("sfx\\switchon.wav", 190, -1, 0), 0);
  EXPECT_GT(PeakOf(2048), 1000) << "the demo click is heard";
  Shutdown();
  EXPECT_EQ(gVtSound, nullptr);
  EXPECT_FALSE(SoundKit::Running());
}

TEST_F(SoundStartupTest, SettingsWithBothVolumes0LeaveTheKitStopped) {
  Init(WithSettings("[SETTINGS]\nMusicVol = 0\nSoundVol = 0\nSndQuality = 1\n"));
  // The manager exists even when silent, so callers can still reach PlaySample and get -1 rather
  // than a null pointer.
  ASSERT_NE(gVtSound, nullptr);
  EXPECT_FALSE(gVtSound->Initialised());
  EXPECT_FALSE(SoundKit::Running());
  EXPECT_EQ(gVtSound->PlaySample("sfx\\switchon.wav", 190, -1, 0), -1);
}

TEST_F(SoundStartupTest, TheSettingsVolumesCountIn64ths) {
  Init(WithSettings("[SETTINGS]\nMusicVol = 1\nSoundVol = 4\n"));
  ASSERT_NE(gVtSound, nullptr);
  // Setting 1 gives 1 * 64 = 64 and setting 4 gives 4 * 64 = 256; the default 128 matches a
  // setting of 2.
  EXPECT_EQ(gVtSound->MusicVolume(), 64u);
  EXPECT_EQ(gVtSound->SoundVolume(), 256u);
  EXPECT_TRUE(SoundKit::Running());
}

TEST_F(SoundStartupTest, TwoRunsInOneProcessBothStartTheKit) {
  // The kit's state is static and outlives a run, so the second pass shows that Shutdown leaves it
  // able to start again.
  for (int run = 0; run < 2; ++run) {
    Init(DemoOptions());
    EXPECT_TRUE(SoundKit::Running()) << "run " << run;
    Shutdown();
    EXPECT_FALSE(SoundKit::Running()) << "run " << run;
  }
}

}  // namespace
