/*
 * Checks the launcher's shared command line flags without starting a launcher. Parse sends a list
 * of arguments through host::ParseLauncherFlag one by one, then calls host::FinishLauncherFlags,
 * and folds the outcome into one string: empty on success, otherwise the error or a "not mine"
 * text. The tests compare that string first and then the options left in the LauncherFlags. The
 * last test also changes the process environment and puts XDG_DATA_HOME back.
 */
#include "host/launcher_flags.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Parses args with the shared flags only; the error text, or "" on success.
std::string Parse(std::vector<std::string> args, host::LauncherFlags* flags) {
  // The name goes in before argv is built: an insert may move the strings, and argv holds pointers
  // into them.
  args.insert(args.begin(), "launcher");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::string error;
  for (int i = 1; i < int(argv.size()); ++i) {
    // The index goes by address so that a flag can take the next argument as its value. For
    // "--display" "L" it enters as 1 and must come back as 2, or the loop would hand over "L" as a
    // flag of its own.
    const host::FlagResult r = host::ParseLauncherFlag(int(argv.size()), argv.data(), &i, flags,
                                                       &error);
    if (r == host::FlagResult::kError) return error;
    if (r == host::FlagResult::kNotMine) return "not mine: " + std::string(argv[i]);
  }
  // Runs after the whole list, since --screen may come before or after the --display it is checked
  // against.
  if (!host::FinishLauncherFlags(flags, &error)) return error;
  return "";
}

TEST(LauncherFlagsTest, DisplayAndScreenWithTheirDefaults) {
  struct Case {
    std::vector<std::string> args;
    char mode;
    uint32_t w, h;
    bool rotated;
  };
  const Case cases[] = {
      {{}, 'P', 320, 320, false},
      {{"--display", "L"}, 'L', 480, 320, false},
      {{"--display=Q"}, 'Q', 320, 480, false},
      {{"--display", "6"}, '6', 160, 160, false},
      {{"--screen", "320x480", "--display", "H", "--rotated"}, 'H', 320, 480, true},
      {{"--display", "P", "--screen=400x400"}, 'P', 400, 400, false},
  };
  for (const Case& c : cases) {
    host::LauncherFlags flags;
    ASSERT_EQ(Parse(c.args, &flags), "") << testing::PrintToString(c.args);
    EXPECT_EQ(flags.options.displayMode, c.mode);
    EXPECT_EQ(flags.options.screenWidth, c.w);
    EXPECT_EQ(flags.options.screenHeight, c.h);
    EXPECT_EQ(flags.options.rotated, c.rotated);
  }
}

TEST(LauncherFlagsTest, HeapSizeGrowsTheArenaToHoldIt) {
  host::LauncherFlags flags;
  ASSERT_EQ(Parse({"--heap", "100"}, &flags), "");
  ASSERT_EQ(flags.options.heapRegions.size(), 1u);
  EXPECT_EQ(flags.options.heapRegions[0], 100u << 20);
  // The heap size is in megabytes, so 100 needs an arena of at least 132 MB, or 138412032 bytes.
  EXPECT_GE(flags.options.arenaBytes, (100u + 32u) << 20);

  host::LauncherFlags small;
  ASSERT_EQ(Parse({"--heap=4"}, &small), "");
  EXPECT_EQ(small.options.heapRegions[0], 4u << 20);
  // A small heap leaves the arena at its default size instead of shrinking it.
  EXPECT_EQ(small.options.arenaBytes, host::LauncherOptions{}.arenaBytes);
}

TEST(LauncherFlagsTest, BadValuesAreRefusedWithAReason) {
  const std::vector<std::vector<std::string>> cases = {
      {"--heap", "0"},         {"--heap", "1025"},     {"--heap", "-5"},
      {"--heap", "12MB"},      {"--heap"},             {"--display", "X"},
      {"--display", "LL"},     {"--screen", "320"},    {"--screen", "320x"},
      {"--screen", "x320"},    {"--screen", "0x320"},  {"--save-dir="},
      {"--rotated"},  // mode P does not turn
      {"--display", "P", "--screen", "160x160"},
  };
  for (const auto& args : cases) {
    host::LauncherFlags flags;
    const std::string error = Parse(args, &flags);
    EXPECT_FALSE(error.empty()) << testing::PrintToString(args);
    // A "not mine" text is not empty either, so this check proves that the flag was recognised and
    // its value refused.
    EXPECT_EQ(error.find("not mine"), std::string::npos) << error;
  }
}

TEST(LauncherFlagsTest, OtherArgumentsAreLeftToTheProgram) {
  // "--heapsize" and "--displays" start with the names of real flags, so matching by prefix would
  // wrongly claim them.
  for (const char* arg : {"--scale", "--heapsize", "--displays", "play", "-h"}) {
    host::LauncherFlags flags;
    EXPECT_EQ(Parse({arg}, &flags), "not mine: " + std::string(arg));
  }
}

TEST(LauncherFlagsTest, SaveDirectoryGivenOrFromTheEnvironment) {
  host::LauncherFlags given;
  ASSERT_EQ(Parse({"--save-dir", "/tmp/saves"}, &given), "");
  EXPECT_EQ(given.options.saveDir, "/tmp/saves");

  const char* oldXdg = getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer getenv returned; after this oldXdg only tells
  // set from unset.
  const std::string keep = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/data/home", 1);
  host::LauncherFlags fromXdg;
  ASSERT_EQ(Parse({}, &fromXdg), "");
  EXPECT_EQ(fromXdg.options.saveDir, "/data/home/varnolt");
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  // Makes sure HOME has a value, as the next line builds a string from it and a null pointer would
  // be undefined behaviour.
  setenv("HOME", getenv("HOME") ? getenv("HOME") : "/root", 1);
  EXPECT_EQ(host::DefaultSaveDir(), std::string(getenv("HOME")) + "/.local/share/varnolt");
  if (oldXdg) {
    setenv("XDG_DATA_HOME", keep.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

}  // namespace
