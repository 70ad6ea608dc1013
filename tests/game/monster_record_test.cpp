/*
 * Writes monsters with the host's writer, reads them back as MonsterRecord and checks what
 * Validate makes of them. ReadValidated is the usual path: host record to bytes, bytes to a
 * RecordFile, then Read, Validate and into the world. Ranges, sprite paths, item texts and the
 * move of texts into the string pool are settled in Validate. The last two tests take these steps
 * by hand, because they look at the state in between or take the global pool away.
 */
#include "game/monster_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/story_fixture.h"

namespace {

class MonsterRecordTest : public StoryTest {
 protected:
  // The monster written by the host, read and validated.
  MonsterRecord* ReadValidated(const story::Monster& host) {
    story::FileBytes bytes;
    EXPECT_TRUE(story::WriteMonster(bytes.Write(), host));
    RecordFile file;
    OpenBytes(&file, bytes);
    MonsterRecord* monster = new MonsterRecord;
    EXPECT_EQ(monster->Read(&file, Action::kPayloadValue), 1);
    // Every byte has to be used up, which catches a reader and a writer that disagree on the
    // layout.
    EXPECT_EQ(file.BytesLeft(), 0u);
    file.Close();
    // Validate needs no open file, since Read has already taken in the whole record.
    monster->Validate();
    world_->Monsters().Add(monster);
    return monster;
  }
};

// Member pointers pair the same field of the host's record and the game's, so that one loop serves
// all the fields.
struct RangeCase {
  int32_t story::Monster::*written;
  int32_t MonsterRecord::*read;
  int32_t value;
  int32_t expected;
};

TEST_F(MonsterRecordTest, ValuesComeIntoTheirRangesWithTheOddReplacementsAbove) {
  using H = story::Monster;
  using M = MonsterRecord;
  // Values too low go to the lower limit, but values too high do not all go to the upper one. dex,
  // str, def and distance are clamped, while knw, res and attackKind fall to 0, level to 1, health
  // to 100 and stat216 to 1000. So a health of 20000 ends lower than one of 10000.
  const RangeCase cases[] = {
      {&H::dex, &M::dex, -1, 0},          {&H::dex, &M::dex, 10001, 10000},     {&H::dex, &M::dex, 10000, 10000},
      {&H::str, &M::str, 0, 1},           {&H::str, &M::str, 10001, 10000},     {&H::str, &M::str, 1, 1},
      {&H::def, &M::def, -1, 0},          {&H::def, &M::def, 10001, 10000},
      {&H::knw, &M::knw, -1, 0},          {&H::knw, &M::knw, 10001, 0},         {&H::knw, &M::knw, 10000, 10000},
      {&H::res, &M::res, -1, 0},          {&H::res, &M::res, 10001, 0},         {&H::res, &M::res, 7, 7},
      {&H::health, &M::health, 9, 10},    {&H::health, &M::health, 20000, 100}, {&H::health, &M::health, 10000, 10000},
      {&H::level, &M::level, 0, 1},       {&H::level, &M::level, 1001, 1},      {&H::level, &M::level, 1000, 1000},
      {&H::attackKind, &M::attackKind, -1, 0}, {&H::attackKind, &M::attackKind, 3, 0},
      {&H::attackKind, &M::attackKind, 2, 2},
      {&H::stat216, &M::stat216, -1, 0},  {&H::stat216, &M::stat216, 100001, 1000},
      {&H::stat216, &M::stat216, 100000, 100000},
      {&H::distance, &M::distance, -1, 0}, {&H::distance, &M::distance, 201, 200},
      {&H::distance, &M::distance, INT32_MIN, 0},
  };
  for (const RangeCase& c : cases) {
    story::Monster host = Beast(1, "m");
    host.*c.written = c.value;
    const MonsterRecord* monster = ReadValidated(host);
    EXPECT_EQ(monster->*c.read, c.expected) << "value " << c.value;
    // The other values are left as they were.
    story::Monster again = host;
    // The comparison covers the whole dump, so it holds only while Beast's own values already lie
    // in their ranges.
    again.*c.written = c.expected;
    EXPECT_EQ(storydump::Dump(*monster), storydump::Dump(again)) << "value " << c.value;
  }
}

TEST_F(MonsterRecordTest, SpriteTextsBecomeAPathTheCombatCanOpen) {
  struct Case {
    std::optional<std::string> text;
    const char* sprite;
  };
  const char* fallback = "combat\\monsters\\barbar.spr";
  // A bare file name gets the folder in front, even one shorter than the folder's name. A text
  // that already starts with the folder is kept, with either kind of slash.
  const Case cases[] = {
      {std::nullopt, fallback},
      {"", fallback},
      {"orc.spr", fallback},  // not the default with a prefix in front: no such file
      {"cyclops.spr", "combat/monsters/cyclops.spr"},
      {"combat/monsters/orc.spr", "combat/monsters/orc.spr"},
      {"combat\\monsters\\orc.spr", "combat\\monsters\\orc.spr"},
      {"c", "combat/monsters/c"},
  };
  for (const Case& c : cases) {
    story::Monster host = Beast(2, "m");
    host.sprite = c.text;
    EXPECT_STREQ(ReadValidated(host)->sprite, c.sprite) << storydump::Text(c.text);
    // The result is a heap block of its own, which the caller frees with MemFree.
    char* valid = ValidMonsterSprite(c.text ? c.text->c_str() : nullptr);
    EXPECT_STREQ(valid, c.sprite);
    MemFree(valid);
  }
}

TEST_F(MonsterRecordTest, ItemTextsAreFittedToTheItems) {
  struct Case {
    size_t items;
    std::vector<std::optional<std::string>> texts;
    std::vector<std::string> expected;
  };
  // Too few texts are all dropped: one text for three items leaves three empty ones, not "one" and
  // two empty. Extra texts are cut from the end, and a null becomes an empty text.
  const Case cases[] = {
      {3, {"one"}, {"", "", ""}},
      {2, {"a", "b", "c", "d"}, {"a", "b"}},
      {2, {std::nullopt, "b"}, {"", "b"}},
      {0, {"a"}, {}},
      {1, {}, {""}},
  };
  for (const Case& c : cases) {
    story::Monster host = Beast(3, "m");
    // Only the number of items matters here, so they can share one uid.
    host.items.assign(c.items, 0x501);
    host.itemTexts = c.texts;
    const MonsterRecord* monster = ReadValidated(host);
    std::vector<std::string> got;
    // Building a std::string from null is undefined, so this loop relies on Validate having
    // replaced the null texts.
    for (int i = 0; i < monster->itemTexts.Count(); ++i) got.push_back(monster->itemTexts.At(i));
    EXPECT_EQ(got, c.expected) << c.items << " items";
    EXPECT_EQ(monster->itemUids.Count(), int(c.items));
  }
}

TEST_F(MonsterRecordTest, DropActionsCarryTheirOperandsAndTheRestOfTheRecordFollows) {
  story::Monster host = Beast(4, "m");
  // The second action carries an expression of two entries, and Read has to consume exactly its
  // bytes for the fields behind the actions to come out right.
  host.actions = {{0, Act(528)}, {0, Travel(0x1A2B, 5)}};
  host.rewardFlag = 0xC0FFEE;
  const MonsterRecord* monster = ReadValidated(host);
  ASSERT_EQ(monster->actions.Count(), 2);
  EXPECT_EQ(monster->actions.At(0)->code, 528);
  EXPECT_EQ(monster->actions.At(0)->a, 0u);
  const Action& travel = *monster->actions.At(1);
  EXPECT_EQ(travel.PayloadKind(), Action::kPayloadExpression);
  ASSERT_NE(travel.GetExpression(), nullptr);
  EXPECT_EQ(travel.GetExpression()->Count(), 2);
  EXPECT_EQ(monster->rewardFlag, 0xC0FFEEu);
}

TEST_F(MonsterRecordTest, OnlyValidationPoolsTheTexts) {
  story::FileBytes bytes;
  // Two records go into one file: the first is read and dropped, and the second must then begin at
  // the right place.
  for (uint32_t uid : {5u, 6u}) ASSERT_TRUE(story::WriteMonster(bytes.Write(), Beast(uid, "long named beast")));
  RecordFile file;
  OpenBytes(&file, bytes);
  const int chunks = gStringPool->ChunkCount();
  MonsterRecord* passed = new MonsterRecord;
  ASSERT_EQ(passed->Read(&file, Action::kPayloadOwnedText), 1);
  delete passed;  // an on-demand load passing over it
  EXPECT_EQ(gStringPool->ChunkCount(), chunks);
  MonsterRecord* kept = new MonsterRecord;
  ASSERT_EQ(kept->Read(&file, Action::kPayloadOwnedText), 1);
  file.Close();
  kept->Validate();
  ASSERT_EQ(gStringPool->ChunkCount(), chunks + 1);
  // Chunks are counted from 0, so the old count is the index of the new chunk.
  const uint32_t used = gStringPool->ChunkUsed(chunks);
  // Name, sprite, action text and music, each with its terminator, make 17 + 37 + 17 + 15 = 86
  // bytes. The sprite counts with its full path.
  EXPECT_EQ(used, std::string("long named beast").size() + 1 + std::string("combat/monsters/long named beast.spr").size() +
                      1 + std::string("actions\\bite.act").size() + 1 + std::string("music\\fight.xm").size() + 1);
  kept->Validate();
  EXPECT_EQ(gStringPool->ChunkUsed(chunks), used) << "a second call does nothing";
  world_->Monsters().Add(kept);
}

TEST_F(MonsterRecordTest, WithoutAPoolTheTextsStayTheRecordsOwn) {
  story::FileBytes bytes;
  ASSERT_TRUE(story::WriteMonster(bytes.Write(), Beast(7, "m")));
  StringPool* pool = gStringPool;
  // The pool is a global, so it is put back at the end, once the monster has freed its own texts.
  gStringPool = nullptr;
  RecordFile file;
  OpenBytes(&file, bytes);
  MonsterRecord* monster = new MonsterRecord;
  ASSERT_EQ(monster->Read(&file, Action::kPayloadValue), 1);
  file.Close();
  monster->Validate();
  EXPECT_STREQ(monster->name, "m");
  // The action's text stays owned too, although Read was given kPayloadValue.
  EXPECT_EQ(monster->actions.At(1)->PayloadKind(), Action::kPayloadOwnedText);
  delete monster;  // frees them: the fixture checks the heap
  gStringPool = pool;
}

}  // namespace
