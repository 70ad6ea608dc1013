/*
 * Tests writing the hero's part of a save and reading it back, including damaged and hand-patched
 * bytes. Most cases fill the hero with Furnish, take its bytes from Written, clear the hero or
 * change the bytes, and hand them to Read, which returns one of the result codes. Describe turns
 * the hero into one line, so a whole state can be compared at once. Records the story is meant to
 * have lost are unregistered between Written and Read, so that the bytes still name them but the
 * world no longer knows them.
 */
#include "playfield/hero_save.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "playfield/hero.h"
#include "tests/playfield/field_fixture.h"

namespace {

// Byte offsets in a save holding only the hero's piece: the magic, "BV",
// the place (12 bytes), then the twenty statistics.
constexpr size_t kVersionAt = 1;
// 1 byte of magic, 1 of version and 12 of place make 14.
constexpr size_t kStatsAt = 14;
// Statistic number 11 counted from 0, at byte 14 + 44 = 58.
constexpr size_t kExpAt = kStatsAt + 11 * 4;  // "nExp", the later of the two
// At byte 14 + 80 = 94. The count takes two bytes and is followed by the items, 8 bytes each.
constexpr size_t kItemCountAt = kStatsAt + 20 * 4;

class HeroSaveTest : public FieldTest {
 protected:
  static constexpr const char* kPath = "hero.sav";

  void SetUp() override {
    FieldTest::SetUp();
    AddLevel(0x44, 20, 20);
    // The last argument is the item's own number of uses, which a read falls back on when the
    // saved one is too large. 1000 means unlimited.
    sword_ = AddKind(0x10, kItemWeapon, 12);
    mail_ = AddKind(0x11, kItemArmour, 8);
    buckler_ = AddKind(0x12, kItemShield, 6);
    key_ = AddKind(0x13, kItemQuest, 1000);
    AddQuest(0x71, "find");
    AddQuest(0x72, "bring");
  }
  // A hero in every field, standing past the north-west corner.
  void Furnish() {
    // Position, NextStep and one of the indexes are negative, so that a field read back without
    // its sign shows up.
    hero_->Init(7, 11, 12, 13, 0, 14, 15, 1, "Ada");
    hero_->PlaceOnLevel(0x44, -12, -3, 25);
    hero_->AnimCnt = 170;
    hero_->NextStep = -4;
    hero_->nExp = 345;
    hero_->nMoney = 678;
    hero_->nHth = 20;
    hero_->nLevDamPhy = 9;
    hero_->nLevDamMag = 8;
    // The order of carrying fixes the list: sword 0, mail 1, buckler 2, key 3. The equipment test
    // patches these indexes into the bytes.
    Carry(sword_, 4);
    hero_->Armor = Carry(mail_, 3);
    hero_->Shield = Carry(buckler_, 2);
    hero_->LastItem = hero_->items.At(0);
    Carry(key_, 1000);
    hero_->nIdx[0] = 5;
    hero_->nIdx[2] = -7;
    hero_->AddQuest(0x71);
    hero_->AddQuest(0x72);
    hero_->SetQuestDone(0x72);
    hero_->nAction = 4321;
    hero_->Premade = 2;
    hero_->Head = 3;
    hero_->Hair = 4;
    hero_->Body = 5;
  }
  // The hero's piece alone, as the file holds it.
  std::string Written() {
    RecordFile file;
    const uint32_t before = HeapAllocated();
    EXPECT_EQ(file.OpenWrite(kPath), 1);
    // Nothing else is written to the file, so the offsets above count from its start.
    hero_->WriteSave(&file);
    EXPECT_EQ(SaveAndClose(&file, before), 1);
    return ReadPool(kPath);
  }
  int Read(const std::string& bytes) {
    // The hero isn't cleared first: a case that must prove a field was really read calls Forget
    // beforehand, and one that expects no change compares Describe.
    PutFile(kPath, bytes);
    RecordFile file;
    EXPECT_EQ(file.OpenRead(kPath), 1);
    return hero_->ReadSave(&file);
  }
  static void PutI32(std::string* bytes, size_t at, int32_t v) {
    // Lowest byte first. The cast to unsigned keeps the shift well defined for negative values; -1
    // becomes four bytes of 0xFF.
    for (int i = 0; i < 4; ++i) (*bytes)[at + i] = char(uint32_t(v) >> (8 * i));
  }
  // The hero as a line, to compare before and after.
  std::string Describe() const {
    std::string s = std::to_string(hero_->PosX) + "," + std::to_string(hero_->PosY) + " " +
                    std::to_string(hero_->DrawDir) + " " + std::to_string(hero_->AnimCnt) + " " +
                    std::to_string(hero_->NextStep) + " L" + std::to_string(hero_->level ? hero_->level->Uid() : 0);
    for (int32_t v : {hero_->nExp, hero_->nLev, hero_->nMoney, hero_->nDex, hero_->nStr, hero_->nDef,
                      hero_->nKnw, hero_->nRes, hero_->nHth, hero_->nHthMax, hero_->nLevExp, hero_->nLevDam,
                      hero_->nLevDamPhy, hero_->nLevDamMag, hero_->nProfil, hero_->nProfilDex,
                      hero_->nProfilDef, hero_->nProfilRes}) {
      s += " " + std::to_string(v);
    }
    s += " items";
    for (int i = 0; i < hero_->items.Count(); ++i) {
      s += " " + std::to_string(hero_->items.At(i)->item->Uid()) + "x" + std::to_string(hero_->items.At(i)->uses);
    }
    // Worn items are described by their place in the list, because a read makes new entries and
    // pointers couldn't be compared. None gives -1.
    s += " worn " + std::to_string(hero_->FindItemIndex(hero_->Armor)) + " " +
         std::to_string(hero_->FindItemIndex(hero_->Shield)) + " " + std::to_string(hero_->FindItemIndex(hero_->LastItem));
    s += " idx " + std::to_string(hero_->nIdx[0]) + " " + std::to_string(hero_->nIdx[1]) + " " +
         std::to_string(hero_->nIdx[2]) + " quests";
    for (int i = 0; i < hero_->quests.Count(); ++i) {
      s += " " + std::to_string(hero_->quests.At(i)->quest->Uid()) + "/" + std::to_string(hero_->quests.At(i)->Done);
    }
    s += " " + std::to_string(hero_->nAction) + " look " + std::to_string(hero_->Premade) + std::to_string(hero_->Head) +
         std::to_string(hero_->Hair) + std::to_string(hero_->Body);
    return s;
  }
  // Everything a read replaces, cleared.
  void Forget() {
    hero_->PlaceOnLevel(0, 0, 0, 0);
    hero_->items.Clear();
    // These three point into the list just cleared and must not outlive its entries.
    hero_->LastItem = hero_->Armor = hero_->Shield = nullptr;
    hero_->quests.Clear();
    hero_->nExp = hero_->nLev = hero_->nMoney = hero_->nHth = hero_->nDex = 0;
    hero_->Body = 0;
  }

  Item *sword_, *mail_, *buckler_, *key_;
};

TEST_F(HeroSaveTest, RoundTripKeepsSignsAndEverySavedField) {
  Furnish();
  const std::string before = Describe();
  // Checks that Furnish really left the hero at the negative position on the level; 0x44 is 68.
  EXPECT_NE(before.find("-12,-3 25 170 -4 L68"), std::string::npos) << before;
  const std::string bytes = Written();
  Forget();
  // Describe doesn't show this flag, so it is set by hand to prove that a read resets it.
  hero_->armorWornOut = 1;
  EXPECT_EQ(Read(bytes), kHeroSaveRead);
  EXPECT_EQ(Describe(), before);
  EXPECT_EQ(hero_->armorWornOut, 0);
  EXPECT_EQ(hero_->LastItem, hero_->items.At(0));
}

TEST_F(HeroSaveTest, ItemsTheStoryLostAreDroppedAndTheWornOnesFollowTheirItems) {
  Furnish();
  Item* gone = AddKind(0x20, kItemWeapon, 9);
  // The pointers are cleared before the entries they point to.
  hero_->LastItem = hero_->Armor = hero_->Shield = nullptr;
  hero_->items.Clear();
  // The lost item stands first, so every later entry moves up by one: the mail is saved at index 1
  // and comes back at 0. Saved equipment indexes count the list as written, and the read has to
  // carry them over.
  Carry(gone, 9);
  hero_->Armor = Carry(mail_, 3);
  hero_->Shield = Carry(buckler_, 2);
  hero_->LastItem = Carry(sword_, 4000);
  Carry(key_, 3);
  const std::string bytes = Written();
  world_->UnregisterRecord(gone);
  Forget();
  ASSERT_EQ(Read(bytes), kHeroSaveRead);
  ASSERT_EQ(hero_->items.Count(), 4);
  EXPECT_EQ(hero_->items.At(0)->item, mail_);
  EXPECT_EQ(hero_->Armor, hero_->items.At(0));
  EXPECT_EQ(hero_->Shield, hero_->items.At(1));
  EXPECT_EQ(hero_->LastItem, hero_->items.At(2)) << "still the sword";
  EXPECT_EQ(hero_->items.At(2)->uses, 12) << "more than 1000 uses: the item's own";
  EXPECT_EQ(hero_->items.At(3)->uses, 1000) << "a quest item is unlimited";
}

TEST_F(HeroSaveTest, EquipmentIndexesThatDoNotFitGiveNone) {
  struct Case {
    int32_t armor, shield, last;
    int want[3];
  };
  // Armour and shield must point to an item of their own kind, while the item in hand may be any
  // entry, here even the buckler or the key. An index below 0 or past the list gives none.
  const Case cases[] = {
      {0, 1, 2, {-1, -1, 2}},   // a sword worn as armour, armour as a shield
      {1, 2, -1, {1, 2, -1}},
      {4, 99, 4, {-1, -1, -1}},  // past the list
      {-5, -1, 3, {-1, -1, 3}},
  };
  Furnish();
  const std::string bytes = Written();
  for (const Case& c : cases) {
    std::string patched = bytes;
    // 94 + 2 + 4 * 8 = 128: behind the count and Furnish's four items come the three equipment
    // indexes.
    const size_t wornAt = kItemCountAt + 2 + 4 * 8;
    PutI32(&patched, wornAt, c.armor);
    PutI32(&patched, wornAt + 4, c.shield);
    PutI32(&patched, wornAt + 8, c.last);
    // No Forget between the cases, so each read must also remove what the case before it put on.
    ASSERT_EQ(Read(patched), kHeroSaveRead);
    EXPECT_EQ(hero_->FindItemIndex(hero_->Armor), c.want[0]) << c.armor;
    EXPECT_EQ(hero_->FindItemIndex(hero_->Shield), c.want[1]) << c.shield;
    EXPECT_EQ(hero_->FindItemIndex(hero_->LastItem), c.want[2]) << c.last;
  }
}

TEST_F(HeroSaveTest, TheStartingBodyDuplicateAndUnknownQuests) {
  Furnish();
  hero_->Body = Hero::kBodyStart;
  // Put straight into the list, because Hero::AddQuest ignores a quest the hero already has.
  hero_->quests.Add(new HeroQuest(world_->GetQuest(0x71), 1));  // the same quest again, done
  Quest* gone = AddQuest(0x73, "lost");
  hero_->quests.Add(new HeroQuest(gone, 0));
  const std::string bytes = Written();
  world_->UnregisterRecord(gone);
  Forget();
  ASSERT_EQ(Read(bytes), kHeroSaveRead);
  EXPECT_EQ(hero_->Body, 0);
  // Four entries were written; the repeated one is merged into the first, and the unknown one is
  // dropped.
  ASSERT_EQ(hero_->quests.Count(), 2);
  EXPECT_EQ(hero_->quests.At(0)->Done, 1) << "done by its second entry";
  EXPECT_EQ(hero_->quests.At(1)->Done, 1);
}

TEST_F(HeroSaveTest, RefusedAndDamagedPiecesChangeNothing) {
  Furnish();
  const std::string bytes = Written();
  // Compared only after all the refused reads, so none of them may leave a trace in the hero.
  const std::string before = Describe();
  std::string noBody = bytes;
  noBody[kVersionAt] = 0;
  EXPECT_EQ(Read(noBody), kHeroSaveNoBody);
  std::string negative = bytes;
  PutI32(&negative, kExpAt, -1);
  EXPECT_EQ(Read(negative), kHeroSaveNegativeExperience);
  std::string tooMany = bytes;
  // Claims 65535 items where the bytes hold four.
  tooMany[kItemCountAt] = char(0xFF);
  tooMany[kItemCountAt + 1] = char(0xFF);
  EXPECT_EQ(Read(tooMany), kHeroSaveDamaged);
  // One byte short at the very end, so the read must get through the whole piece before it changes
  // the hero.
  EXPECT_EQ(Read(bytes.substr(0, bytes.size() - 1)), kHeroSaveDamaged);
  EXPECT_EQ(Read(bytes.substr(0, 2)), kHeroSaveDamaged);
  EXPECT_EQ(Describe(), before);
  std::string earlier = bytes;
  PutI32(&earlier, kStatsAt, -1);  // "nXp"; "nExp" comes later and counts
  EXPECT_EQ(Read(earlier), kHeroSaveRead);
}

// The fuzz target's seeds are written by hand in the piece's layout; they
// must read as they are meant to.
TEST_F(HeroSaveTest, TheFuzzSeedsReadAsMeant) {
  struct Case {
    const char* name;
    int result;
  };
  const Case cases[] = {{"equipped", kHeroSaveRead},
                        {"past_the_corner", kHeroSaveRead},
                        {"bad_indexes", kHeroSaveRead},
                        {"no_body", kHeroSaveNoBody}};
  for (const Case& c : cases) {
    const std::string path = std::string(VARNOLT_SOURCE_DIR) + "/fuzz/corpus/fuzz_hero_save/" + c.name + ".seed";
    std::ifstream in(path, std::ios::binary);
    // Stops here if a seed can't be opened, instead of reading it as an empty piece.
    ASSERT_TRUE(in) << path;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Read(bytes), c.result) << c.name;
  }
  // The last seed, no_body, is refused and changes nothing, so the position is still the one from
  // bad_indexes. A new case that reads well after it would change this value.
  EXPECT_EQ(hero_->PosX, 100) << "bad_indexes read last";
}

}  // namespace
