/*
 * Runs argument lists through the desktop command-line parser and checks the window settings and
 * the shared launcher options it fills in.
 */
#include "host/desktop/desktop_flags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Parse(std::vector<std::string> args, desktop::DesktopOptions* o, std::string* error) {
  // The parser gets a main-style argv, so a program name takes slot 0 ahead of the test's
  // arguments.
  args.insert(args.begin(), "varnolt");
  std::vector<char*> argv;
  // The pointers aim into the strings of args, so they are taken only after the insert, which can
  // move those strings.
  for (std::string& a : args) argv.push_back(a.data());
  return desktop::ParseDesktopArgs(int(argv.size()), argv.data(), o, error);
}

TEST(DesktopFlagsTest, WindowFlagsAndSharedFlagsTogether) {
  desktop::DesktopOptions o;
  std::string error;
  // Values come both as the next argument and after an equals sign.
  ASSERT_TRUE(Parse({"--scale", "3", "--display", "L", "--fullscreen", "--fps=30", "--mute",
                     "--save-dir", "/tmp/s"},
                    &o, &error))
      << error;
  EXPECT_EQ(o.scale, 3u);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.framesPerSecond, 30u);
  EXPECT_EQ(o.launcher.options.displayMode, 'L');
  // No argument gives a width, so 480 has to follow from display L.
  EXPECT_EQ(o.launcher.options.screenWidth, 480u);
  EXPECT_EQ(o.launcher.options.saveDir, "/tmp/s");
  EXPECT_EQ(o.launcher.options.soundMode, 0u);
}

TEST(DesktopFlagsTest, DefaultsPlaySoundAtTheLargestScale) {
  desktop::DesktopOptions o;
  std::string error;
  ASSERT_TRUE(Parse({}, &o, &error)) << error;
  // Zero means no scale was given; typing "--scale 0" is refused.
  EXPECT_EQ(o.scale, 0u);
  EXPECT_FALSE(o.fullscreen);
  EXPECT_EQ(o.framesPerSecond, 60u);
  EXPECT_EQ(o.launcher.options.soundMode, 1u);
  EXPECT_FALSE(o.launcher.options.saveDir.empty());
}

TEST(DesktopFlagsTest, HelpStopsBeforeAnythingElseIsChecked) {
  desktop::DesktopOptions o;
  std::string error;
  // A scale of 99 would fail by itself, as 17 already does, so success shows that parsing ended at
  // --help.
  EXPECT_TRUE(Parse({"--help", "--scale", "99"}, &o, &error));
  EXPECT_TRUE(o.help);
  const std::string help = desktop::DesktopHelp();
  for (const char* flag : {"--display", "--screen", "--heap", "--save-dir", "--scale",
                           "--fullscreen", "Escape", "F12"}) {
    EXPECT_NE(help.find(flag), std::string::npos) << flag;
  }
}

TEST(DesktopFlagsTest, BadArgumentsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--scale", "0"}, {"--scale", "17"}, {"--scale"},         {"--fps", "5"},
      {"--fps", "x"},   {"--windowed"},    {"--display", "Z"},  {"--heap", "0"},
  };
  for (const auto& args : cases) {
    // Fresh for each case, so a message can't be left over from the previous one.
    desktop::DesktopOptions o;
    std::string error;
    EXPECT_FALSE(Parse(args, &o, &error)) << testing::PrintToString(args);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
