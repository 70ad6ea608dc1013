// The topic menu builder over people made in code: key and context splits,
// the three group rules, done flags and conditions, the random slot and
// the order of the lines.
#include "screens/topic_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "tests/screens/talk_people.h"

namespace {

// One part is a name, two are group and name, three add the sub-key between them. The number after
// '#' may have blanks and a sign before it, and -1 wraps to the largest unsigned value.
TEST(TopicKeys, SplitIntoGroupSubKeyNameAndPriority) {
  struct Case {
    const char* key;
    const char* group;
    const char* subKey;
    const char* name;
    uint32_t priority;
  } cases[] = {
      {"Hello", "", "", "Hello", 0},
      {"[main]:Hello", "[main]", "", "Hello", 0},
      {"[main]:greet:Hi", "[main]", "greet", "Hi", 0},
      {"[g]:s:a:b", "[g]", "s", "a:b", 0},  // the third part keeps the rest
      {"[main]:Quest#3", "[main]", "", "Quest", 3},
      {"[main]:Quest#3*", "[main]", "", "Quest", 3},
      {"Word*#5", "", "", "Word*", 5},  // '*' before '#' stays
      {"A# 12", "", "", "A", 12},
      {"A#  +7", "", "", "A", 7},
      {"A#-1", "", "", "A", 0xFFFFFFFFu},
      {"A#99999999999", "", "", "A", 0xFFFFFFFFu},  // saturates
      {"A#x", "", "", "A", 0},
      {":Name", "", "", "Name", 0},
      {"[main]:", "[main]", "", "", 0},
      {"", "", "", "", 0},
  };
  for (const Case& c : cases) {
    TopicKey key;
    SplitTopicKey(c.key, &key);
    EXPECT_STREQ(key.group, c.group) << c.key;
    EXPECT_STREQ(key.subKey, c.subKey) << c.key;
    EXPECT_STREQ(key.name, c.name) << c.key;
    EXPECT_EQ(key.priority, c.priority) << c.key;
  }
}

TEST(TopicKeys, PartsAreCutTo63Characters) {
  const std::string longPart(100, 'x');
  TopicKey key;
  SplitTopicKey((longPart + ":" + longPart + ":" + longPart).c_str(), &key);
  EXPECT_EQ(std::string(key.group), std::string(63, 'x'));
  EXPECT_EQ(std::string(key.subKey), std::string(63, 'x'));
  EXPECT_EQ(std::string(key.name), std::string(63, 'x'));
  // The key still holds 63 letters from the call before, so this also shows that a null key clears
  // the name.
  SplitTopicKey(nullptr, &key);
  EXPECT_STREQ(key.name, "");
}

// The blank matters in the fourth key alone: "d e" becomes "d", while "a b" and "c d" keep theirs.
// An empty key between two commas still counts.
TEST(TopicContexts, AtMostFourKeysTheFourthCutAtItsFirstBlank) {
  struct Case {
    const char* context;
    std::vector<std::string> keys;
  } cases[] = {
      {"[main]", {"[main]"}},
      {"Key,Found,Bye", {"Key", "Found", "Bye"}},
      {"a b,c d", {"a b", "c d"}},
      {"a,b,c,d e,f", {"a", "b", "c", "d"}},
      {"a,,b", {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    TopicContext context;
    SplitTopicContext(c.context, &context);
    std::vector<std::string> got(context.keys, context.keys + context.count);
    EXPECT_EQ(got, c.keys) << c.context;
  }
  TopicContext none;
  SplitTopicContext(nullptr, &none);
  EXPECT_EQ(none.count, 0);
}

class TopicMenuTest : public WorldTest {
 protected:
  std::vector<std::string> Names(const char* context) {
    // The caller owns the menu. The names are copied into strings before the delete, because the
    // lines go with it.
    TopicList* menu = BuildTopicMenu(person_.get(), world_, context);
    std::vector<std::string> names;
    for (int i = 0; i < menu->Count(); ++i) names.push_back(menu->At(i)->name);
    delete menu;
    return names;
  }
  // The reply of the topic each line stands for.
  std::vector<std::string> Shown(const char* context) {
    TopicList* menu = BuildTopicMenu(person_.get(), world_, context);
    std::vector<std::string> shown;
    for (int i = 0; i < menu->Count(); ++i) shown.push_back(menu->At(i)->topics[0]->reply);
    delete menu;
    return shown;
  }
  void Person(const std::vector<TopicLine>& topics) { person_.reset(MakePerson("Ada", topics)); }
  void TearDown() override {
    // Members are destroyed after TearDown, so without this reset the person would outlive the
    // world.
    person_.reset();
    WorldTest::TearDown();
  }

  PersonPtr person_;
};

// Between numbered topics the lower number keeps the line, in either order. A topic without a
// number has priority 0: coming second it adds its own line, but coming first it keeps out the
// numbered one after it.
TEST_F(TopicMenuTest, MainTopicsMergeByPriorityAsTheEdgeCasesSay) {
  struct Case {
    std::vector<const char*> keys;
    std::vector<std::string> shown;  // replies of the lines, in menu order
  } cases[] = {
      {{"[main]:A#3", "[main]:B#1"}, {"[main]:B#1"}},
      {{"[main]:B#1", "[main]:A#3"}, {"[main]:B#1"}},
      {{"[main]:A", "[main]:B"}, {"[main]:A", "[main]:B"}},
      {{"[main]:A#2", "[main]:B"}, {"[main]:A#2", "[main]:B"}},
      {{"[main]:B", "[main]:A#2"}, {"[main]:B"}},
      {{"[MAIN]:A#4", "[main]:B#4294967295"}, {"[MAIN]:A#4"}},  // unsigned, case ignored
  };
  for (const Case& c : cases) {
    std::vector<TopicLine> topics;
    for (const char* key : c.keys) topics.push_back({key});
    Person(topics);
    EXPECT_EQ(Shown("[main]"), c.shown) << c.keys[0] << ", " << c.keys[1];
  }
}

TEST_F(TopicMenuTest, DoneFlagsConditionsAndEmptyNamesLeaveTopicsOut) {
  AddFlag(0x501, 1);
  AddFlag(0x502, 2);
  AddFlag(0x503, 0);
  // Just the value 1 hides a done topic: 2, 0 and the flag 0x5FF, which was not added, leave it on
  // offer. A condition holds for any non-zero value here, so 0x502 with its 2 passes and 0x503
  // fails.
  Person({{"Done", 0x501}, {"Twice", 0x502}, {"Open", 0x503}, {"NoFlag", 0x5FF},
          {"False", 0, 0x503}, {"True", 0, 0x502}, {"[g]:"}, {":"}});
  EXPECT_EQ(Names("Done,Twice,Open,NoFlag"), (std::vector<std::string>{"NoFlag", "Open", "Twice"}));
  EXPECT_EQ(Names("False,True"), std::vector<std::string>{"True"});
  EXPECT_TRUE(Names("[g]").empty());
  EXPECT_TRUE(Names(nullptr).empty());
}

TEST_F(TopicMenuTest, ANameAndAGroupGiveSeparateLinesSortedByName) {
  Person({{"[ask]:Zeal"}, {"Bye"}, {"[ask]:Apple"}, {"[other]:Bye"}, {"Zeal"}});
  // The key "Bye" matches the name in whatever group, so "[other]:Bye" gives the second Bye. In
  // the next check "[ask]:Zeal" matches both by name and by group, which with the plain Zeal makes
  // three.
  EXPECT_EQ(Names("Bye,[ask]"), (std::vector<std::string>{"Apple", "Bye", "Bye", "Zeal"}));
  // a topic matching two keys makes two lines
  EXPECT_EQ(Names("Zeal,[ask]"), (std::vector<std::string>{"Apple", "Zeal", "Zeal", "Zeal"}));
}

// Topics with the same group and sub-key share one line, and each build draws one of them into
// slot 0.
TEST_F(TopicMenuTest, ASubKeyLineShowsOneOfItsTopicsAtRandom) {
  Person({{"[main]:hi:Hello"}, {"[main]:hi:Howdy"}, {"[main]:hi:Hey"}});
  std::vector<std::string> expected;
  SRand(7);
  for (int i = 0; i < 6; ++i) {
    const char* replies[] = {"[main]:hi:Hello", "[main]:hi:Howdy", "[main]:hi:Hey"};
    expected.push_back(replies[Rand() % 3]);
  }
  // The same seed repeats the draws made above. This holds as long as a build calls Rand() exactly
  // once; a further call would shift the sequence.
  SRand(7);
  std::vector<std::string> got;
  for (int i = 0; i < 6; ++i) {
    TopicList* menu = BuildTopicMenu(person_.get(), world_, "[main]");
    EXPECT_EQ(menu->Count(), 1);
    EXPECT_STREQ(menu->At(0)->name, "Hello") << "the line keeps the name of the topic that made it";
    EXPECT_EQ(menu->At(0)->TopicCount(), 3);
    got.push_back(menu->At(0)->topics[0]->reply);
    delete menu;
  }
  EXPECT_EQ(got, expected);
}

TEST_F(TopicMenuTest, TopicsBeyondALinesTenSlotsAreDropped) {
  std::vector<TopicLine> topics;
  std::vector<std::string> keys;
  for (int i = 0; i < 11; ++i) keys.push_back("[main]:s:T" + std::to_string(i));
  // The pointers are taken in a second loop, since keys may move its strings while it grows.
  for (const std::string& key : keys) topics.push_back({key.c_str()});
  Person(topics);
  TopicList* menu = BuildTopicMenu(person_.get(), world_, "[main]");
  ASSERT_EQ(menu->Count(), 1);
  EXPECT_EQ(menu->At(0)->TopicCount(), kTopicSlots);
  // T10 came eleventh and must be in none of the ten slots, whichever topic the draw put first.
  for (int i = 0; i < kTopicSlots; ++i) EXPECT_STRNE(menu->At(0)->topics[i]->reply, "[main]:s:T10");
  delete menu;
}

}  // namespace
