// The save and load screens in-process over the demo archive's forms: the
// opening, the commands of both modes, the phases of a load and a save, the
// overwrite question, and the failures that must be told and change
// nothing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/game_music.h"
#include "game/save_index.h"
#include "tests/screens/game_io_fixture.h"

namespace {

// Drives "GameIO" through its phases by ticks, keys, taps and commands, and compares the pool
// files, the world and the dialog texts after each step. A slot takes two files: the save itself,
// and a row in an index that holds play time, region and a line of text and decides whether the
// slot counts as used. A load runs from choice through a delay and a message to the fade out; a
// save goes straight to its message, or asks first when the slot is used. After a failure the
// message leads back to the choice.
constexpr const char* kIndex = "savegame\\io.ini";
constexpr const char* kAutoIndex = "savegame\\autoio.ini";
constexpr const char* kSlot0 = "savegame\\save0.dat";

class GameIOStateTest : public GameIOTest {
 protected:
  void SetUp() override {
    GameIOTest::SetUp();
    StartGame();
  }
  // Every pool file by name.
  std::map<std::string, std::string> PoolFiles() {
    // The copy of every used entry lets a test prove that a step added, removed or changed no file
    // at all.
    std::map<std::string, std::string> files;
    for (uint32_t i = 0; i < eg::kPoolEntries; ++i) {
      RwPoolEntry entry = RwPoolEntry::At(Globals(), i);
      if (!entry.Used()) continue;
      // An entry of size 0 is given an empty text, so its buffer is not followed.
      const char* bytes = entry.Size() > 0 ? static_cast<const char*>(HostPtr(entry.Buffer())) : "";
      // The size is passed because save data holds zero bytes, at which a plain C string would
      // end.
      files[entry.RawName()] = std::string(bytes, entry.Size());
    }
    return files;
  }
  // Slot 0 holds a save of the hero at (64, 96) on "field"; then the hero
  // goes to the yard, so a load shows.
  std::string SaveSlotZeroThenWalkAway() {
    EXPECT_EQ(world_->SaveGame(kSlot0), 1);
    // The save alone would leave the slot empty on the screen; this row with a play time above 0
    // makes it used.
    PutPool(kIndex, "[savedata]\r\ndata = 3723000, \"Vale\", \"Level 3\"\r\n");
    game_->GoToLevel(kYard, 200, 220, 10);
    return Pool(kSlot0);
  }
  void GiveStones(int n) {
    for (int i = 0; i < n; ++i) world_->GiveItem(kStone);
  }
};

TEST_F(GameIOStateTest, TheFormsOpenAtTheFirstTickAndNothingIsTakenBefore) {
  const struct {
    intptr_t arg;
    int32_t phase;
    bool summary;  // the save form
  } cases[] = {{0, kIoLoadChoice, false}, {1, kIoSaveChoice, true}, {2, kIoLoadChoice, false}};
  for (const auto& c : cases) {
    // Without the first tick the screen stays in its opening phase, where no form exists yet and
    // input has nothing to act on.
    GameIOState* io = Open(c.arg, false);
    EXPECT_EQ(io->Phase(), kIoOpening);
    EXPECT_EQ(io->Tint()->Level(), 22u);
    EXPECT_EQ(io->SlotForm(), nullptr);
    EXPECT_FALSE(game_->PlayTimeRunning());
    IoKey(kKeyBack);
    IoTap(160, 300);
    EXPECT_TRUE(InIo()) << "input is ignored while opening";
    io->Tick();
    EXPECT_EQ(io->Phase(), c.phase) << c.arg;
    EXPECT_EQ(io->TintStepCounter(), 1);
    ASSERT_NE(io->SlotForm(), nullptr);
    EXPECT_EQ(SlotControl("SUMMARY") != nullptr, c.summary);
    EXPECT_EQ(SlotControl("SLOT4") != nullptr, !c.summary) << "the save form offers three slots";
    if (c.summary) {
      EXPECT_STREQ(SlotControl("SUMMARY")->Text(), "Vale");
    }
    // The text is region, time and description on three lines. With no index row the first and
    // last are empty.
    EXPECT_EQ(SlotText(1), "\nEmpty\n");
    game_->SwitchState("Walking", 0);
  }
}

TEST_F(GameIOStateTest, SlotsComeFromTheManualIndexAndTheAutosaveIndex) {
  // Play time is in milliseconds: 3723000 is 3723 seconds, shown as 01:02:03. A time of 0 shows as
  // "Empty" even though the row has a region. The fourth row is passed over, as slot 4 comes from
  // the autosave index.
  PutPool(kIndex,
          "[savedata]\r\ndata = 1000, \"A\", \"Level 1\"\r\ndata = 0, \"B\", \"Level 2\"\r\n"
          "data = 3723000, \"C\", \"Level 3\"\r\ndata = 5000, \"D\", \"not read\"\r\n");
  PutPool(kAutoIndex, "[savedata]\r\ndata = 7000, \"Cave\", \"Autosave!\"\r\n");
  Open(0);
  EXPECT_EQ(SlotText(1), "A\n00:00:01\nLevel 1");
  EXPECT_EQ(SlotText(2), "B\nEmpty\nLevel 2");
  EXPECT_EQ(SlotText(3), "C\n01:02:03\nLevel 3");
  EXPECT_EQ(SlotText(4), "Cave\n00:00:07\nAutosave!");
  // Slots count from 0 in the code and from 1 in the control names, so "SLOT4" is Slot(3) and
  // save3.dat.
  EXPECT_STREQ(Io()->Slot(3).fileName, "savegame\\save3.dat");
}

TEST_F(GameIOStateTest, SlotCommandsChooseInTheirModeAndOthersDoNothing) {
  // Times of 1 to 4 make every slot used, so a load is accepted and a save has to ask.
  PutPool(kIndex,
          "[savedata]\r\ndata = 1, \"A\", \"\"\r\ndata = 2, \"B\", \"\"\r\ndata = 3, \"C\", \"\"\r\n");
  PutPool(kAutoIndex, "[savedata]\r\ndata = 4, \"D\", \"\"\r\n");
  const struct {
    intptr_t mode;
    const char* command;
    int32_t phase;
  } cases[] = {
      {0, "*SLOT1", kIoLoading},     {0, "*SLOT2", kIoLoading},    {0, "*SLOT3", kIoLoading},
      {0, "*SLOT4", kIoLoading},     {1, "*SLOT1", kIoConfirm},    {1, "*SLOT2", kIoConfirm},
      {1, "*SLOT3", kIoConfirm},     {1, "*SLOT4", kIoSaveChoice},  // the autosave's slot takes no save
      {0, "*SLOT0", kIoLoadChoice},  {0, "*SLOT5", kIoLoadChoice},  {0, "*SLOT12", kIoLoadChoice},
      {1, "*SLOT", kIoSaveChoice},   {0, "*YES", kIoLoadChoice},    {1, "*NO", kIoSaveChoice},
  };
  for (const auto& c : cases) {
    GameIOState* io = Open(c.mode);
    // No tick follows, so the phase is the one set by the command itself, and the save files need
    // not exist. "*SLOT12" shows that the whole number counts, not just its first digit.
    io->RunCommand(c.command);
    EXPECT_EQ(io->Phase(), c.phase) << c.mode << " " << c.command;
    game_->SwitchState("Walking", 0);
  }
  EXPECT_EQ(Pool(kSlot0), "<missing>");
}

// Key 11 and "*CANCEL" go back to "Menu" 1 from any phase but the opening;
// before the load happened nothing is loaded.
TEST_F(GameIOStateTest, CancelAndKeyElevenLeaveToTheMenuFromEveryPhase) {
  SaveSlotZeroThenWalkAway();
  const struct {
    intptr_t mode;
    const char* slot;  // chosen first, or null
    bool cancel;       // "*CANCEL", else key 11
    int32_t phase;
  } cases[] = {
      {0, nullptr, true, kIoLoadChoice}, {0, nullptr, false, kIoLoadChoice}, {0, "SLOT1", true, kIoLoading},
      {0, "SLOT1", false, kIoLoading},   {1, "SLOT1", false, kIoConfirm},    {1, "SLOT2", true, kIoMessage},
      {1, "SLOT3", false, kIoMessage},
  };
  for (const auto& c : cases) {
    Open(c.mode);
    // Slot 1 is used and leads to the question; slots 2 and 3 are empty, so a save reaches its
    // message at once. The two message cases need different slots, because the first one fills its
    // own.
    if (c.slot != nullptr) TapSlot(c.slot);
    ASSERT_EQ(Io()->Phase(), c.phase);
    // Cleared after the choice, so that the first entry is the state entered by leaving.
    log_.clear();
    if (c.cancel) {
      Io()->RunCommand("*CANCEL");
    } else {
      IoKey(kKeyBack);
    }
    EXPECT_FALSE(InIo()) << c.phase;
    EXPECT_EQ(log_.front(), "Menu.Enter 1") << c.phase;
    EXPECT_EQ(world_->CurrentLevelUid(), kYard) << "nothing loaded";
  }
}

TEST_F(GameIOStateTest, ALoadWaitsLoadsShowsItsMessageAndFadesToTheMap) {
  SaveSlotZeroThenWalkAway();
  game_->Music().SetLocked(true);
  world_->Saves().continuePossible = 0;  // as after game over
  Open(0);
  TapSlot("SLOT1");
  GameIOState* io = Io();
  EXPECT_EQ(io->Phase(), kIoLoading);
  EXPECT_STREQ(DialogText("message"), "Loading..");
  // Five ticks bring the delay to 0 and the sixth does the load, which leaves time for "Loading.."
  // to be drawn.
  IoTicks(5);
  EXPECT_EQ(io->LoadDelay(), 0);
  EXPECT_EQ(world_->CurrentLevelUid(), kYard) << "not yet";
  IoTicks(1);
  EXPECT_EQ(io->Phase(), kIoMessage);
  EXPECT_EQ(world_->CurrentLevelUid(), kLevel);
  EXPECT_EQ(HeroOf()->PosX, 64);
  EXPECT_EQ(HeroOf()->PosY, 96);
  EXPECT_FALSE(game_->Music().Locked());
  EXPECT_STREQ(game_->LastRegionName(), "Vale");
  EXPECT_EQ(world_->Saves().continuePossible, 1) << "shutdown keeps the loaded game";
  // The message stays for 50 ticks and the next one starts the fade.
  IoTicks(50);
  EXPECT_EQ(io->Phase(), kIoMessage);
  IoTicks(1);
  EXPECT_EQ(io->Phase(), kIoClosing);
  std::vector<uint32_t> levels;
  while (InIo()) {
    // The level is noted before each tick, so the list starts at the full 22 and ends with the 0
    // seen before the last tick.
    levels.push_back(io->Tint()->Level());
    io->Tick();
  }
  EXPECT_EQ(levels.front(), 22u);
  EXPECT_EQ(levels.back(), 0u);
  int steps = 0;
  // Only changes are counted, since each level is held for more than one tick: 22 / 2 gives 11.
  for (size_t i = 1; i < levels.size(); ++i) steps += levels[i] != levels[i - 1];
  EXPECT_EQ(steps, 11) << "22 to 0 by 2, one step every second tick";
  EXPECT_EQ(log_.back(), "Walking.Enter 0");
  EXPECT_EQ(world_->Saves().gameStarted, 1);
  EXPECT_EQ(world_->SaveGameInProgress(), 1) << "command 4 writes the autosave";
}

TEST_F(GameIOStateTest, AnEmptySlotIsSavedAtOnceWithTheIndexWrittenAfterTheFile) {
  // The comment line at the end shows that the autosave's row is taken over as data, not as raw
  // text: it is missing from the index expected below.
  PutPool(kAutoIndex, "[savedata]\r\ndata = 7000, \"Cave\", \"Autosave!\"\r\n; old\r\n");
  world_->Saves().savesExist = 0;
  Open(1);
  TapSlot("SLOT2");
  EXPECT_EQ(Io()->Phase(), kIoMessage);
  EXPECT_STREQ(DialogText("message"), "Game Saved.");
  // The index is written whole: rows for the empty slots keep slot 2 in second place, and the
  // autosave's row comes fourth.
  EXPECT_EQ(Pool(kIndex),
            "[savedata]\r\ndata = 0, \"\", \"\"\r\ndata = 3723000, \"Vale\", \"Level 3\"\r\n"
            "data = 0, \"\", \"\"\r\ndata = 7000, \"Cave\", \"Autosave!\"\r\n");
  EXPECT_EQ(SlotText(2), "Vale\n01:02:03\nLevel 3");
  EXPECT_EQ(world_->Saves().savesExist, 1);
  const std::string saved = Pool("savegame\\save1.dat");
  EXPECT_EQ(saved, SaveNow());
  // The money is changed so that a load which did nothing would fail the comparison after it.
  HeroOf()->nMoney = 999;
  ASSERT_EQ(world_->LoadGame("savegame\\save1.dat"), 1);
  EXPECT_EQ(SaveNow(), saved) << "the file loads and saves the same bytes";
  RunOut();
  EXPECT_EQ(log_.back(), "Walking.Enter 0");
}

TEST_F(GameIOStateTest, ASaveAtPlayTimeZeroIsListedAsUsed) {
  world_->SetPlayTime(0);
  Open(1);
  TapSlot("SLOT1");
  // The heading with its line end takes 12 characters and the row 29. Time 0 would mark the slot
  // empty, so 1 is stored instead, and one millisecond still shows as 00:00:00.
  EXPECT_EQ(Pool(kIndex).substr(12, 29), "data = 1, \"Vale\", \"Level 3\"\r\n");
  EXPECT_EQ(SlotText(1), "Vale\n00:00:00\nLevel 3");
  EXPECT_FALSE(Io()->IsSlotEmpty(0));
}

TEST_F(GameIOStateTest, AUsedSlotAsksAndNoLeavesEveryFileAsItWas) {
  SaveSlotZeroThenWalkAway();
  Open(1);
  TapSlot("SLOT1");
  EXPECT_EQ(Io()->Phase(), kIoConfirm);
  EXPECT_STREQ(DialogText("question"), "Data will be overwritten.\nAre you sure?");
  EXPECT_EQ(Io()->DialogLayer()->x, 320 / 2 - 102);
  EXPECT_EQ(Io()->DialogLayer()->y, 100);
  // Taken while the question is open and compared before SaveNow() runs, as that call adds a
  // scratch file of its own.
  const std::map<std::string, std::string> before = PoolFiles();
  TapDialog("No");
  EXPECT_EQ(Io()->Phase(), kIoSaveChoice);
  EXPECT_EQ(Io()->DialogForm(), nullptr);
  EXPECT_EQ(Io()->DialogLayer()->Count(), 0);
  EXPECT_EQ(PoolFiles(), before);

  TapSlot("SLOT1");
  TapDialog("Yes");
  EXPECT_STREQ(DialogText("message"), "Game Saved.");
  EXPECT_EQ(Pool(kSlot0), SaveNow()) << "the hero in the yard now";
  // The pool keeps the name with '~' in place of the backslash, so the map must be asked for that
  // form.
  EXPECT_NE(Pool(kSlot0), before.at("savegame~save0.dat"));
}

TEST_F(GameIOStateTest, ASaveTooBigForTheFileIsRefusedAndChangesNothing) {
  // The stones make the hero's save larger than a file can hold; the snapshot after them then
  // catches a half written save as well as a changed index.
  GiveStones(8000);
  const std::map<std::string, std::string> before = PoolFiles();
  Open(1);
  TapSlot("SLOT1");
  EXPECT_STREQ(DialogText("message"), "Saving failed.\nNothing was changed.");
  EXPECT_EQ(PoolFiles(), before);
  EXPECT_TRUE(Io()->IsSlotEmpty(0));
  EXPECT_EQ(SlotText(1), "\nEmpty\n");
  // The same 51 ticks that close the screen after a success lead back to the slots after a
  // failure, so the player can choose again.
  IoTicks(51);
  EXPECT_EQ(Io()->Phase(), kIoSaveChoice) << "the slot choice again";
  EXPECT_EQ(Io()->DialogForm(), nullptr);
  EXPECT_EQ(Io()->DialogLayer()->Count(), 0);
  EXPECT_TRUE(InIo());
}

TEST_F(GameIOStateTest, ALoadThatFailsSaysSoAndLeavesTheWorldAsItWas) {
  const std::string good = SaveSlotZeroThenWalkAway();
  // The length of 5 is needed because the text holds zero bytes. The positions are stored low byte
  // first: 0x40 0x00 is 64 and 0x60 0x00 is 96.
  const std::string bv = std::string("\x01\x40\x00\x60\x00", 5);  // BV, PosX 64, PosY 96
  const size_t at = good.find(bv);
  ASSERT_NE(at, std::string::npos);
  std::string noBody = good;
  noBody[at] = 0;
  const struct {
    const char* what;
    std::string bytes;  // empty: slot 2, whose file was never written
  } cases[] = {{"missing", ""}, {"cut short", good.substr(0, good.size() / 2)}, {"BV 0", noBody}};
  // Slot 2 has a row but no file. Time 5 makes it count as used, so the load is tried and fails on
  // the file and not on the empty slot.
  PutPool(kIndex, "[savedata]\r\ndata = 3723000, \"Vale\", \"Level 3\"\r\ndata = 5, \"Gone\", \"\"\r\n");
  game_->Music().SetLocked(true);
  world_->Saves().continuePossible = 0;
  for (const auto& c : cases) {
    if (!c.bytes.empty()) PutPool(kSlot0, c.bytes);
    // The world is compared by the bytes it would save, taken before the screen opens.
    const std::string world = SaveNow();
    Open(0);
    TapSlot(c.bytes.empty() ? "SLOT2" : "SLOT1");
    IoTicks(6);
    EXPECT_STREQ(DialogText("message"), "Loading failed.") << c.what;
    EXPECT_EQ(SaveNow(), world) << c.what;
    // A load that succeeds unlocks the music and sets continuePossible, so both must still have
    // their old values here.
    EXPECT_TRUE(game_->Music().Locked()) << c.what;
    EXPECT_EQ(world_->Saves().continuePossible, 0) << c.what;
    IoTicks(51);
    EXPECT_EQ(Io()->Phase(), kIoLoadChoice) << c.what;
    EXPECT_EQ(Io()->DialogForm(), nullptr);
    EXPECT_TRUE(InIo());
    game_->SwitchState("Walking", 0);
  }
  EXPECT_EQ(world_->SaveGameInProgress(), 0);
}

TEST_F(GameIOStateTest, AnEmptySlotDoesNotLoad) {
  Open(0);
  // There is no index file in this test, so the slot is empty and the tap opens no dialog and
  // starts no delay.
  TapSlot("SLOT2");
  EXPECT_EQ(Io()->Phase(), kIoLoadChoice);
  EXPECT_EQ(Io()->DialogForm(), nullptr);
}

}  // namespace

namespace {

// Left from any phase, the screen gives back all it took: forms, layers,
// the tint and both index files.
TEST_F(GameIOStateTest, VisitsLeftInEveryPhaseUseNoMoreHeapThanOne) {
  SaveSlotZeroThenWalkAway();
  PutPool(kAutoIndex, "[savedata]\r\ndata = 7000, \"Cave\", \"Autosave!\"\r\n");
  auto visit = [&](int i) {
    // The remainder by 2 picks load or save, and the one by 3 the phase to leave from: 0 the
    // opening, 1 after tapping the slot, 2 the choice. Visit 4 leaves while loading, visit 1 at
    // the question; six visits in a row cover every pair.
    Open(i % 2, i % 3 != 0);
    if (i % 3 == 1) TapSlot("SLOT1");  // loading, or the question
    game_->SwitchState("Walking", 0);
    // Cached graphics would count as heap in use, so they are dropped before measuring.
    PurgeGfxCaches();
  };
  // One visit comes before the measurement, so memory taken once and kept is not mistaken for a
  // leak.
  visit(1);
  const uint32_t first = HeapAllocated();
  for (int i = 0; i < 19; ++i) visit(i);
  EXPECT_EQ(HeapAllocated(), first);
  EXPECT_EQ(HeapVerify(), 0);
}

}  // namespace

namespace {

// The first released key focuses the first slot; key 8 selects as key 6.
TEST_F(GameIOStateTest, KeysFocusTheFirstSlotAndSelectIt) {
  // Slot 1 must be used, because selecting an empty one would leave the phase at the choice.
  SaveSlotZeroThenWalkAway();
  Open(0);
  EXPECT_EQ(Io()->SlotForm()->CurrentPage()->FocusedControl(), nullptr);
  IoKey(kKeyDown);
  EXPECT_EQ(Io()->SlotForm()->CurrentPage()->FocusedControl(), SlotControl("SLOT1"));
  // The first key only gives the focus; it neither moves on to the next slot nor selects.
  EXPECT_EQ(Io()->Phase(), kIoLoadChoice);
  IoKey(kKeyHotkey1);
  EXPECT_EQ(Io()->Phase(), kIoLoading);
  EXPECT_STREQ(DialogText("message"), "Loading..");
}

}  // namespace
