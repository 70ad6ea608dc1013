// World::LoadStory, LoadNpc, LoadMonster and LoadLevelTriggers over story
// folders written by the host's WriteStory into the file pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/story_fixture.h"

namespace {

using storydump::DumpAll;
using storydump::DumpWorld;

// The payload kinds of every text-carrying action of the list.
std::string TextKinds(const ActionList& actions) {
  // One digit is added for each action with text, in list order: four such actions of kind 0 give
  // "0000". Actions without text leave no trace.
  std::string out;
  for (int i = 0; i < actions.Count(); ++i) {
    if (actions.At(i)->Text() != nullptr) out += std::to_string(actions.At(i)->PayloadKind());
  }
  return out;
}

TEST_F(StoryTest, BothLayoutsLoadTheSameStory) {
  const story::Story s = SmallStory();
  PutStory(s, story::StoryLayout::Package(), "Plain");
  PutStory(s, AllSplit(), "Split");
  World* plain = Load("Plain");
  World* split = Load("Split");
  EXPECT_EQ(plain->Split().npcs + plain->Split().triggers + plain->Split().monsters + plain->Split().items, 0);
  EXPECT_TRUE(split->Split().npcs && split->Split().triggers && split->Split().monsters && split->Split().items);
  EXPECT_EQ(split->Npcs().Count(), 0) << "people wait in their buckets";
  EXPECT_EQ(split->Triggers().Count(), 0) << "triggers wait for their level";
  // Until now the split world lacks the people and triggers, so the two dumps can be compared only
  // after these are fetched.
  LoadOnDemand(split, s);
  EXPECT_EQ(DumpWorld(*split), DumpWorld(*plain));
  EXPECT_EQ(DumpAll(plain->Npcs()), HostAll(s.npcs));
  EXPECT_EQ(DumpAll(plain->Triggers()), HostAll(s.triggers));
  EXPECT_EQ(DumpAll(plain->Monsters()), HostAll(s.monsters));
  EXPECT_EQ(DumpAll(plain->Flags()), HostAll(s.flags));
  EXPECT_EQ(DumpAll(plain->Quests()), HostAll(s.quests));
  EXPECT_EQ(plain->CurrentLevelUid(), kLevelA);
  EXPECT_EQ(plain->CurrentLevel(), plain->GetLevel(kLevelA));
  EXPECT_NE(plain->GetItem(0x511), nullptr);
  EXPECT_EQ(std::string(plain->StoryFolder()), "Plain");
  // Read once and kept: pooled. Coming and going with the levels: owned.
  EXPECT_EQ(TextKinds(plain->GetNpc(15)->topics.At(0)->actions), "0000");
  EXPECT_EQ(TextKinds(split->GetNpc(15)->topics.At(0)->actions), "1111");
  EXPECT_EQ(TextKinds(plain->Triggers().At(0)->actions), "0");
  // Monsters of a split story are read with the story and stay, so their texts are pooled like
  // those of a package, unlike the texts of split people.
  EXPECT_EQ(TextKinds(split->GetMonster(30)->actions), "0");
}

TEST_F(StoryTest, ASplitPersonDroppedAtALevelLoadComesBackTheSame) {
  const story::Story s = SmallStory();
  PutStory(s, AllSplit(), "Story");
  World* world = Load("Story");
  // This first call reads the person from the bucket file and registers it, which is why the index
  // is counted after it.
  const std::string before = storydump::Dump(*world->GetNpc(31));
  const int indexed = world->Index().Count();
  world->ClearLiveNpcs();
  EXPECT_EQ(world->Npcs().Count(), 0);
  // Dropping the person must also take its index entry away, or the next look-up would find a
  // freed record.
  EXPECT_EQ(world->Index().Count(), indexed - 1);
  NpcRecord* again = world->GetNpc(31);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(storydump::Dump(*again), before);
  EXPECT_EQ(world->Index().Count(), indexed);
  EXPECT_EQ(world->GetNpc(31), again) << "found in the index this time";
  EXPECT_EQ(world->Npcs().Count(), 1);
}

TEST_F(StoryTest, PeopleAndMonstersLiveInTheBucketOfTheirUidModFifteen) {
  struct Case {
    uint32_t uid;
    const char* path;
  };
  // 31 is 2 * 15 + 1 and goes to 01, 15 goes to 00, and 44 is 2 * 15 + 14 and goes to 14, in
  // decimal. 0xFFFFFFFF divides evenly by 15 and lands in 00; taken as a signed -1 it would not.
  for (const Case& c : {Case{31, "B/01.npc"}, Case{15, "B/00.npc"}, Case{0xFFFFFFFF, "B/00.npc"}, Case{44, "B/14.npc"}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(story::NpcBucketPath("B", c.uid), c.path);
    std::string monsterPath = c.path;
    monsterPath.replace(monsterPath.size() - 3, 3, "mon");
    EXPECT_EQ(story::MonsterBucketPath("B", c.uid), monsterPath);
    PutFile("B/story.rpg", Files(story::Story(), story::StoryLayout::Package(), "B")[0].bytes);
    // The world is loaded before the bucket files are written, so the records below can only come
    // from the look-up by UID.
    World* world = Load("B");
    PutFile(c.path, story::SplitFileOf(std::vector<story::Npc>{Person(c.uid, "P")}));
    PutFile(monsterPath.c_str(), story::SplitFileOf(std::vector<story::Monster>{Beast(c.uid, "m")}));
    ASSERT_NE(world->GetNpc(c.uid), nullptr);
    EXPECT_EQ(world->GetNpc(c.uid)->Uid(), c.uid);
    ASSERT_NE(world->GetMonster(c.uid), nullptr);
    EXPECT_EQ(world->GetMonster(c.uid)->Uid(), c.uid);
    // For 31 the neighbour 32 belongs to bucket 02. For 0xFFFFFFFF the sum wraps to 0, whose
    // bucket 00 exists but does not hold that UID.
    EXPECT_EQ(world->GetNpc(c.uid + 1), nullptr) << "another bucket, or not in it";
    PutFile(c.path, "#");  // emptied for the next case
    PutFile(monsterPath.c_str(), "#");
    Forget(world);
  }
}

TEST_F(StoryTest, ALevelsTriggersComeFromTheFileNamedByItsUidInLowerCaseHex) {
  EXPECT_EQ(story::TriggerFilePath("Story", 0x1A2B), "Story/00001a2b.trg");
  story::Story s = SmallStory();
  PutStory(s, AllSplit(), "Story");
  World* world = Load("Story");
  world->LoadLevelTriggers(kLevelA);
  // The story has three triggers; the third belongs to another level and stays in its own file.
  ASSERT_EQ(world->Triggers().Count(), 2);
  EXPECT_EQ(world->Triggers().At(0)->Uid(), 0x700u);
  EXPECT_EQ(world->Triggers().At(1)->Uid(), 0x701u);
  // A level without a trigger file adds nothing, and the triggers already loaded stay.
  world->LoadLevelTriggers(0xABCDEF);
  EXPECT_EQ(world->Triggers().Count(), 2) << "no file, no triggers";
}

TEST_F(StoryTest, ATriggerFileRepeatingARegisteredUidDropsThatTrigger) {
  story::Story s = SmallStory();
  PutStory(s, story::StoryLayout::Package(), "Story");
  World* world = Load("Story");
  ASSERT_EQ(world->Triggers().Count(), 3);
  Trigger* packaged = world->Triggers().At(0);
  story::Trigger repeat = MapTrigger(0x700, kLevelA, {{0, Act(257, 9, 9, 9)}});
  story::Trigger fresh = MapTrigger(0x7FF, kLevelA, {{0, Act(258, 1, 2, 3)}});
  story::Trigger twice = fresh;
  // The file holds a UID the package already registered and a new one given twice. Only the first
  // 0x7FF may be added, so the count goes from 3 to 4.
  PutFile("Story/00001a2b.trg", story::SplitFileOf(std::vector<story::Trigger>{repeat, fresh, twice}));
  world->LoadLevelTriggers(kLevelA);
  ASSERT_EQ(world->Triggers().Count(), 4);
  EXPECT_EQ(world->Triggers().At(3)->Uid(), 0x7FFu);
  EXPECT_EQ(world->Index().Find(0x700)->record, packaged);
  EXPECT_EQ(world->Triggers().At(0)->actions.At(0)->code, 1540) << "the package's stays as it was";
}

TEST_F(StoryTest, AMissingPackageIsNoStoryButTheProbesStillSetTheSplitFlags) {
  PutFile("Empty/00.mon", "#\0\0\0\0");
  // Starts at a value a failed load does not give, so that the 0 below must have been written by
  // Load.
  int result = -1;
  World* world = Load("Empty", &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(world->Split().monsters, 1);
  EXPECT_EQ(world->Split().npcs, 0);
  EXPECT_EQ(world->Index().Count(), 0);
  EXPECT_EQ(world->GetNpc(15), nullptr);
}

TEST_F(StoryTest, TheSplitWriterAlwaysWritesBucketZeroAndEveryItemGroupInIt) {
  std::vector<std::string> paths;
  for (const story::StoryFile& f : Files(SmallStory(), AllSplit(), "Story")) paths.push_back(f.path);
  // People and monsters get a file for each bucket in use, items share the single 00.itm, and
  // triggers get a file for each level.
  const std::vector<std::string> want = {"Story/story.rpg", "Story/00.npc", "Story/01.npc", "Story/07.npc",
                                         "Story/00.mon",    "Story/01.mon", "Story/09.mon", "Story/00.itm",
                                         "Story/00001a2b.trg", "Story/00002000.trg"};
  EXPECT_EQ(paths, want);
  const std::vector<story::StoryFile> empty = Files(story::Story(), AllSplit(), "S");
  // The package and three bucket-zero files; without triggers there is no level to name a trigger
  // file after.
  ASSERT_EQ(empty.size(), 4u);
  // The magic and a four-byte count of 0. The length is given because the string would otherwise
  // end at the first zero byte.
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(empty[i].bytes, std::string("#\0\0\0\0", 5)) << empty[i].path;
  const std::string package = empty[0].bytes;
  EXPECT_EQ(package, std::string("#S\0\0\0\0\0\0\0\0\0\0\0\0", 14)) << "recipes, regions, flags, start, quests";
}

TEST_F(StoryTest, ANegativeCountInASplitFileReadsAsNone) {
  PutStory(story::Story(), AllSplit(), "Story");
  story::FileBytes bytes;
  // A whole monster follows the count of -1, so a reader that took the count as a huge unsigned
  // number would find the wolf. UID 30 belongs to bucket 00, the file written here.
  bytes.Write().I32(-1);
  ASSERT_TRUE(story::WriteMonster(bytes.Write(), Beast(30, "wolf")));
  PutFile("Story/00.mon", bytes.String());
  // The monster's bytes can serve for people too, because a negative count means no record is
  // read.
  PutFile("Story/00.npc", bytes.String());
  World* world = Load("Story");
  EXPECT_EQ(world->Monsters().Count(), 0);
  EXPECT_EQ(world->GetMonster(30), nullptr);
  EXPECT_EQ(world->GetNpc(30), nullptr);
}

// ---- the string pool and the heap over many level loads -------------------

TEST_F(StoryTest, LoadingALevelsPeopleAndTriggersAgainAndAgainTakesNothingMore) {
  const story::Story s = SmallStory();
  PutStory(s, AllSplit(), "Story");
  World* world = Load("Story");
  world->SetActionQueue(queue_);
  // Old triggers and people go first, so each round reads them from the files again. An ASSERT in
  // here leaves only the lambda, not the test.
  auto levelLoad = [&] {
    world->UnloadTriggers();
    world->ClearLiveNpcs();
    world->LoadLevelTriggers(kLevelA);
    for (const story::Npc& n : s.npcs) ASSERT_NE(world->GetNpc(n.uid), nullptr);
    EXPECT_EQ(world->GetMonster(45), nullptr) << "bucket 00 read through, nothing kept";
    // 0x900 + 15 is 2319, which leaves 9 when divided by 15.
    EXPECT_EQ(world->GetMonster(0x900 + 15), nullptr) << "bucket 09 likewise";
  };
  // The first round runs before anything is measured, because it grows the lists and the string
  // pool to their working size.
  levelLoad();
  const int chunks = gStringPool->ChunkCount();
  // The chunk count alone would miss a slow leak into the room left in the last chunk, so its fill
  // level is watched as well.
  const uint32_t used = gStringPool->ChunkUsed(chunks - 1);
  const int64_t heap = HeapAllocated();
  for (int round = 0; round < 200; ++round) levelLoad();
  EXPECT_EQ(gStringPool->ChunkCount(), chunks);
  EXPECT_EQ(gStringPool->ChunkUsed(chunks - 1), used);
  // Blocks may come back a few bytes larger or smaller as the free lists
  // settle; one block kept per round would be thousands of bytes.
  EXPECT_NEAR(int64_t(HeapAllocated()), heap, 256);
  EXPECT_EQ(HeapVerify(), 0);
  world->SetActionQueue(nullptr);
}

// ---- damaged files ----------------------------------------------------------

// The pool's chunk list keeps its room when cleared: grown once here, a
// Clear after each load gives back exactly what the load pooled.
void WarmPool() {
  gStringPool->Add("warm");
  gStringPool->Clear();
}

TEST_F(StoryTest, APackageCutAnywhereLeavesNoStoryAndGivesBackItsHeap) {
  const std::string whole = Files(SmallStory(), story::StoryLayout::Package(), "Cut")[0].bytes;
  WarmPool();
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    PutFile("Cut/story.rpg", whole.substr(0, cut));
    // Taken after the file is stored, so that the comparison covers what the load takes and not
    // the file's own bytes.
    const uint32_t before = HeapAllocated();
    int result = -1;
    World* world = Load("Cut", &result);
    ASSERT_EQ(result, 0) << cut;
    ASSERT_EQ(world->Index().Count(), 0) << cut;
    ASSERT_EQ(DumpWorld(*world), "start 0 index 0\n") << cut;
    EXPECT_EQ(world->CurrentLevel(), nullptr);
    Forget(world);
    gStringPool->Clear();  // the texts a dropped story pooled stay there until shutdown
    ASSERT_EQ(HeapAllocated(), before) << cut;
  }
  PutFile("Cut/story.rpg", whole);
  // The uncut package loads, so the refusals above came from the cuts and not from the story
  // itself.
  EXPECT_NE(Load("Cut")->GetLevel(kLevelB), nullptr);
  EXPECT_EQ(HeapVerify(), 0);
}

// A split file of three records and where each ends.
template <class T, class WriteOne>
std::pair<std::string, std::vector<size_t>> ThreeRecords(const std::vector<T>& records, WriteOne write) {
  story::FileBytes file;
  // The count is fixed, so the caller must pass exactly three records.
  file.Write().I32(3);
  std::vector<size_t> ends;
  for (const T& r : records) {
    write(file.Write(), r);
    // The end is measured from the start of the file, count included, so it can be compared
    // directly with a cut position.
    ends.push_back(file.Bytes().size());
  }
  return {file.String(), ends};
}

// Counts the records that lie wholly within the first cut bytes. With ends 20, 35 and 50, a cut at
// 35 gives 2 and a cut at 34 gives 1.
size_t WholeBefore(const std::vector<size_t>& ends, size_t cut) {
  size_t n = 0;
  while (n < ends.size() && ends[n] <= cut) ++n;
  return n;
}

TEST_F(StoryTest, SplitFilesCutAnywhereKeepTheRecordsReadWhole) {
  PutStory(story::Story(), AllSplit(), "Story");
  const auto [monsters, monsterEnds] =
      ThreeRecords(std::vector<story::Monster>{Beast(15, "a"), Beast(30, "b"), Beast(45, "c")}, story::WriteMonster);
  const auto [triggers, triggerEnds] = ThreeRecords(
      std::vector<story::Trigger>{MapTrigger(1, kLevelA, {{0, Travel(kLevelA, 1)}}),
                                  MapTrigger(2, kLevelA, {{0, Act(513, 1, 2, 0, "t")}}), MapTrigger(3, kLevelA, {})},
      story::WriteTrigger);
  const auto [people, peopleEnds] =
      ThreeRecords(std::vector<story::Npc>{Person(15, "a"), Person(30, "b"), Person(45, "c")}, story::WriteNpc);
  WarmPool();
  // Here the full length is included, as the case where all three records are kept. Monsters are
  // read by Load itself, so every cut needs a new world.
  for (size_t cut = 0; cut <= monsters.size(); ++cut) {
    PutFile("Story/00.mon", monsters.substr(0, cut));
    const uint32_t before = HeapAllocated();
    World* world = Load("Story");
    ASSERT_EQ(size_t(world->Monsters().Count()), WholeBefore(monsterEnds, cut)) << cut;
    // The story is otherwise empty, so the index must hold the kept monsters and no half-read one.
    ASSERT_EQ(world->Index().Count(), world->Monsters().Count()) << cut;
    Forget(world);
    gStringPool->Clear();
    ASSERT_EQ(HeapAllocated(), before) << cut;
  }
  // Empties the monster file, so that in the loops below the index counts triggers or people
  // alone.
  PutFile("Story/00.mon", "#");
  World* world = Load("Story");
  // Whole files once first: the lists and the index keep the room they grew.
  PutFile("Story/00001a2b.trg", triggers);
  PutFile("Story/00.npc", people);
  world->LoadLevelTriggers(kLevelA);
  ASSERT_NE(world->GetNpc(45), nullptr);
  world->UnloadTriggers();
  world->ClearLiveNpcs();
  for (size_t cut = 0; cut <= triggers.size(); ++cut) {
    PutFile("Story/00001a2b.trg", triggers.substr(0, cut));
    const uint32_t before = HeapAllocated();
    world->LoadLevelTriggers(kLevelA);
    ASSERT_EQ(size_t(world->Triggers().Count()), WholeBefore(triggerEnds, cut)) << cut;
    ASSERT_EQ(world->Index().Count(), world->Triggers().Count()) << cut;
    world->UnloadTriggers();
    // No pool clear is needed here: the texts of triggers read for a level are owned by their
    // actions and go with them.
    ASSERT_EQ(HeapAllocated(), before) << cut;
  }
  for (size_t cut = 0; cut <= people.size(); ++cut) {
    PutFile("Story/00.npc", people.substr(0, cut));
    const uint32_t before = HeapAllocated();
    // 45 is the last person in the bucket, so it can be found only when all three records are
    // whole.
    const bool whole = WholeBefore(peopleEnds, cut) == 3;
    ASSERT_EQ(world->GetNpc(45) != nullptr, whole) << cut;
    // The two people before 45 are read through but not kept, so a hit adds one index entry and a
    // miss none.
    ASSERT_EQ(world->Index().Count(), whole ? 1 : 0) << cut;
    world->ClearLiveNpcs();
    ASSERT_EQ(HeapAllocated(), before) << cut;
  }
  EXPECT_EQ(HeapVerify(), 0);
}

}  // namespace
