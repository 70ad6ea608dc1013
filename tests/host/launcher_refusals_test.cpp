// The launcher programs themselves, run as a player would start them, given
// files that are no data archive, input script or pool file: each refusal
// is one line that starts with the program's name and says which file and
// why, before the module starts (exit 2), and nothing is read without bound.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

using datatest::RunCommand;
using datatest::ShellQuoted;

struct Outcome {
  int exitCode;
  std::string firstLine;
};

// The arguments are appended as they stand, so one string can hold several flags and callers must
// quote paths themselves. Output without a newline is returned whole, since find then gives npos.
Outcome Launch(const std::string& program, const std::string& args) {
  std::string output;
  const int code = RunCommand(ShellQuoted(program) + " " + args, &output);
  return Outcome{code, output.substr(0, output.find('\n'))};
}

// Lays out a fresh directory for each test with one file of every kind the launchers have to
// refuse or skip.
class LauncherRefusalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.File("folder"));
    // Nobody ever writes to this pipe, so a plain blocking open for reading would hang the
    // launcher and the test with it.
    mkfifo(dir_.File("fifo").c_str(), 0600);
    dir_.Write("sparse.zip", {});
    // truncate does not create a file, hence the empty write before it. The ll suffix matters too:
    // 8 shifted by 30 is 8589934592, which does not fit a 32-bit int.
    truncate(dir_.File("sparse.zip").c_str(), 8ll << 30);  // 8 GB, no disk used
    dir_.Write("lone.zip", {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    dir_.Write("random.zip", std::vector<uint8_t>(1000, 0x5A));
    dir_.Write("locked.zip", {'P', 'K'});
    chmod(dir_.File("locked.zip").c_str(), 0);
    std::filesystem::create_directories(dir_.File("saves"));
    dir_.Write("saves/big.gam", {});
    truncate(dir_.File("saves/big.gam").c_str(), 3ll << 30);
    mkfifo(dir_.File("saves/pipe.ini").c_str(), 0600);
  }
  // Q quotes a path for the command line, while F gives it bare, as the messages print it.
  std::string Q(const std::string& name) const { return ShellQuoted(dir_.File(name)); }
  std::string F(const std::string& name) const { return dir_.File(name); }

  TempDir dir_;
};

TEST_F(LauncherRefusalsTest, BadFilesAreOneLineAndTheRightExitCode) {
  struct Case {
    std::string args;
    int exitCode;
    std::string firstLine;  // after "<program>: "
  };
  // The exit code tells the stages apart. A file refused for its kind, size or absence gives 2, as
  // does a bad flag; an archive that was read but makes no sense gives 3; a bad pool file is only
  // skipped with a warning, so the run still ends with 0.
  const std::vector<Case> cases = {
      {"--data " + Q("folder"), 2, "data archive " + F("folder") + " is a directory"},
      {"--data " + Q("fifo"), 2, "data archive " + F("fifo") + " is not a regular file"},
      {"--data /dev/zero", 2, "data archive /dev/zero is not a regular file"},
      {"--data " + Q("sparse.zip"), 2,
       "data archive " + F("sparse.zip") + " is larger than 7208960 bytes"},
      {"--data " + Q("none.zip"), 2, "data archive " + F("none.zip") + " does not exist"},
      {"--data " + Q("lone.zip"), 3,
       "data archive " + F("lone.zip") + " is not readable: it holds no members"},
      {"--data " + Q("random.zip"), 3,
       "data archive " + F("random.zip") + " is not readable: its end record is not found"},
      {"--script " + Q("folder"), 2, "input script " + F("folder") + " is a directory"},
      {"--script " + Q("fifo"), 2, "input script " + F("fifo") + " is not a regular file"},
      {"--screenshot 5:x.png --frames 2", 2,
       "--screenshot 5:x.png: frame 5 is never reached (the run has frames 0 to 1) (see --help)"},
      {"--save-dir " + Q("saves"), 0,
       "pool file " + F("saves/big.gam") + " is larger than 63000 bytes; skipped"},
  };
  for (const Case& c : cases) {
    // The case's own flags come last, so a later --frames wins over the 1 given here: the
    // screenshot case runs 2 frames, and its message speaks of frames 0 to 1.
    const Outcome got = Launch(VARNOLT_RUN_BINARY, "--frames 1 --quiet " + c.args);
    EXPECT_EQ(got.exitCode, c.exitCode) << c.args;
    EXPECT_EQ(got.firstLine, "varnolt-run: " + c.firstLine) << c.args;
  }
  // Mode 0 does not stop root from opening the file, so the refusal can only be seen as another
  // user.
  if (geteuid() != 0) {  // root reads it anyway
    const Outcome got = Launch(VARNOLT_RUN_BINARY, "--frames 1 --data " + Q("locked.zip"));
    EXPECT_EQ(got.exitCode, 2);
    EXPECT_EQ(got.firstLine, "varnolt-run: data archive " + F("locked.zip") +
                                 " cannot be read: Permission denied");
  }
}

TEST_F(LauncherRefusalsTest, ASaveDirectoryOfSpecialFilesIsSkippedWithWarnings) {
  std::string output;
  const int code = RunCommand(
      ShellQuoted(VARNOLT_RUN_BINARY) + " --frames 1 --quiet --save-dir /proc/self", &output);
  EXPECT_EQ(code, 0) << output;
  // rfind with position 0 is a starts-with test. Only the prefix is compared, because the order of
  // directory entries is not fixed.
  EXPECT_EQ(output.rfind("varnolt-run: pool file /proc/self/", 0), 0u) << output;
  // An uncaught exception would print a message with this word, so its absence shows that the odd
  // files were handled.
  EXPECT_EQ(output.find("terminate"), std::string::npos) << output;
}

TEST_F(LauncherRefusalsTest, TheDesktopLauncherRefusesTheSameDataFiles) {
#ifdef VARNOLT_DESKTOP_BINARY
  // Each row holds the arguments and the expected message without the program's name, which
  // differs here: "varnolt: " instead of "varnolt-run: ".
  const std::string cases[][2] = {
      {"--data " + Q("folder"), "data archive " + F("folder") + " is a directory"},
      {"--data /dev/zero", "data archive /dev/zero is not a regular file"},
      {"--data " + Q("sparse.zip"),
       "data archive " + F("sparse.zip") + " is larger than 7208960 bytes"},
  };
  for (const auto& c : cases) {
    const Outcome got = Launch(VARNOLT_DESKTOP_BINARY, c[0]);
    EXPECT_EQ(got.exitCode, 2) << c[0];
    EXPECT_EQ(got.firstLine, "varnolt: " + c[1]) << c[0];
  }
#else
  GTEST_SKIP() << "the desktop launcher is not built (no SDL2)";
#endif
}

TEST(RunnerHelp, SaysThePoolStaysInMemoryByDefault) {
  std::string output;
  ASSERT_EQ(RunCommand(ShellQuoted(VARNOLT_RUN_BINARY) + " --help", &output), 0);
  // The text spans a line break and its indent, so changing the column layout of the help breaks
  // this check as well.
  EXPECT_NE(output.find("--save-dir DIR     where saved games are kept (default: none; the file\n"
                        "                     pool stays in memory"),
            std::string::npos)
      << output;
}

}  // namespace
