// The desktop launcher's sound, caught by SDL's disk audio driver (which
// writes what the device plays into a file): in both sound modes a click
// that a test application plays reaches the device sample for sample. Needs
// a display (CTest runs it under Xvfb); without one it is skipped.
#include "host/desktop/desktop_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/launcher.h"
#include "sound/vt_sound.h"
#include "tests/sound/demo_click.h"
#include "tests/support/demo_module.h"
#include "tests/support/recording_app.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr uint32_t kPlayFrame = 3;
constexpr uint32_t kQuitFrame = 24;

// The window plays the demo; the test application clicks, then quits.
std::vector<int16_t> PlayAndCapture(uint32_t soundMode) {
  TempDir dir;
  const std::string captured = dir.File("device.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", captured.c_str(), 1);
  desktop::DesktopOptions o;
  // No music (the game's title would play under the click).
  o.launcher.options = DemoOptionsWithSettings(dir, "[SETTINGS]\nMusicVol = 0\n");
  o.launcher.options.soundMode = soundMode;
  o.soundMode = soundMode;
  o.scale = 1;
  CallLog log;
  VTPALMSURFACE* surface = nullptr;
  {
    desktop::DesktopApp app(o);
    app.SetAfterInit([&](host::Launcher&) {
      surface = new VTPALMSURFACE(1, 320, 320);
      RecordingApp* recording = new RecordingApp(surface, "App", &log);
      recording->onPreDraw = [frame = 0u]() mutable {
        if (frame == kPlayFrame) gVtSound->PlaySample("sfx\\switchon.wav", 190, -1, 0);
        if (frame == kQuitFrame) RequestQuit();
        ++frame;
      };
      gCurrentApp = recording;
    });
    EXPECT_EQ(app.Run(), 0);
    gCurrentApp = nullptr;  // its heap goes with the launcher's arena
  }
  const std::string raw = dir.Read("device.raw");
  std::vector<int16_t> samples(raw.size() / 2);
  memcpy(samples.data(), raw.data(), samples.size() * 2);
  return samples;
}

size_t FirstSound(const std::vector<int16_t>& samples) {
  size_t i = 0;
  while (i < samples.size() && samples[i] == 0) ++i;
  return i;
}

TEST(DesktopSound, TheDeviceGetsTheClickInBothModes) {
  if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (CTest runs this under Xvfb)";
  const std::vector<int16_t> click = ReferenceClick(2000);
  const size_t clickStart = FirstSound(click);
  for (uint32_t mode : {1u, 2u}) {
    SCOPED_TRACE(testing::Message() << "sound mode " << mode);
    const std::vector<int16_t> device = PlayAndCapture(mode);
    const size_t start = FirstSound(device);
    ASSERT_LT(start, device.size()) << "something was heard";
    ASSERT_GE(device.size() - start, click.size() - clickStart);
    EXPECT_TRUE(std::equal(click.begin() + long(clickStart), click.end(), device.begin() + long(start)));
  }
}

}  // namespace
