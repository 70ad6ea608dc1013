// The programs as a player gets them: installed with `cmake --install` into
// a fresh prefix, where the runner finds its data without --data and passes
// its self-check, the desktop entry validates and the icons are PNGs of
// their sizes; in the build tree, where the data lies beside the programs;
// and anywhere else, where a launcher without data says where it looked.
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

using datatest::RunCommand;
using datatest::ShellQuoted;

class InstallTest : public ::testing::Test {
 protected:
  // One install for the whole suite: it copies every program.
  static void SetUpTestSuite() {
    prefix_ = new TempDir;
    installed_ = RunCommand(ShellQuoted(VARNOLT_CMAKE) + " --install " +
                                ShellQuoted(VARNOLT_BINARY_DIR) + " --prefix " +
                                ShellQuoted(prefix_->path()),
                            &log_);
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  static std::string Installed(const std::string& name) { return prefix_->File(name); }

  static TempDir* prefix_;
  static int installed_;
  static std::string log_;
};

TempDir* InstallTest::prefix_ = nullptr;
int InstallTest::installed_ = -1;
std::string InstallTest::log_;

TEST_F(InstallTest, TheInstalledRunnerFindsItsDataAndPassesItsSelfCheck) {
  ASSERT_EQ(installed_, 0) << log_;
  EXPECT_TRUE(std::filesystem::is_regular_file(Installed("share/varnolt/data.zip")));
  std::string output;
  EXPECT_EQ(RunCommand(ShellQuoted(Installed("bin/varnolt-run")) + " --self-check", &output), 0)
      << output;
  EXPECT_NE(output.find("self-check passed"), std::string::npos) << output;
}

TEST_F(InstallTest, TheDesktopEntryValidatesAndItsIconIsThere) {
  ASSERT_EQ(installed_, 0) << log_;
#ifndef VARNOLT_DESKTOP_BINARY
  GTEST_SKIP() << "the desktop launcher is not built (no SDL2)";
#endif
  EXPECT_TRUE(std::filesystem::is_regular_file(Installed("bin/varnolt")));
  const std::string entry = Installed("share/applications/varnolt.desktop");
  ASSERT_TRUE(std::filesystem::is_regular_file(entry));
  std::string output;
  if (RunCommand("command -v desktop-file-validate", &output) == 0) {
    EXPECT_EQ(RunCommand("desktop-file-validate " + ShellQuoted(entry), &output), 0) << output;
    EXPECT_EQ(output, "") << "no warnings either";
  }
  for (unsigned size : {64u, 128u}) {
    const std::string icon = Installed("share/icons/hicolor/" + std::to_string(size) + "x" +
                                       std::to_string(size) + "/apps/varnolt.png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, icon.c_str())) << icon;
    EXPECT_EQ(image.width, size);
    EXPECT_EQ(image.height, size);
    png_image_free(&image);
  }
}

// With SDL's dummy video driver (taken only when asked for by name) the
// window launcher runs without a display: the installed one finds its data
// and replays a short script to the picture the installed runner gives.
TEST_F(InstallTest, TheInstalledWindowFindsItsDataAndReplaysToTheRunnersPicture) {
  ASSERT_EQ(installed_, 0) << log_;
#ifndef VARNOLT_DESKTOP_BINARY
  GTEST_SKIP() << "the desktop launcher is not built (no SDL2)";
#endif
  TempDir dir;
  std::ofstream(dir.File("end.txt")) << "at 2 pen down 160,106\nat 3 pen up 160,106\nat 6 end\n";
  const std::string script = ShellQuoted(dir.File("end.txt"));
  std::string window, runner;
  EXPECT_EQ(RunCommand("cd / && env -u DISPLAY SDL_VIDEODRIVER=dummy " + ShellQuoted(Installed("bin/varnolt")) +
                           " --mute --hash last --save-dir " + ShellQuoted(dir.File("saves")) + " --replay " + script,
                       &window),
            0)
      << window;
  EXPECT_EQ(RunCommand("cd / && " + ShellQuoted(Installed("bin/varnolt-run")) + " --quiet --hash last --script " + script,
                       &runner),
            0)
      << runner;
  EXPECT_NE(runner.find("frame 5 crc32 "), std::string::npos) << runner;
  EXPECT_EQ(window.substr(0, window.find('\n')), runner.substr(0, runner.find('\n')));
}

TEST(DataSearch, TheBuildTreesRunnerFindsTheDataBesideIt) {
  std::string output;
  EXPECT_EQ(RunCommand(ShellQuoted(VARNOLT_RUN_BINARY) + " --self-check", &output), 0) << output;
}

TEST(DataSearch, ALauncherWithoutDataSaysWhereItLookedAndStops) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("bin"));
  std::filesystem::copy_file(VARNOLT_RUN_BINARY, dir.File("bin/varnolt-run"));
  std::string output;
  EXPECT_EQ(RunCommand(ShellQuoted(dir.File("bin/varnolt-run")) + " --frames 1", &output), 2);
  EXPECT_EQ(output, "varnolt-run: no data archive beside the program (" + dir.File("bin/data.zip") +
                        ") or in " + dir.File("share/varnolt") + "; name one with --data\n");
  // --data still names any archive.
  EXPECT_EQ(RunCommand(ShellQuoted(dir.File("bin/varnolt-run")) + " --self-check --data " +
                           ShellQuoted(VARNOLT_BINARY_DIR "/data.zip"),
                       &output),
            0)
      << output;
}

}  // namespace
