/*
 * Builds an Npc and a Monster from records with the same movement byte and checks the facing,
 * which they share, and the strip and aggression, which differ.
 */
#include "playfield/npc.h"

#include <gtest/gtest.h>

#include "playfield/monster.h"
#include "tests/playfield/field_fixture.h"

namespace {

using PeopleTest = FieldTest;

TEST_F(PeopleTest, FacingAndStripByMovementByte) {
  struct Case {
    uint8_t move;
    int32_t facing, npcStrip;
  };
  // The strip column applies to the Npc alone; a Monster has a full strip for every byte listed.
  const Case cases[] = {{0, 30, 0}, {1, 30, 1}, {4, 30, 1}, {6, 10, 0},
                        {7, 30, 0}, {8, 0, 0},  {9, 20, 0}, {12, 30, 1}};
  // Eight cases use 0x500 to 0x507 and 0x600 to 0x607, so no UID repeats.
  uint32_t uid = 0x500;
  for (const Case& c : cases) {
    Npc npc(world_, NpcRecordWith(uid, c.move));
    Monster monster(world_, MonsterRecordWith(uid + 0x100, c.move));
    ++uid;
    EXPECT_EQ(npc.walkMode, c.move);
    EXPECT_EQ(npc.DrawDir, c.facing) << int(c.move);
    EXPECT_EQ(npc.fullStrip, c.npcStrip) << int(c.move);
    EXPECT_EQ(npc.aggressive, 0);
    EXPECT_EQ(npc.isPerson, 1);
    EXPECT_EQ(monster.walkMode, c.move);
    EXPECT_EQ(monster.DrawDir, c.facing) << int(c.move);
    EXPECT_EQ(monster.fullStrip, 1);
    EXPECT_EQ(monster.aggressive, 1);
  }
}

}  // namespace
