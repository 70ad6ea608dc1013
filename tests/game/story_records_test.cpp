// Each story record through its host writer into a pool file and back
// through the module's reader; and the writers' refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/record_reading.h"
#include "tests/game/story_fixture.h"

namespace {

using storydump::Dump;

// Works in both directions between the host structs in the story namespace and the module's record
// classes. The two sides are different types, so they are compared through the text that Dump
// makes of each, not field by field. A field added to a record has to reach both dumps before
// these tests can notice it.
class StoryRecordsTest : public StoryTest {
 protected:
  // Writes the record, reads it back with read(file) and checks the file
  // was read to its end; the dump of what was read.
  template <class Host, class WriteOne, class ReadOne>
  std::string RoundTrip(const Host& host, WriteOne write, ReadOne read) {
    story::FileBytes bytes;
    EXPECT_TRUE(write(bytes.Write(), host));
    // The sentinel follows directly after the record, so a reader that takes one byte too few or
    // too many gets another value here. With the zero BytesLeft check below, the record's length
    // is proved from both ends.
    bytes.Write().U32(0x5E7715E1);  // a sentinel: a field too many or too few moves it
    RecordFile file;
    // The owner is set before anything is read because a reader gets only the file, and quests and
    // flags must find the world through it to register themselves.
    file.SetOwner(world_);
    OpenBytes(&file, bytes);
    const std::string got = read(&file);
    uint32_t sentinel = 0;
    file.ReadU32("Sentinel", &sentinel);
    EXPECT_EQ(sentinel, 0x5E7715E1u);
    EXPECT_FALSE(file.Failed());
    EXPECT_EQ(file.BytesLeft(), 0u);
    file.Close();
    return got;
  }
};

// Equal keys keep the order they have in the file: codes 513 and 528 both have key 3, and 513 is
// written first, so it comes out at index 2 and 528 at index 3.
TEST_F(StoryRecordsTest, APersonReadsBackWithItsTopicsAndTheirActionsInKeyOrder) {
  const story::Npc host = Person(31, "Tom");
  // The same bytes are read once for each payload kind, and both must give the host's dump. The
  // kind therefore changes how an action holds its payload, not what the record says.
  for (uint32_t payload : {Action::kPayloadValue, Action::kPayloadOwnedText}) {
    // Copied out through the lambda's reference capture, because the NpcRecord and its actions are
    // gone when the lambda returns.
    uint32_t kinds = 0;
    const std::string got = RoundTrip(host, story::WriteNpc, [&](RecordFile* file) {
      NpcRecord npc;
      EXPECT_EQ(npc.Read(file, payload), 1);
      const ActionList& actions = npc.topics.At(0)->actions;
      EXPECT_EQ(actions.KeyAt(0), 0u);
      EXPECT_EQ(actions.At(1)->code, 1538) << "key 1";
      EXPECT_EQ(actions.At(2)->code, 513) << "key 3, first in the file";
      EXPECT_EQ(actions.At(3)->code, 528) << "key 3, second";
      kinds = actions.At(1)->PayloadKind();
      return Dump(npc);
    });
    EXPECT_EQ(got, Dump(host));
    EXPECT_EQ(kinds, payload);
  }
  EXPECT_EQ(world_->Index().Count(), 0) << "the loaders register people, not the reader";
}

// Read and Validate are separate steps, and only Read is run here, so odd values must come through
// unchanged. A range check moved into Read would make the dumps differ at dex.
TEST_F(StoryRecordsTest, AMonsterReadsBackAsWrittenBeforeValidation) {
  story::Monster host = Beast(0x900, "bear");
  host.dex = -5;  // Read keeps it; Validate would not
  host.itemTexts = {std::nullopt};
  EXPECT_EQ(RoundTrip(host, story::WriteMonster,
                      [](RecordFile* file) {
                        MonsterRecord monster;
                        EXPECT_EQ(monster.Read(file, Action::kPayloadOwnedText), 1);
                        return Dump(monster);
                      }),
            Dump(host));
}

TEST_F(StoryRecordsTest, TriggersTopicsQuestsFlagsAndRecipesReadBack) {
  // The actions are given with keys 2 and 1, so the reader turns them round: index 0 is code 1539
  // and index 1 is the Travel action, whose expression has the two conditions counted below.
  const story::Trigger trigger = MapTrigger(0x701, kLevelA, {{2, Travel(kLevelA, kCellA)}, {1, Act(1539, 4)}});
  EXPECT_EQ(RoundTrip(trigger, story::WriteTrigger,
                      [](RecordFile* file) {
                        Trigger t;
                        t.fired = 1;
                        EXPECT_EQ(t.Read(file, Action::kPayloadOwnedText), 1);
                        EXPECT_EQ(t.actions.At(1)->GetExpression()->Count(), 2);
                        return Dump(t);
                      }),
            Dump(trigger));
  // One text is absent and the next is empty, so both forms pass through the writer and the reader
  // in the same record.
  const story::Quest quest = {0xA00, "Lost ring", std::nullopt, ""};
  EXPECT_EQ(RoundTrip(quest, story::WriteQuest,
                      [&](RecordFile* file) {
                        // The quest is handed to the world and not kept in a local, so it outlives
                        // the lambda and its registered pointer can be compared at the end of the
                        // test.
                        world_->Quests().Add(ReadWhole<Quest>(file));
                        return Dump(*world_->Quests().At(0));
                      }),
            Dump(quest));
  const story::Flag flag = {"ignored", 0x600, 0xFFFFFFFE, 0x00050003};
  EXPECT_EQ(RoundTrip(flag, story::WriteFlag,
                      [&](RecordFile* file) {
                        world_->Flags().Add(ReadWhole<Flag>(file));
                        return Dump(*world_->Flags().At(0));
                      }),
            Dump(flag));
  const story::NpcTopic topic = Person(7, "Ann").topics[0];
  EXPECT_EQ(RoundTrip(topic, story::WriteNpcTopic,
                      [](RecordFile* file) {
                        NpcTopic t;
                        EXPECT_EQ(t.Read(file, Action::kPayloadOwnedText), 1);
                        return storydump::Topic(t);
                      }),
            storydump::Topic(topic));
  // An item is also written alone, although the category below contains the same one, so a fault
  // in the item's own layout shows apart from the list around it.
  const story::RecipeItem item = SmallStory().recipes[0].items[1];
  EXPECT_EQ(RoundTrip(item, story::WriteRecipeItem,
                      [](RecordFile* file) {
                        RecipeItem r;
                        EXPECT_EQ(r.Read(file), 1);
                        return storydump::Text(r.text1) + storydump::Text(r.text2) + storydump::Join(r.values);
                      }),
            storydump::Text(item.text1) + storydump::Text(item.text2) + storydump::Join(item.values));
  const story::RecipeCategory recipes = SmallStory().recipes[0];
  EXPECT_EQ(RoundTrip(recipes, story::WriteRecipeCategory,
                      [](RecordFile* file) {
                        RecipeCategory r;
                        EXPECT_EQ(r.Read(file), 1);
                        return Dump(r);
                      }),
            Dump(recipes));
  EXPECT_EQ(world_->GetQuest(0xA00), world_->Quests().At(0)) << "quests register themselves";
  EXPECT_EQ(world_->GetFlag(0x600), world_->Flags().At(0)) << "so do flags";
}

TEST_F(StoryRecordsTest, EveryRecordHeaderIsItsKindsByte) {
  story::FileBytes bytes;
  story::WriteNpc(bytes.Write(), Person(1, "p"));
  const std::string npc = bytes.String();
  EXPECT_EQ(npc[1], 'N');
  // A nested record has its header byte, then a two-byte key length, then the key. If the key's
  // text starts at offset 40, the length is at 38 and 39 and the header at 37, hence the 3.
  EXPECT_EQ(npc[npc.find("[main]Greeting#1") - 3], 't') << "the topic's header before its key's length";
  // Lambdas give the different writers one signature. Each case writes to a buffer of its own, so
  // the header is at index 1 every time. The case of the letter matters: K is a recipe category
  // and k is an item in it.
  struct Case {
    std::function<void(story::Writer&)> write;
    char header;
  };
  const Case cases[] = {
      {[](story::Writer& w) { story::WriteMonster(w, Beast(1, "m")); }, 'M'},
      {[](story::Writer& w) { story::WriteTrigger(w, MapTrigger(1, 2, {})); }, 'T'},
      {[](story::Writer& w) { story::WriteQuest(w, {}); }, 'Q'},
      {[](story::Writer& w) { story::WriteFlag(w, {}); }, 'F'},
      {[](story::Writer& w) { story::WriteRecipeCategory(w, {}); }, 'K'},
      {[](story::Writer& w) { story::WriteRecipeItem(w, {}); }, 'k'},
  };
  for (const Case& c : cases) {
    story::FileBytes file;
    c.write(file.Write());
    EXPECT_EQ(file.String()[1], c.header);
  }
}

// ---- refusals ---------------------------------------------------------------

struct Refusal {
  const char* what;
  // Breaks one thing in a fresh SmallStory, so the reason returned can come only from that change.
  std::function<void(story::Story&)> spoil;
  const char* problem;  // WriteStory's reason, in full
};

// The reasons name the path to the fault, with UIDs in hex and positions counted from 1:
// npcs[1].topics[0].actions[4] is reported as NPC 0x1f, topic 1, action 5. Reordering SmallStory
// or changing its UIDs changes these texts.
TEST_F(StoryRecordsTest, TheWritersRefuseWhatTheReaderWouldMisreadOrLose) {
  // One character over the limit. The messages give its length as 65535, so 65534 is the longest
  // text that may be written.
  const std::string tooLong(kRecordTextMaxChars + 1, 'x');
  const Refusal refusals[] = {
      {"a text for a code that takes none",
       [](story::Story& s) { s.npcs[1].topics[0].actions[4].action.text = "lost"; },
       "NPC 0x1f: topic 1: actions: action 5 (code 528): a text where the code takes none"},
      {"a note for a code that takes no expression",
       [](story::Story& s) { s.triggers[0].actions[1].action.note = "lost"; },
       "trigger 0x700: actions: action 2 (code 257): a note where the code takes none"},
      {"conditions for a code that takes none",
       [](story::Story& s) { s.monsters[2].actions[1].action.expression.conditions.resize(1); },
       "monster 0x900: drops: action 2 (code 528): conditions where the code takes none"},
      {"a text of 65535 characters",
       [&](story::Story& s) { s.quests[1].text2 = tooLong; },
       "quest 0xa01: text 2: a text of 65535 characters (65535 or more)"},
      {"a long text deep in an action",
       [&](story::Story& s) { s.npcs[0].topics[0].actions[1].action.text = tooLong; },
       "NPC 0xf: topic 1: actions: action 2 (code 513): text: a text of 65535 characters (65535 or more)"},
      {"a trigger that never names its level",
       [](story::Story& s) { s.triggers[2].level = kLevelA; },
       "trigger 0x702: filed under level 0x1a2b, which it never names (it could never fire)"},
      {"a walking byte out of its byte",
       [](story::Story& s) { s.monsters[0].walkValues[4] = 256; },
       "monster 0x1e: walking value 5: 256 does not fit its byte"},
      {"a long item name",
       [&](story::Story& s) { s.itemGroups[1].items[0].name = tooLong; },
       "item group 0x510: item 0x511: name: a text of 65535 characters (65535 or more)"},
      {"a long level name",
       [&](story::Story& s) { s.regions[0].maps[0].levels[1].name = tooLong; },
       "region 0x300: map 0x310: level 0x2000: name: a text of 65535 characters (65535 or more)"},
      {"too many quests", [](story::Story& s) { s.quests.resize(0x10000); },
       "quests: 65536 of them (a count holds 65535)"},
  };
  for (const Refusal& r : refusals) {
    story::Story s = SmallStory();
    r.spoil(s);
    // The list starts with an entry in it, so finding it empty afterwards shows that a refusal
    // clears the caller's list and leaves no old file to be taken for output.
    std::vector<story::StoryFile> files = {{"left", "over"}};
    EXPECT_EQ(story::WriteStory(s, AllSplit(), "Story", &files), r.problem) << r.what;
    EXPECT_TRUE(files.empty()) << r.what;
  }
}

// A writer must decide before its first byte goes out. Both refusals follow a good record in the
// same buffer, so a partly written record would show as a larger size, and the buffer itself must
// not be marked as failed.
TEST_F(StoryRecordsTest, ARefusedRecordWritesNothingAndTheLongestTextIsWritten) {
  story::Npc npc = Person(1, "p");
  npc.name = std::string(kRecordTextMaxChars, 'n');
  story::FileBytes bytes;
  ASSERT_TRUE(story::WriteNpc(bytes.Write(), npc));
  const size_t written = bytes.Bytes().size();
  // Takes the name from 65534 to 65535 characters, the first length that is refused.
  npc.name->push_back('n');
  EXPECT_FALSE(story::WriteNpc(bytes.Write(), npc));
  story::Trigger stray = MapTrigger(9, kLevelA, {});
  // The condition and actions made for kLevelA stay as they were, so the trigger is now filed
  // under a level that nothing in it names.
  stray.level = kLevelB;
  EXPECT_FALSE(story::WriteTrigger(bytes.Write(), stray));
  EXPECT_EQ(bytes.Bytes().size(), written);
  EXPECT_FALSE(bytes.Failed());
}

// Where a level's UID counts depends on the kind or code. Condition kinds 4, 5 and 0x86 hold it in
// their third value. Action 1026 has it as its first argument, while 770, 1283 and 1285 have it as
// their second. The same number anywhere else, as in 257 or the first argument of 770, names
// nothing.
TEST_F(StoryRecordsTest, ATriggerNamesItsLevelThroughAnyConditionOrActionTheModuleReads) {
  struct Case {
    story::Condition condition;
    story::Action action;
    bool names;
  };
  const Case cases[] = {
      {{4, 0, kLevelA, 0}, Act(257), true},      {{5, 0, kLevelA, 0}, Act(257), true},
      {{0x86, 1, kLevelA, 0}, Act(257), true},   {{3, 0, kLevelA, 0}, Act(257), false},
      {{7, 0, 0, kLevelA}, Act(1026, kLevelA), true}, {{7, 0, 0, 0}, Act(770, 0, kLevelA), true},
      {{7, 0, 0, 0}, Act(770, kLevelA), false},  {{7, 0, 0, 0}, Travel(kLevelA, 1), true},
      {{7, 0, 0, 0}, Act(1283, 0, kLevelA), true}, {{7, 0, 0, 0}, Act(1285, 0, kLevelA), true},
      {{7, 0, 0, 0}, Act(257, kLevelA, kLevelA, kLevelA), false},
  };
  for (const Case& c : cases) {
    story::Trigger t = MapTrigger(1, kLevelA, {{0, c.action}});
    // Replaces the conditions that MapTrigger supplied, which would otherwise name the level in
    // each case and hide the result.
    t.condition.conditions = {c.condition};
    EXPECT_EQ(story::Names(t, kLevelA), c.names) << int(c.condition.kind) << " " << c.action.code;
    story::FileBytes bytes;
    // A refused trigger has no record to read back. For those that are written, the module's
    // RefersTo must agree with the host's Names, so a change to either table has to be made in
    // both.
    if (!story::WriteTrigger(bytes.Write(), t)) continue;
    RecordFile file;
    OpenBytes(&file, bytes);
    Trigger read;
    ASSERT_EQ(read.Read(&file, Action::kPayloadOwnedText), 1);
    EXPECT_EQ(read.RefersTo(kLevelA), 1) << "what the writer lets through, the module can fire";
    file.Close();
  }
}

}  // namespace

namespace {

TEST_F(StoryRecordsTest, ATextReadStraightIntoThePoolIsTheTextAndAShortFilePoolsNothing) {
  story::FileBytes bytes;
  bytes.Write().Text("pooled");
  bytes.Write().Text(nullptr);
  bytes.Write().Text("");
  // Promises 40 characters, but only the short text written next follows, so the read runs out of
  // file.
  bytes.Write().U16(40);  // a text the file cannot back
  bytes.Write().Text("cut");
  RecordFile file;
  OpenBytes(&file, bytes);
  EXPECT_STREQ(file.ReadPooledString("A"), "pooled");
  EXPECT_EQ(file.ReadPooledString("B"), nullptr);
  EXPECT_STREQ(file.ReadPooledString("C"), "");
  const uint32_t used = gStringPool->ChunkUsed(0);
  // "pooled" takes 7 bytes with its NUL and the empty text takes 1. The null text takes none,
  // which keeps it distinct from the empty one.
  EXPECT_EQ(used, 7u + 1u);
  EXPECT_EQ(file.ReadPooledString("D"), nullptr);
  EXPECT_TRUE(file.Failed());
  // The failed read must leave the count where it was, or the pool would keep space for a text
  // that nobody can reach.
  EXPECT_EQ(gStringPool->ChunkUsed(0), used);
  file.Close();
}

}  // namespace
