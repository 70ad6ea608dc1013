#include "playfield/collision.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/playfield/field_fixture.h"

namespace {

// A level of the largest size, 150 x 150 cells, with every block built.
class CollisionTest : public FieldTest {
 protected:
  static constexpr uint32_t kWideUid = 0x78;

  void SetUp() override {
    FieldTest::SetUp();
    wide_ = MakeLevel(kWideUid, MapLevel::kMaxSide, MapLevel::kMaxSide);
    BuildBlocks(MapLevel::kMaxSide, MapLevel::kMaxSide);
    world_->PlaceHero(kWideUid, 1000, 1000, kFacingDown);
    level_ = wide_;
    bob_ = Person(2000, 1000);  // a person without a sprite
    alice_ = Person(3000, 3000);
    hero_->AttachSprite(layer_, wide_);
    alice_->AttachSprite(layer_, wide_);
  }

  struct Case {
    const char* what;
    int32_t px, py;
    int hero, person;  // blocked for the hero, for Alice
  };

  // Puts the obstacles each case needs, at places of their own.
  void Furnish() {
    auto bare = [&](int32_t x, int32_t y, uint8_t background) { BareCell(wide_, x, y, background); };
    bare(10, 40, 13);
    bare(12, 40, 13);
    wide_->CellAt(12, 40)->tile = 5;
    bare(14, 40, 1);
    wide_->CellAt(14, 40)->walls = 0x83000000;  // only the form bits
    bare(16, 40, 1);
    wide_->CellAt(16, 40)->walls = 0x00000040;
    bare(18, 40, 200);
    bare(20, 40, 63);
    bare(22, 40, 64);
    bare(24, 40, 0);
    UnbuildBlock(40, 40);
    AddShape(480, 490, 32, 32);                 // block (5, 5), reached by the hero from block 4
    AddShape(700, 700, 32, 32, true);           // animated, block (7, 7)
    // A shape in block (0, 21), where a column past the tables would read
    // when a row ran on into the next.
    Sprite* shape = new Sprite();
    layer_->AddSprite(shape, 4790, 1990, 0, 0, SpriteRefList::kHitBox, 0);
    shape->w = shape->h = 40;
    blocks_.upper[21][0]->Add(shape, 0, 0, 0, 0);
    // Alice's own sprite, listed in the group of the block she stands in.
    blocks_.upper[MapBlocks::BlockOf(3016)][MapBlocks::BlockOf(3016)]->Add(alice_->sprite, 0, 0, 0, 0);
  }

  std::vector<std::string> Answers(const std::vector<Case>& cases) {
    std::vector<std::string> out;
    for (const Case& c : cases) {
      const int hero = IsBlockedAt(c.px, c.py, hero_, wide_, 0);
      const int person = IsBlockedAt(c.px, c.py, alice_, wide_, 1);
      out.push_back(std::string(c.what) + ": " + std::to_string(hero) + std::to_string(person));
    }
    return out;
  }

  MapLevel* wide_ = nullptr;
  Npc* bob_ = nullptr;
  Npc* alice_ = nullptr;
};

TEST_F(CollisionTest, RulesInOrderAndTheSameWithTheLayerScrolled) {
  Furnish();
  // Cell (x, 40) alone is under the feet of (32x + 16, 1272).
  const std::vector<Case> cases = {
      {"open ground", 1500, 1500, 0, 0},
      {"17 px from the hero", 1033, 1016, 0, 1},
      {"18 px from the hero", 1034, 1016, 0, 0},
      {"17 px from a person without sprite", 2033, 1016, 1, 1},
      {"18 px from that person", 2034, 1016, 0, 0},
      {"a figure's own place", 3016, 3016, 1, 0},
      {"background 13 without tile", 336, 1272, 1, 1},
      {"background 13 with tile", 400, 1272, 0, 0},
      {"walls only above bit 23", 464, 1272, 1, 1},
      {"walls below bit 24", 528, 1272, 0, 0},
      {"background 200", 592, 1272, 0, 0},
      {"background 63", 656, 1272, 1, 1},
      {"background 64", 720, 1272, 0, 0},
      {"no background", 784, 1272, 0, 0},
      {"a block not built", 40 * 96 + 48, 40 * 96 + 48, 1, 1},
      {"a shape in the block to the right", 474, 500, 1, 0},
      {"a shape in the animated group", 716, 716, 1, 1},
      {"west edge", 0, 2000, 0, 0},
      {"past the west edge", -1, 2000, 1, 1},
      {"east edge of the widest level", 4800, 2000, 0, 1},
      {"past the east edge", 4801, 2000, 1, 1},
      {"the last block's east part", 4792, 2000, 0, 0},
      {"south edge of the widest level", 2000, 4800, 1, 1},
      {"north edge", 2000, 0, 0, 0},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(std::string(c.what) + ": " + std::to_string(c.hero) + std::to_string(c.person));
  EXPECT_EQ(Answers(cases), expected);
  layer_->SetOrigin(317, 211);
  EXPECT_EQ(Answers(cases), expected) << "scrolled";
}

TEST_F(CollisionTest, WithoutBlocksOrCellsEverythingIsBlocked) {
  gMapBlocks = nullptr;
  EXPECT_EQ(IsBlockedAt(1500, 1500, hero_, wide_, 0), 1);
  EXPECT_EQ(IsBlockedAt(1500, 1500, alice_, wide_, 1), 1);
  gMapBlocks = &blocks_;
  wide_->FreeCells();
  EXPECT_EQ(IsBlockedAt(1500, 1500, hero_, wide_, 0), 1);
  EXPECT_EQ(IsBlockedAt(1500, 1500, nullptr, nullptr, 1), 1);
}

TEST_F(CollisionTest, APersonMoverWithoutSpriteIsStillItselfAndNoOneElse) {
  Npc* carl = Person(2000, 1010);
  // Both without sprites: Carl's own body never stops him, Bob's does.
  EXPECT_EQ(IsBlockedAt(2016, 1026, carl, wide_, 1), 1) << "Bob is 10 px away";
  EXPECT_EQ(IsBlockedAt(2016, 1060, carl, wide_, 1), 0);
  EXPECT_EQ(IsBlockedAt(2016, 1016, bob_, wide_, 1), 1) << "Carl is 10 px from Bob's centre";
  EXPECT_EQ(IsBlockedAt(2016, 1016, nullptr, wide_, 1), 1);
}

TEST(CollisionRules, WalkableBackgrounds) {
  std::string map;
  for (uint32_t v = 0; v < 70; ++v) map += IsWalkableBackground(v) ? '.' : '#';
  EXPECT_EQ(map, ".#...........###...#.........#.......##..................#######......");
  EXPECT_EQ(IsWalkableBackground(255), 1);
}

// A person's shape tests need both groups of the one block under the
// point, and the point inside the level: width x 32 is, one more is not.
TEST_F(FieldTest, APersonStaysInsideTheLevelAndInBuiltBlocks) {
  BuildBlock(10, 3);
  Npc* person = Person(100, 100);
  EXPECT_EQ(IsBlockedAt(960, 300, person, level_, 1), 0);
  EXPECT_EQ(IsBlockedAt(961, 300, person, level_, 1), 1);
  delete blocks_.animated[3][10];
  blocks_.animated[3][10] = nullptr;
  EXPECT_EQ(IsBlockedAt(960, 300, person, level_, 1), 1) << "only the upper group";
  EXPECT_EQ(IsBlockedAt(960, 300, hero_, level_, 0), 0) << "the hero needs the left block";
}

}  // namespace
