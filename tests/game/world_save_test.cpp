/*
 * Checks the save format byte by byte and the way saves are written, loaded, refused and indexed.
 * Most tests turn a world into bytes, load those or altered bytes back, and save once more to
 * compare. Because equal worlds save to equal bytes, a second save stands in for comparing the
 * worlds themselves. The file order runs magic, flags, fired triggers, level edits, hero, people,
 * monsters, play time and bonuses, and the offsets worked out below depend on it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/heap.h"
#include "game/flag.h"
#include "tests/game/save_fixture.h"

namespace {

// The bytes of a save, field by field (little-endian as the codec writes).
std::string U16(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
// The low half goes first: 0x00030004 becomes 04 00 03 00.
std::string U32(uint32_t v) { return U16(uint16_t(v)) + U16(uint16_t(v >> 16)); }

// Hero body with no items and no quests: BV, place (12), 20 statistics,
// ItemCnt, three item indexes, three index words, QuestCnt, nAction, look.
constexpr size_t kBareHeroBytes = 1 + 12 + 80 + 2 + 12 + 12 + 2 + 2 + 16;
// The play time, followed by the hero's five bonuses of four bytes each: 24 bytes.
constexpr size_t kPlayTimeBytes = 4 + 5 * 4;

TEST_F(SaveTest, AnUntouchedWorldWritesEmptyCounts) {
  // Two different values, so that writing the bonuses in another order would show in the last
  // bytes.
  world_->GetHero()->plusKnw = 7;
  world_->GetHero()->plusDef = 9;
  const std::string bytes = Saved();
  // The magic, three counts, the bare hero, two counts and the tail: 1 + 6 + 139 + 4 + 24 = 174
  // bytes.
  ASSERT_EQ(bytes.size(), 1 + 6 + kBareHeroBytes + 4 + kPlayTimeBytes);
  EXPECT_EQ(bytes.substr(0, 7), "#" + U16(0) + U16(0) + U16(0)) << "FLAGCNT, TRIGGERCNT, LEVELCNT";
  EXPECT_EQ(bytes.substr(7 + kBareHeroBytes, 4), U16(0) + U16(0)) << "NPCCNT, MONSTERCNT";
  EXPECT_EQ(bytes.substr(bytes.size() - 20, 20), U32(0) + U32(0) + U32(7) + U32(9) + U32(0))
      << "bonuses Dex, Str, Knw before Def, Res";
}

TEST_F(SaveTest, CellEditsKeepTwelveBitsInTwoBytesAndWideWallsWhole) {
  world_->GetLevel(kHills)->SetCell(3, 4, kLayerObject, 0x2A5, 1);
  const std::string shortForm = Saved();
  // Offset 5 is the level count, after the magic and two empty counts. The edit itself takes six
  // bytes: x, y, and two for the cell. Of the value 0x2A5, the top four bits form the 2 in 0x26
  // and the low eight the A5; the 6 is not part of the value.
  EXPECT_EQ(shortForm.substr(5, 2 + 4 + 1 + 2 + 6),
            U16(1) + U32(kHills) + "\x01" + U16(1) + U16(3) + U16(4) + "\x26\xA5");
  world_->GetLevel(kHills)->SetCell(5, 6, kLayerWalls, 0x10001, 1);  // a door's wall
  // Offset 11 is the level's version byte, 1 + 2 + 2 + 2 + 4 bytes in. 0x10001 does not fit in
  // twelve bits, so one such edit moves the level from version 1 to version 2.
  const std::string wide = Saved();
  EXPECT_EQ(wide.substr(11, 3), std::string("\x02") + U16(2)) << "VER 2, two edits";
  FreshWorld();
  ASSERT_EQ(world_->LoadGame("savegame\\save0.dat"), 1);
  ASSERT_EQ(world_->GetLevel(kHills)->edits.Count(), 2);
  EXPECT_EQ(world_->GetLevel(kHills)->edits.At(1).value, 0x10001u);
}

TEST_F(SaveTest, APlayedGameLoadedIntoAFreshWorldSavesTheSameBytes) {
  Play();
  const std::string first = Saved();
  FreshWorld();
  ASSERT_EQ(world_->LoadGame("savegame\\save0.dat"), 1);
  // Equal bytes show that what was written was also read. A value lost both in writing and in
  // reading would slip through, which is why single fields are checked below.
  EXPECT_EQ(Saved("savegame\\save1.dat"), first);
  EXPECT_EQ(world_->GetFlag(0x20)->nValue, 5u);
  EXPECT_EQ(world_->GetFlag(0x22)->nHiValue, 0x30004u);
  EXPECT_EQ(Triggers().At(1)->fired, 1);
  EXPECT_EQ(Triggers().At(0)->fired, 0);
  ASSERT_EQ(world_->LiveMonsters().Count(), 1);
  const Monster* wolf = world_->LiveMonsters().At(0);
  EXPECT_EQ(wolf->level, world_->GetLevel(kCave));
  EXPECT_EQ(world_->GetLevel(kCave)->monsters.Count(), 1);
  EXPECT_EQ(wolf->PosX, -5) << "signed";
  EXPECT_EQ(wolf->homeY, -2);
  // The saved position is an unsigned 16-bit field, so -8 is held as 65528.
  EXPECT_EQ(world_->SavedNpcs().At(0).x, uint16_t(-8));
  EXPECT_EQ(world_->PlayTime(), 65000u);
  EXPECT_EQ(world_->GetHero()->plusDef, 4);
  // The file stores worn things as indexes into the carried list, so loading has to turn the index
  // back into a pointer to the entry.
  EXPECT_EQ(world_->GetHero()->Armor, world_->GetHero()->items.At(1));
}

TEST_F(SaveTest, LoadingReplacesWhatTheWorldHad) {
  const std::string untouched = Saved();
  Play();
  // This goes to another name so that save0.dat still holds the untouched world for the load
  // below.
  Counted([&] { return world_->SaveGame("savegame\\played.dat"); });
  // The load runs in the played world, without a fresh one, so whatever Play added has to be
  // cleared by the load itself.
  ASSERT_EQ(world_->LoadGame("savegame\\save0.dat"), 1);
  EXPECT_EQ(world_->LiveMonsters().Count(), 0);
  EXPECT_EQ(world_->GetLevel(kCave)->monsters.Count(), 0);
  EXPECT_EQ(world_->GetFlag(0x20)->nValue, 0u);
  EXPECT_EQ(Triggers().At(1)->fired, 0);
  EXPECT_EQ(world_->GetLevel(kHills)->edits.Count(), 0);
  EXPECT_EQ(Saved("savegame\\again.dat"), untouched);
}

TEST_F(SaveTest, UidsTheStoryLacksAreSkippedAndTheNextEntryReadRight) {
  Play();
  // The edited copy puts a new magic, a flag count of 3 and one 12-byte flag in front, then
  // continues from offset 3, past the old magic and the old count of 2.
  const std::string played = Saved();
  // Flag 7 before flag 0x20; a level and a monster the story does not have.
  std::string edited = "#" + U16(3) + U32(7) + U32(1) + U32(2) + played.substr(3);
  // Finds the level count of 2 together with the UID of the first level, six bytes in all, which
  // the replacement writes again after the added level.
  const size_t levelCount = edited.find(U16(2) + U32(kHills));
  ASSERT_NE(levelCount, std::string::npos);
  // The added level has one edit and takes 4 + 1 + 2 + 6 = 13 bytes. The loader has to step over
  // exactly these, or it would read the hills from the wrong offset.
  edited.replace(levelCount, 6, U16(3) + U32(0x999) + "\x01" + U16(1) + U16(0) + U16(0) + "\x11\x22" +
                                    U32(kHills));
  PutFile("savegame\\edited.dat", edited);
  FreshWorld();
  ASSERT_EQ(world_->LoadGame("savegame\\edited.dat"), 1);
  EXPECT_EQ(world_->GetFlag(0x20)->nValue, 5u);
  EXPECT_EQ(world_->GetLevel(kHills)->edits.Count(), 1);
  // Nothing of the skipped entries may come back out: the new save equals the one made before the
  // edit.
  EXPECT_EQ(Saved("savegame\\resaved.dat"), played);
}

// Holds a played world and its bytes. The world is not rebuilt between refusals, so a load that
// changed anything before finding the damage would show in the next comparison.
class DamagedSaveTest : public SaveTest {
 protected:
  // Loads bytes into the played world: 0, and the world saves as before.
  void ExpectRefused(const std::string& bytes, const std::string& what) {
    PutFile("savegame\\bad.dat", bytes);
    EXPECT_EQ(world_->LoadGame("savegame\\bad.dat"), 0) << what;
    EXPECT_EQ(Saved("savegame\\check.dat"), before_) << what;
  }
  void SetUp() override {
    SaveTest::SetUp();
    Play();
    before_ = Saved();
  }
  std::string before_;
};

TEST_F(DamagedSaveTest, EveryPrefixIsRefusedAndChangesNothing) {
  // The full length is left out because it is a valid save. All prefixes go through the same
  // world, one after another.
  for (size_t n = 1; n < before_.size(); ++n) ExpectRefused(before_.substr(0, n), std::to_string(n));
}

TEST_F(DamagedSaveTest, CountsBeyondTheBytesLeftAreRefused) {
  // FLAGCNT, TRIGGERCNT after two flags, LEVELCNT after one trigger.
  for (size_t at : {size_t(1), size_t(1 + 2 + 24), size_t(1 + 2 + 24 + 2 + 4)}) {
    std::string bytes = before_;
    // A count of 65535 flags at 12 bytes each would need 786420 bytes, far more than the file has.
    // The three offsets come to 1, 27 and 33.
    bytes.replace(at, 2, U16(0xFFFF));
    ExpectRefused(bytes, "count at " + std::to_string(at));
  }
}

TEST_F(DamagedSaveTest, AHeroPieceTheGameCannotUseIsRefused) {
  // The magic, two flags, one fired trigger, two levels of one edit each.
  const size_t bv = 1 + (2 + 2 * 12) + (2 + 4) + 2 + 2 * (4 + 1 + 2 + 6);
  // The sum above comes to 1 + 26 + 6 + 2 + 26 = 61. This check stops the test if Play ever writes
  // something else, since the offsets below would then hit other fields.
  ASSERT_EQ(before_[bv], '\x01');
  std::string noBody = before_;
  noBody[bv] = 0;
  ExpectRefused(noBody, "BV 0");
  std::string negative = before_;
  // Past BV and the 12 bytes of place begin the statistics; the experience is the twelfth, so
  // eleven of four bytes are skipped.
  negative.replace(bv + 13 + 11 * 4, 4, U32(0xFFFFFFFF));
  ExpectRefused(negative, "nExp -1");
  std::string nowhere = before_;
  // The level UID is the last four of the twelve place bytes, which begin at bv + 1.
  nowhere.replace(bv + 9, 4, U32(0x12345));
  ExpectRefused(nowhere, "the hero's level is unknown");
}

TEST_F(DamagedSaveTest, AMissingFileOrAnotherKindOfFileIsRefused) {
  EXPECT_EQ(world_->LoadGame("savegame\\none.dat"), 0);
  ExpectRefused("not a save", "no magic");
}

TEST_F(SaveTest, ASaveOverThePoolLimitIsRefusedAndTheOldFileKept) {
  const std::string old = Saved();
  // 4000 placed people of 16 bytes each: about 64000 bytes.
  for (int i = 0; i < 4000; ++i) world_->SavedNpcs().Add(SavedNpcPosition{kGuard, kHills, 1, 2, 3, 4});
  EXPECT_EQ(Save("savegame\\save0.dat"), 0);
  EXPECT_EQ(ReadPool("savegame\\save0.dat"), old);
  EXPECT_EQ(Counted([&] { return world_->Autosave(); }), 0);
  EXPECT_EQ(ReadPool("savegame\\autoio.ini"), "<missing>") << "the index is left alone";
}

TEST_F(SaveTest, ACountOverTheFieldsRangeFailsTheSave) {
  // 0x10000 entries are one more than a two-byte count can hold; cut to 16 bits the count would
  // read 0.
  for (int i = 0; i < 0x10000; ++i) world_->FiredTriggers().Add(uint32_t(i + 100));
  EXPECT_EQ(Save("savegame\\save0.dat"), 0);
  EXPECT_EQ(ReadPool("savegame\\save0.dat"), "<missing>");
}

TEST_F(SaveTest, AutosaveWritesSlotThreeAndItsIndexLine) {
  world_->SetPlayTime(65000);
  ASSERT_EQ(Counted([&] { return world_->Autosave(); }), 1);
  EXPECT_NE(ReadPool("savegame\\save3.dat"), "<missing>");
  EXPECT_EQ(ReadPool("savegame\\autoio.ini"), "[savedata]\r\ndata = 65000, \"Hills\", \"Autosave!\"\r\n");
}

// Every level-up autosaves: after the first, slot 3's save and its index
// are rewritten in the one buffer each holds, never a new block.
TEST_F(SaveTest, AnotherAutosaveKeepsItsTwoFilesInOneBlockEach) {
  const uint32_t blocks = HeapBlocksInUse();
  ASSERT_EQ(Counted([&] { return world_->Autosave(); }), 1);
  EXPECT_EQ(HeapBlocksInUse(), blocks + 2);
  Play();
  world_->SetPlayTime(1234567);  // a longer index line and a longer save
  world_->CollectFiredTriggers();  // the fired list is the world's, not the files'
  // Counted again because Play and the collected triggers take blocks of their own, which the
  // second autosave must not be charged with.
  const uint32_t played = HeapBlocksInUse();
  const size_t saveBytes = ReadPool("savegame\\save3.dat").size();
  ASSERT_EQ(Counted([&] { return world_->Autosave(); }), 1);
  // The save really grew, so the unchanged block count is not just the result of writing the same
  // size again.
  EXPECT_GT(ReadPool("savegame\\save3.dat").size(), saveBytes);
  EXPECT_EQ(HeapBlocksInUse(), played);
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(SaveTest, WithoutAnIndexTheDirectoryStartsOneAndAnAutosaveMeansContinue) {
  Counted([&] {
    world_->InitSaveDirectory();
    return 0;
  });
  // The fresh index is 12 bytes long, under the 16 that would count as existing saves, so both
  // marks stay 0.
  EXPECT_EQ(ReadPool("savegame\\io.ini"), "[savedata]\r\n");
  EXPECT_NE(ReadPool("savegame\\newgame.gam"), "<missing>");
  EXPECT_EQ(world_->Saves().savesExist, 0);
  EXPECT_EQ(world_->Saves().continuePossible, 0);
  // One byte is no loadable save, yet it is enough here: the directory check goes by the file
  // being there.
  PutFile("savegame\\autosave.gam", "#");
  Counted([&] {
    world_->InitSaveDirectory();
    return 0;
  });
  EXPECT_EQ(world_->Saves().savesExist, 1);
  EXPECT_EQ(world_->Saves().continuePossible, 1);
}

TEST_F(SaveTest, AnIndexOfMoreThanFifteenBytesMeansSavesExist) {
  const struct {
    const char* index;
    int savesExist;
  } cases[] = {{"123456789012345", 0}, {"1234567890123456", 1}};
  for (const auto& c : cases) {
    PutFile("savegame\\io.ini", c.index);
    // Clears the marks of the case before, so that a 1 can only come from this index.
    world_->Saves() = SaveBookkeeping{};
    Counted([&] {
      world_->InitSaveDirectory();
      return 0;
    });
    EXPECT_EQ(world_->Saves().savesExist, c.savesExist) << c.index;
    EXPECT_EQ(world_->Saves().continuePossible, 0);
    EXPECT_EQ(ReadPool("savegame\\io.ini"), c.index) << "kept";
  }
}

TEST_F(SaveTest, TheNewGameSnapshotLoadsAndTheGameInProgressIsSavedOnlyWhileContinuing) {
  Play();
  // The new game snapshot is taken here, after Play. That is why loading it further down gives a
  // play time of 65000.
  Counted([&] {
    world_->InitSaveDirectory();
    return 0;
  });
  EXPECT_EQ(Counted([&] { return world_->SaveGameInProgress(); }), 0);
  EXPECT_EQ(ReadPool("savegame\\autosave.gam"), "<missing>");
  world_->Saves().continuePossible = 1;
  EXPECT_EQ(Counted([&] { return world_->SaveGameInProgress(); }), 1);
  FreshWorld();
  EXPECT_EQ(world_->LoadAutosave(), 1);
  EXPECT_EQ(world_->GetFlag(0x20)->nValue, 5u);
  FreshWorld();
  EXPECT_EQ(world_->LoadNewGame(), 1);
  EXPECT_EQ(world_->PlayTime(), 65000u);
}

// The save-load fuzz target's seeds are saves of this world; they are
// rewritten with VARNOLT_UPDATE_SEEDS=1 and otherwise must still be what
// the world saves (and load as meant).
TEST_F(SaveTest, TheFuzzSeedsAreSavesOfTheWorld) {
  const std::string untouched = Saved();
  Play();
  const std::string played = Saved();
  const struct {
    const char* name;
    std::string bytes;
    int loads;
  } seeds[] = {{"untouched", untouched, 1}, {"played", played, 1}, {"cut", played.substr(0, 70), 0}};
  const bool update = getenv("VARNOLT_UPDATE_SEEDS") != nullptr;
  for (const auto& seed : seeds) {
    const std::string path = std::string(VARNOLT_SOURCE_DIR) + "/fuzz/corpus/fuzz_save_load/" + seed.name + ".seed";
    // The temporary stream closes at the end of this statement, so the read that follows sees the
    // whole file, and an updated seed passes through the same checks as an old one.
    if (update) std::ofstream(path, std::ios::binary) << seed.bytes;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, seed.bytes) << seed.name;
    PutFile("savegame\\seed.dat", bytes);
    EXPECT_EQ(world_->LoadGame("savegame\\seed.dat"), seed.loads) << seed.name;
  }
}

}  // namespace
