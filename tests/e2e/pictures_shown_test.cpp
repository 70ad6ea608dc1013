// What a launcher with a screen of its own sees of the fades drawn inside
// commands 1 and 4: every whole frame of start-up and shutdown is a picture
// the module says it has shown, and the headless runner's change pictures
// (taken at every call the module makes) hold each fade step, brighter and
// brighter on the way in (over the game's frames) and darker on the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/demo_screens.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_dir.h"

namespace {

// The change pictures of one command, in the order they were written.
std::vector<std::vector<uint16_t>> PicturesOf(const std::string& dir, const std::string& command) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find("-" + command + ".png") != std::string::npos) names.push_back(entry.path().string());
  }
  std::sort(names.begin(), names.end());
  std::vector<std::vector<uint16_t>> pictures;
  uint32_t w = 0, h = 0;
  for (const std::string& name : names) pictures.push_back(ReadPng565(name, &w, &h));
  return pictures;
}

// The summed green channel: it grows as a picture fades in over black.
uint64_t Brightness(const std::vector<uint16_t>& picture) {
  uint64_t sum = 0;
  for (uint16_t p : picture) sum += (p >> 5) & 0x3F;
  return sum;
}

class PicturesShownTest : public ::testing::TestWithParam<Screen> {};

TEST_P(PicturesShownTest, EveryWholeFrameOfStartupAndShutdownIsShown) {
  host::HeadlessRunner runner(DemoRun(GetParam()));
  uint32_t shown = 0, shownInInit = 0;
  runner.launcher().SetCallObserver([&shown](uint32_t selector) {
    if (selector == kSelectorPictureShown) ++shown;
  });
  runner.SetAfterInit([&](host::Launcher&) { shownInInit = shown; });
  runner.Run();
  EXPECT_EQ(shownInInit, 10u) << "two fades of five whole frames";
  EXPECT_EQ(shown - shownInInit, 3u + 14u) << "the game's three frames, then nine frames in, five out";
}

TEST_P(PicturesShownTest, ChangePicturesHoldEveryFadeStep) {
  TempDir dir;
  host::RunOptions o = DemoRun(GetParam());
  o.changesDir = dir.File("changes");
  ASSERT_EQ(host::HeadlessRunner(o).Run().exitCode, 0);
  const auto init = PicturesOf(o.changesDir, "init");
  const auto shutdown = PicturesOf(o.changesDir, "shutdown");
  // The second picture at alpha 0 is the first one whole: one picture less.
  ASSERT_EQ(init.size(), 9u);
  // The farewell at 0 leaves the game's last frame as it was, and at 32 it
  // is shown once: alphas 4 to 32 in, 24 to 0 out.
  ASSERT_EQ(shutdown.size(), 12u);
  for (size_t i = 1; i < 5; ++i) EXPECT_GT(Brightness(init[i]), Brightness(init[i - 1])) << i;
  for (size_t i = 1; i < 8; ++i) EXPECT_GT(Brightness(shutdown[i]), Brightness(shutdown[i - 1])) << i;
  for (size_t i = 8; i < 12; ++i) EXPECT_LT(Brightness(shutdown[i]), Brightness(shutdown[i - 1])) << i;
  EXPECT_EQ(Brightness(shutdown.back()), 0u) << "faded out to black";
}

INSTANTIATE_TEST_SUITE_P(Screens, PicturesShownTest, ::testing::Values(kSquare, kWide, kTall),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
