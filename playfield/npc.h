// Npc: a person alive on a level, made from its NpcRecord (not owned).
// The World's live list owns it; its level lists it too.
#pragma once

#include "playfield/creature.h"

class NpcRecord;

class Npc final : public Creature {
 public:
  // The record's look and walk mode; modes 6 to 9 stand facing up, down,
  // left and right.
  Npc(World* world, NpcRecord* record);

  NpcRecord* record;
};

// The facing a figure of that walk mode starts with.
int32_t StartFacing(int32_t walkMode);
