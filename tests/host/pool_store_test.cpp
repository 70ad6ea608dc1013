/*
 * Checks which files of the module's pool reach the save directory and which come back from it.
 * WritePool changes a file in memory, the next command sent through the launcher stores what
 * changed, and StartRun begins a new run that loads what the directory holds. So a test writes,
 * sends a command, then either looks at the disk or starts again and reads the pool. The directory
 * outlives the launchers, which is what carries files from one run to the next.
 */
#include "host/pool_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/launcher.h"
#include "engine/vfs.h"
#include "tests/support/files_fixture.h"

namespace {

class PoolStoreTest : public FilesTest {
 protected:
  void SetUp() override {
    // ModuleTest's version is named outright, so any set-up FilesTest has of its own is passed
    // over; StartRun then starts the launcher with the save directory set.
    ModuleTest::SetUp();
    StartRun();
  }
  // One launcher run over the save directory, with the file layer mounted.
  void StartRun() {
    host::LauncherOptions options = SmallOptions();
    // One level below the temp directory, so that a file escaping upwards would still land where a
    // test can look for it.
    options.saveDir = saves_.File("varnolt");
    Restart(options);
  }
  std::string Saved(const std::string& name) { return saves_.Read("varnolt/" + name); }
  bool IsSaved(const std::string& name) { return saves_.Exists("varnolt/" + name); }

  static constexpr uint32_t kAnyCommand = 7;  // does nothing in the module
  TempDir saves_;
};

TEST(PoolFileNames, OnlyNamesThatStayInsideTheDirectoryAreSafe) {
  struct Case { std::string name; bool safe; };
  // The longest safe name has 31 characters. The name with the NUL is built with its length of 5,
  // since a plain literal would end at "nul" and pass as safe.
  const Case cases[] = {
      {"settings.ini", true}, {"savegame~slot1.gam", true}, {"..~escape", false},
      {"..", false},          {".", false},                 {".hidden", false},
      {"a/b", false},         {"a\\b", false},              {"", false},
      {std::string(31, 'x'), true}, {std::string(32, 'x'), false},
      {std::string("tab\there"), false}, {std::string("nul\0x", 5), false},
  };
  for (const Case& c : cases) EXPECT_EQ(host::IsSafePoolFileName(c.name), c.safe) << c.name;
}

TEST_F(PoolStoreTest, FilesWrittenInOneRunAreReadInTheNext) {
  // Both kinds of slash become "~" in the pool, so this file is found again below as
  // "savegame/slot1.gam".
  WritePool("savegame\\slot1.gam", "slot one");
  WritePool("settings.ini", "MusicVol=3");
  WritePool("empty", "");
  launcher_->Send(kAnyCommand);
  EXPECT_EQ(Saved("savegame~slot1.gam"), "slot one");
  EXPECT_TRUE(IsSaved("empty"));

  StartRun();
  EXPECT_EQ(ReadPool("savegame/slot1.gam"), "slot one");
  EXPECT_EQ(ReadPool("settings.ini"), "MusicVol=3");
  EXPECT_EQ(ReadPool("empty"), "");
  WritePool("settings.ini", "MusicVol=1");  // an existing file, written again
  launcher_->Send(kAnyCommand);

  StartRun();
  EXPECT_EQ(ReadPool("settings.ini"), "MusicVol=1");
}

TEST_F(PoolStoreTest, ChangesAreStoredWhateverRequestWordZeroEndsWith) {
  WritePool("a.dat", "a");
  RequestQuit();  // replaces the 0x10002 the close left
  launcher_->Send(kAnyCommand);
  EXPECT_EQ(Saved("a.dat"), "a");
  const uint32_t written = launcher_->pool().FilesWritten();
  launcher_->Send(kAnyCommand);
  EXPECT_EQ(launcher_->pool().FilesWritten(), written);  // unchanged files are not rewritten
}

TEST_F(PoolStoreTest, WritesReplaceTheFileWholeAndLeaveNoTempFiles) {
  // Long first and short second: writing over the old file in place without cutting it would leave
  // a tail of the letter a after "short".
  WritePool("slot.gam", std::string(5000, 'a'));
  launcher_->Send(kAnyCommand);
  WritePool("slot.gam", "short");
  launcher_->Send(kAnyCommand);
  EXPECT_EQ(Saved("slot.gam"), "short");
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(saves_.File("varnolt"))) {
    // Temp files start with a dot, so one left behind would show here.
    EXPECT_EQ(item.path().filename().string()[0] == '.', false) << item.path();
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(PoolStoreTest, NothingFromACommandThatHaltedIsStored) {
  WritePool("done.gam", "finished");
  launcher_->Send(kAnyCommand);
  WritePool("half.gam", "old");
  launcher_->Send(kAnyCommand);

  // This file is complete, but it was closed in the same stretch of work that halts below, so it
  // must not be stored either.
  WritePool("later.gam", "closed, then the halt");
  VfsFile* f = VfsOpen("half.gam", "wb");
  const std::string big(63000, 'h');
  VfsWrite(big.data(), 1, 100, f);
  // 100 bytes are already in the file, so 63000 more would make 63100, over the 63000 a pool file
  // can hold.
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(VfsWrite(big.data(), 1, 63000, f)));
  launcher_->Send(kAnyCommand);
  EXPECT_EQ(Saved("done.gam"), "finished");
  EXPECT_EQ(Saved("half.gam"), "old");
  EXPECT_FALSE(IsSaved("later.gam"));
}

TEST_F(PoolStoreTest, UnsafeNamesStayInMemory) {
  WritePool("..", "dots");
  WritePool("../up", "escape");  // flattened to "..~up"
  WritePool(".hidden", "h");
  launcher_->Send(kAnyCommand);
  EXPECT_EQ(ReadPool(".."), "dots");
  // Looks beside the save directory for an escaped file, and the checks after it look inside for
  // the flattened name.
  EXPECT_FALSE(saves_.Exists("up"));
  EXPECT_FALSE(saves_.Exists("..~up"));
  EXPECT_FALSE(IsSaved("..~up"));
  EXPECT_FALSE(IsSaved(".hidden"));
}

TEST_F(PoolStoreTest, OnlyPoolSizedFilesWithSafeNamesAreLoaded) {
  // These files are put on disk behind the launcher's back, so only the new run started below can
  // pick them up.
  std::filesystem::create_directories(saves_.File("varnolt/subdir"));
  saves_.Write("varnolt/ok.ini", {'o', 'k'});
  saves_.Write("varnolt/.slot.tmp", {'t'});
  saves_.Write("varnolt/too-big.gam", std::vector<uint8_t>(63001, 'b'));
  saves_.Write("varnolt/just-fits.gam", std::vector<uint8_t>(63000, 'f'));
  StartRun();
  EXPECT_EQ(ReadPool("ok.ini"), "ok");
  EXPECT_EQ(ReadPool("just-fits.gam").size(), 63000u);
  EXPECT_EQ(ReadPool("too-big.gam"), "<missing>");
  EXPECT_EQ(ReadPool(".slot.tmp"), "<missing>");
  EXPECT_EQ(ReadPool("subdir"), "<missing>");
}

TEST_F(PoolStoreTest, ReleaseAndReloadStoreNothingNew) {
  WritePool("slot.gam", "kept");
  launcher_->Send(kAnyCommand);
  const uint32_t written = launcher_->pool().FilesWritten();
  launcher_->Send(kCmdReleasePool);
  // With the pool gone, its files must not be taken for changed or deleted ones. After the reload
  // they match the disk, so the count of written files stays the same.
  launcher_->Send(kAnyCommand);  // released: nothing to compare
  launcher_->Send(kCmdReloadPool);
  EXPECT_EQ(ReadPool("slot.gam"), "kept");
  EXPECT_EQ(launcher_->pool().FilesWritten(), written);
}

TEST_F(PoolStoreTest, ANewFileIsStoredBeforeTheReleaseSoItSurvives) {
  WritePool("new.gam", "made just now");  // no command has ended since
  launcher_->Send(kCmdReleasePool);
  launcher_->Send(kCmdReloadPool);
  EXPECT_EQ(ReadPool("new.gam"), "made just now");
  EXPECT_EQ(Saved("new.gam"), "made just now");
}

}  // namespace
