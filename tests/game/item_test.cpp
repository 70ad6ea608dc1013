/*
 * Checks how an item settles its fields and price in Validate, and how a group of items gets from
 * a record file into the world. The price and validation tests fill a bare Item, call Validate and
 * look at the outcome. The reading tests take a longer path: Group builds host records, Bytes
 * turns them into a string, and ReadGroup stores that string as a file, reads it through a
 * RecordFile and hands the group to the world. Expected prices come partly from Rounded and kBase
 * and partly from literal numbers, so a slip in one cannot hide in the other.
 */
#include "game/item.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/game/world_fixture.h"
#include "tools/story/item_writer.h"

namespace {

// ---- prices ---------------------------------------------------------------

constexpr int32_t kBase[12] = {50, 80, 100, 130, 180, 250, 300, 380, 500, 600, 750, 0};

// The rounding of prices, written out once more for the expected values.
int32_t Rounded(int32_t p) {
  // The limits are strict and tried from the top, so 900 itself still goes by fifties and stays
  // 900, while 901 goes by hundreds. For example 456 becomes 450 and 182 becomes 180.
  if (p > 900) return p / 100 * 100;
  if (p > 450) return p / 50 * 50;
  if (p > 90) return p / 10 * 10;
  if (p > 30) return p / 5 * 5;
  return p;
}

// One pricing rule: the item to build and how its price follows from the base of its tier. The
// lambdas capture nothing, so they convert to plain function pointers.
struct PriceKind {
  const char* what;
  int32_t kind;
  uint16_t subtype, uses;
  int32_t (*price)(int32_t base);  // before rounding
};

// No rule below computes this price, so it shows whether the file's price survived: a quest item
// rounds it to 4300, the other kinds replace it.
constexpr int32_t kFilePrice = 4321;

// The factors multiply before they divide, because 6 / 5 on its own would be 1 in integers. A wand
// of tier 4 gives 130 * 6 / 5 = 156, then 150 after rounding.
const PriceKind kPriceKinds[] = {
    {"weapon", kItemWeapon, 1, 20, [](int32_t b) { return b; }},
    {"wand", kItemWand, 2, 20, [](int32_t b) { return b * 6 / 5; }},
    {"magic item of a statistic", kItemMagic, 2, 20, [](int32_t b) { return b * 3; }},
    {"magic item of few uses", kItemMagic, 0, 5, [](int32_t b) { return b * 14 / 10; }},
    {"magic item of three uses (become five)", kItemMagic, 0, 3, [](int32_t b) { return b * 14 / 10; }},
    {"magic item of many uses", kItemMagic, 0, 7, [](int32_t b) { return b; }},
    {"armour", kItemArmour, 0, 20, [](int32_t b) { return b; }},
    {"shield", kItemShield, 2, 20, [](int32_t b) { return b; }},
    {"quest item", kItemQuest, 0, 20, [](int32_t) { return kFilePrice; }},
};

// An item as read, before validation.
void Fill(Item* item, int32_t kind, int32_t tier, uint16_t subtype = 0, uint16_t uses = 1) {
  // Fields not set here keep what Item starts with. The power is nonzero so that a test can see it
  // being cleared.
  item->kind = kind;
  item->tier = tier;
  item->subtype = subtype;
  item->uses = uses;
  item->price = kFilePrice;
  item->power = 17;
}

// Tier 12 has a base of 0, so there the computed kinds all cost 0, and only the quest item, which
// ignores the base, keeps its 4300.
TEST(ItemPriceTest, EveryTierOfEveryKindCostsItsRoundedRule) {
  for (const PriceKind& k : kPriceKinds) {
    for (int32_t tier = 1; tier <= 12; ++tier) {
      Item item;
      Fill(&item, k.kind, tier, k.subtype, k.uses);
      item.Validate();
      EXPECT_EQ(item.price, Rounded(k.price(kBase[tier - 1]))) << k.what << ", tier " << tier;
    }
  }
}

TEST(ItemPriceTest, TheListedPricesHold) {
  struct Case {
    int32_t kind, tier;
    uint16_t subtype, uses;
    int32_t price;
  };
  // A wand of tier 8 costs 380 * 6 / 5 = 456, rounded to 450. A magic item of tier 11 with subtype
  // 2 costs 750 * 3 = 2250, rounded to 2200. The magic item of three uses counts as one of five,
  // so 600 * 14 / 10 = 840 becomes 800.
  const Case cases[] = {
      {kItemWeapon, 5, 0, 1, 180},  {kItemWeapon, 8, 0, 1, 380}, {kItemWand, 11, 0, 1, 900},
      {kItemWand, 8, 1, 1, 450},    {kItemMagic, 11, 2, 1, 2200}, {kItemMagic, 1, 0, 5, 70},
      {kItemWeapon, 12, 0, 1, 0},   {kItemWand, 12, 0, 1, 0},    {kItemMagic, 10, 0, 3, 800},
  };
  for (const Case& c : cases) {
    Item item;
    Fill(&item, c.kind, c.tier, c.subtype, c.uses);
    item.Validate();
    EXPECT_EQ(item.price, c.price) << "kind " << c.kind << ", tier " << c.tier;
  }
}

TEST(ItemPriceTest, AQuestItemKeepsItsPriceRoundedAndClampedAndLosesItsPower) {
  // Each pair is the price before and after Validate. 12345 is first rounded to 12300 and then
  // held to 10000, and a negative price ends at 0.
  const int32_t prices[][2] = {{95, 90}, {455, 450}, {30, 30}, {31, 30}, {-40, 0}, {12345, 10000}, {0, 0}};
  for (const auto& p : prices) {
    Item item;
    Fill(&item, kItemQuest, 3);
    // Fill has just stored kFilePrice, so the price under test has to be set after it.
    item.price = p[0];
    item.Validate();
    EXPECT_EQ(item.price, p[1]) << p[0];
    EXPECT_EQ(item.power, 0);
    EXPECT_EQ(item.uses, kItemUsesUnlimited);
  }
}

TEST(ItemPriceTest, TheNoPriceFlagComesAfterTheRoundingAndTheClampAfterIt) {
  // A weapon of tier 11 would cost 750, so the 0 can only come from the flag.
  Item flagged;
  Fill(&flagged, kItemWeapon, 11);
  flagged.noPrice = 1;
  flagged.Validate();
  EXPECT_EQ(flagged.price, 0);
  EXPECT_EQ(flagged.noPrice, 1);

  Item quest;
  Fill(&quest, kItemQuest, 1);
  quest.price = -500;
  quest.noPrice = 1;
  quest.Validate();
  EXPECT_EQ(quest.price, 0);

  // The zero price outlives the flag that caused it. A group read from a file behaves otherwise:
  // its flag of 2 is already 0 when the items are priced, so they keep their prices.
  Item invalid;
  Fill(&invalid, kItemWeapon, 11);
  invalid.noPrice = 2;
  invalid.Validate();
  EXPECT_EQ(invalid.price, 0) << "a flag of 2 is set when the price is made";
  EXPECT_EQ(invalid.noPrice, 0) << "and out of range afterwards";
}

// ---- validation -----------------------------------------------------------

TEST(ItemValidateTest, SubtypesAndUsesAreSettledByKindBeforeThePrice) {
  struct Case {
    int32_t kind;
    uint16_t subtype, uses;
    int32_t wantKind;
    uint16_t wantSubtype, wantUses;
  };
  // A kind below the range becomes a weapon and one above it a quest item, and the settled kind
  // decides which subtypes are allowed. Three uses rise to five only where the settled subtype is
  // 0: a weapon of subtype 5 falls to 0 and gets five, while armour of subtype 0 moves to 1 and
  // keeps three.
  const Case cases[] = {
      {0, 2, 10, kItemWeapon, 2, 10},         {-5, 3, 10, kItemWeapon, 0, 10},
      {7, 1, 10, kItemQuest, 0, 1000},        {kItemWeapon, 3, 10, kItemWeapon, 0, 10},
      {kItemWand, 2, 10, kItemWand, 2, 10},   {kItemWand, 3, 10, kItemWand, 0, 10},
      {kItemMagic, 5, 10, kItemMagic, 5, 10}, {kItemMagic, 6, 10, kItemMagic, 0, 10},
      {kItemArmour, 0, 10, kItemArmour, 1, 10}, {kItemShield, 2, 10, kItemShield, 0, 10},
      {kItemWeapon, 1, 0, kItemWeapon, 1, 1},   {kItemWeapon, 1, 1001, kItemWeapon, 1, 1000},
      {kItemWeapon, 1, 1000, kItemWeapon, 1, 1000}, {kItemWeapon, 1, 99, kItemWeapon, 1, 60},
      {kItemMagic, 0, 3, kItemMagic, 0, 5},     {kItemMagic, 2, 3, kItemMagic, 2, 3},
      {kItemWeapon, 5, 3, kItemWeapon, 0, 5},   {kItemArmour, 0, 3, kItemArmour, 1, 3},
      {kItemQuest, 0, 1, kItemQuest, 0, 1000},  {kItemQuest, 0, 0, kItemQuest, 0, 1000},
  };
  for (const Case& c : cases) {
    Item item;
    Fill(&item, c.kind, 1, c.subtype, c.uses);
    item.Validate();
    EXPECT_EQ(item.kind, c.wantKind) << c.kind << "/" << c.subtype << "/" << c.uses;
    EXPECT_EQ(item.subtype, c.wantSubtype) << c.kind << "/" << c.subtype << "/" << c.uses;
    EXPECT_EQ(item.uses, c.wantUses) << c.kind << "/" << c.subtype << "/" << c.uses;
  }
}

// Each case changes a valid weapon of tier 1 through set, and holds judges it after Validate.
TEST(ItemValidateTest, RangesAndAbsentTextsGetTheirReplacements) {
  struct Case {
    const char* what;
    void (*set)(Item&);
    bool (*holds)(const Item&);
  };
  // Numbers above their range fall to the lowest value, not to the nearest: tier 13 becomes 1 and
  // not 12, knowledge 51 becomes 0 and not 50.
  const Case cases[] = {
      {"tier 0", [](Item& i) { i.tier = 0; }, [](const Item& i) { return i.tier == 1 && i.price == 50; }},
      {"tier 13", [](Item& i) { i.tier = 13; }, [](const Item& i) { return i.tier == 1; }},
      {"tier 12", [](Item& i) { i.tier = 12; }, [](const Item& i) { return i.tier == 12 && i.price == 0; }},
      {"knowledge 50", [](Item& i) { i.knowledge = 50; }, [](const Item& i) { return i.knowledge == 50; }},
      {"knowledge 51", [](Item& i) { i.knowledge = 51; }, [](const Item& i) { return i.knowledge == 0; }},
      {"field 13 at 100", [](Item& i) { i.value13 = 100; }, [](const Item& i) { return i.value13 == 100; }},
      {"field 13 at 101", [](Item& i) { i.value13 = 101; }, [](const Item& i) { return i.value13 == 0; }},
      {"field 14 at 101", [](Item& i) { i.value14 = 101; }, [](const Item& i) { return i.value14 == 0; }},
      {"flags at 1", [](Item& i) { i.flag16 = i.keep = 1; },
       [](const Item& i) { return i.flag16 == 1 && i.keep == 1; }},
      {"flags at 2", [](Item& i) { i.flag16 = i.keep = 2; },
       [](const Item& i) { return i.flag16 == 0 && i.keep == 0; }},
      {"absent texts", [](Item&) {},
       [](const Item& i) {
         // Only these two texts get a replacement. A missing name or verb stays null, so code that
         // uses them still has to check.
         return strcmp(i.text9, "<") == 0 && strcmp(i.description, " ") == 0 && i.name == nullptr &&
                i.verb == nullptr;
       }},
      {"texts present", [](Item& i) { i.text9 = i.description = "x"; },
       [](const Item& i) { return strcmp(i.text9, "x") == 0 && strcmp(i.description, "x") == 0; }},
      {"kept values", [](Item& i) {
         i.value7 = -7;
         i.value8 = 8;
         i.icon = -3;
       },
       [](const Item& i) { return i.value7 == -7 && i.value8 == 8 && i.icon == -3; }},
  };
  for (const Case& c : cases) {
    Item item;
    Fill(&item, kItemWeapon, 1);
    c.set(item);
    item.Validate();
    EXPECT_TRUE(c.holds(item)) << c.what;
  }
}

// ---- reading --------------------------------------------------------------

class ItemReadTest : public WorldTest {
 protected:
  // A weapon and a quest item with every field its own value.
  static story::ItemGroup Group() {
    // The group and its items need different uids because they share the world's one index.
    story::ItemGroup g;
    g.category = kItemWeapon;
    g.uid = 900;
    g.name = "Blades";
    story::Item sword;
    // The values follow the order in which story::Item declares its fields. The price of 9999 has
    // to give way to the computed one, 180 for a weapon of tier 5.
    sword = {901, 44, 9999, "Sword", "Sharp", 5, -7, 8, "nine", 12, 2, 30, 13, 14, 15, 1, 1, kItemWeapon,
             "swing", 0};
    story::Item key;
    // Subtype 1, power 21 and five uses are all values a quest item loses, while 1234 is only
    // rounded. value13 and knowledge sit on their upper limits of 100 and 50, and the absent texts
    // cover the null form.
    key = {902, 45, 1234, "Key", std::nullopt, 2, 70, 80, std::nullopt, 21, 1, 5, 100, 0, 50, 0, 0, kItemQuest,
           std::nullopt, 0};
    g.items = {sword, key};
    return g;
  }
  static std::string Bytes(const story::ItemGroup& g) {
    story::FileBytes bytes;
    EXPECT_TRUE(story::WriteItemGroup(bytes.Write(), g));
    EXPECT_FALSE(bytes.Failed());
    return bytes.String();
  }
  // Reads one group from the bytes; the group, or null when Read said 0
  // (then deleted, as a loader would).
  ItemGroup* ReadGroup(const std::string& bytes) {
    PutFile("items.itm", bytes);
    RecordFile file;
    // The file is what tells the group which world to register in, so the owner is set before the
    // read.
    file.SetOwner(world_);
    EXPECT_EQ(file.OpenRead("items.itm"), 1);
    ItemGroup* group = new ItemGroup;
    const int read = group->Read(&file);
    file.Close();
    if (read) {
      world_->ItemGroups().Add(group);
      return group;
    }
    // Deleting a group that failed half-way must also take back what it had registered; the test
    // of cut files counts on that.
    delete group;
    return nullptr;
  }
};

TEST_F(ItemReadTest, AGroupRoundTripsEveryFieldAndRegistersItAll) {
  ItemGroup* group = ReadGroup(Bytes(Group()));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->category, kItemWeapon);
  EXPECT_EQ(group->Uid(), 900u);
  EXPECT_STREQ(group->name, "Blades");
  EXPECT_EQ(group->noPrice, 0);
  ASSERT_EQ(group->items.Count(), 2);

  const Item* sword = group->items.At(0);
  EXPECT_EQ(sword->Uid(), 901u);
  EXPECT_EQ(sword->icon, 44);
  EXPECT_EQ(sword->price, 180) << "the computed price, not the file's";
  EXPECT_STREQ(sword->name, "Sword");
  EXPECT_STREQ(sword->description, "Sharp");
  EXPECT_EQ(sword->tier, 5);
  EXPECT_EQ(sword->value7, -7);
  EXPECT_EQ(sword->value8, 8);
  EXPECT_STREQ(sword->text9, "nine");
  EXPECT_EQ(sword->power, 12);
  EXPECT_EQ(sword->subtype, 2);
  EXPECT_EQ(sword->uses, 30);
  EXPECT_EQ(sword->value13, 13);
  EXPECT_EQ(sword->value14, 14);
  EXPECT_EQ(sword->knowledge, 15);
  EXPECT_EQ(sword->flag16, 1);
  EXPECT_EQ(sword->keep, 1);
  EXPECT_EQ(sword->kind, kItemWeapon);
  EXPECT_STREQ(sword->verb, "swing");
  EXPECT_EQ(sword->noPrice, 0);

  const Item* key = group->items.At(1);
  EXPECT_EQ(key->price, 1200) << "a quest item's own price, rounded";
  EXPECT_EQ(key->power, 0);
  EXPECT_EQ(key->subtype, 0);
  EXPECT_EQ(key->uses, kItemUsesUnlimited);
  EXPECT_EQ(key->value13, 100);
  EXPECT_EQ(key->knowledge, 50);
  EXPECT_STREQ(key->description, " ");
  EXPECT_STREQ(key->text9, "<");
  EXPECT_EQ(key->verb, nullptr);

  EXPECT_EQ(world_->GetItem(901), sword);
  EXPECT_EQ(world_->GetItem(902), key);
  EXPECT_EQ(world_->Index().Find(900)->record, group);
  EXPECT_EQ(world_->FindItemGroup(902), group);
  EXPECT_EQ(world_->FindItemByName("Key"), 902u);
}

TEST_F(ItemReadTest, ANoPriceGroupZeroesEveryPriceAndAFlagOfTwoReadsAsZero) {
  struct Case {
    uint16_t flag, wantFlag;
    int32_t swordPrice, keyPrice;
  };
  const Case cases[] = {{1, 1, 0, 0}, {2, 0, 180, 1200}, {0, 0, 180, 1200}};
  uint32_t uid = 1000;
  for (const Case& c : cases) {
    story::ItemGroup g = Group();
    g.noPrice = c.flag;
    // Earlier groups stay in the world, so the items of each round get new uids: 1001 and 1002,
    // then 1003 and 1004.
    for (story::Item& item : g.items) item.uid = ++uid;
    ItemGroup* group = ReadGroup(Bytes(g));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->noPrice, c.wantFlag) << c.flag;
    EXPECT_EQ(group->items.At(0)->noPrice, c.wantFlag) << c.flag;
    EXPECT_EQ(group->items.At(0)->price, c.swordPrice) << c.flag;
    EXPECT_EQ(group->items.At(1)->price, c.keyPrice) << c.flag;
  }
}

TEST_F(ItemReadTest, AGroupCutShortAnywhereLeavesNothingRegistered) {
  const std::string whole = Bytes(Group());
  // Starts at one byte, the bare magic, because an empty file would not open and ReadGroup expects
  // an open to work.
  for (size_t size = 1; size < whole.size(); ++size) {
    EXPECT_EQ(ReadGroup(whole.substr(0, size)), nullptr) << size << " of " << whole.size() << " bytes";
    EXPECT_EQ(world_->Index().Count(), 0) << size;
  }
  // The full file still loads after all the failures. The count of 3 is the group and its two
  // items.
  EXPECT_NE(ReadGroup(whole), nullptr);
  EXPECT_EQ(world_->Index().Count(), 3);
}

TEST_F(ItemReadTest, TheWriterRefusesMoreItemsThanACountHolds) {
  story::ItemGroup g;
  // 65536 items are one more than a 16-bit count can hold, and the refusal comes before the
  // record's header is written.
  g.items.resize(0x10000);
  story::FileBytes bytes;
  EXPECT_FALSE(story::WriteItemGroup(bytes.Write(), g));
  EXPECT_EQ(bytes.Bytes().size(), 1u) << "only the magic";
}

}  // namespace
