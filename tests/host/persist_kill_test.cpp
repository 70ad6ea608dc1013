// varnolt-run's two test flags for the saves' kill runs: the process ends
// by SIGKILL halfway through storing a named pool file (its temp file half
// written) or right after the file's rename. The real program over the
// demo archive, whose start writes the new-game snapshot and the slot
// index; the next start skips the stale temp and reads what was stored.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/headless_runner.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kSnapshot = "savegame~newgame.gam";
constexpr const char* kIndex = "savegame~io.ini";

// Runs varnolt-run with these arguments; the wait status.
int RunStatus(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv = {const_cast<char*>(VARNOLT_RUN_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    freopen("/dev/null", "w", stdout);
    execv(VARNOLT_RUN_BINARY, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

std::vector<std::string> Args(const TempDir& saves, const std::string& flag, const std::string& name) {
  return {"--data", VARNOLT_BINARY_DIR "/data.zip", "--save-dir", saves.path(), "--frames", "2", flag, name};
}

bool KilledBySigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

TEST(PersistKill, HalfwayThroughAFileTheTempIsHalfAndTheFileNeverCame) {
  TempDir saves;
  const int status = RunStatus(Args(saves, "--kill-in-persist", kSnapshot));
  EXPECT_TRUE(KilledBySigkill(status)) << status;
  EXPECT_FALSE(saves.Exists(kSnapshot));
  const std::string temp = saves.Read(std::string(".") + kSnapshot + ".tmp");
  EXPECT_GT(temp.size(), 0u) << "half of it";

  // The next start skips the temp, writes the snapshot and runs to its end.
  const int next = RunStatus({"--data", VARNOLT_BINARY_DIR "/data.zip", "--save-dir", saves.path(), "--frames", "2"});
  ASSERT_TRUE(WIFEXITED(next));
  EXPECT_EQ(WEXITSTATUS(next), 0);
  const std::string stored = saves.Read(kSnapshot);
  EXPECT_EQ(stored.size() / 2, temp.size());
  EXPECT_EQ(stored.substr(0, temp.size()), temp);
}

TEST(PersistKill, RightAfterAFileItIsStoredWhole) {
  TempDir whole, killed;
  ASSERT_TRUE(WIFEXITED(RunStatus({"--data", VARNOLT_BINARY_DIR "/data.zip", "--save-dir", whole.path(), "--frames", "2"})));
  const int status = RunStatus(Args(killed, "--kill-after-persist", kIndex));
  EXPECT_TRUE(KilledBySigkill(status)) << status;
  EXPECT_EQ(killed.Read(kIndex), whole.Read(kIndex));
  EXPECT_FALSE(killed.Exists(std::string(".") + kIndex + ".tmp"));
}

TEST(PersistKill, TheFlagsAreListedAsTestFlagsAndTakePoolNames) {
  std::string output;
  ASSERT_EQ(datatest::RunCommand(datatest::ShellQuoted(VARNOLT_RUN_BINARY) + " --help", &output), 0);
  EXPECT_NE(output.find("test flags"), std::string::npos) << output;
  EXPECT_NE(output.find("--kill-in-persist NAME"), std::string::npos);
  EXPECT_NE(output.find("--kill-after-persist NAME"), std::string::npos);

  const struct {
    std::vector<const char*> args;
    std::string error;
  } cases[] = {
      {{"x", "--kill-in-persist", "savegame~save0.dat"}, ""},
      {{"x", "--kill-after-persist=savegame~io.ini"}, ""},
      {{"x", "--kill-in-persist", "../x"}, "--kill-in-persist needs a pool file name"},
      {{"x", "--kill-after-persist", ""}, "--kill-after-persist needs a pool file name"},
      {{"x", "--kill-in-persist"}, "--kill-in-persist needs a value"},
  };
  for (const auto& c : cases) {
    host::RunOptions o;
    bool help = false;
    std::vector<char*> argv;
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(host::ParseRunFlags(int(argv.size()), argv.data(), &o, &help), c.error) << c.args[1];
  }
  host::RunOptions o;
  bool help = false;
  const char* argv[] = {"x", "--kill-in-persist", "a.dat", "--kill-after-persist", "b.ini"};
  ASSERT_EQ(host::ParseRunFlags(5, const_cast<char**>(argv), &o, &help), "");
  EXPECT_EQ(o.killInPersist, "a.dat");
  EXPECT_EQ(o.killAfterPersist, "b.ini");
}

}  // namespace
