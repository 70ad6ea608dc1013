// Npc: a person alive on a level, made from its NpcRecord (not owned).
// The World's live list owns it; its level lists it too. People never
// chase the hero; they keep Creature's operations.
#pragma once

#include "playfield/creature.h"

class NpcRecord;

class Npc final : public Creature {
 public:
  // The record's look and walk mode. Modes 6 to 9 stand facing up, down,
  // left and right; people who stand (modes 0 and 6 to 9) show a reduced
  // strip, the others a full one.
  Npc(World* world, NpcRecord* record);

  NpcRecord* record;
};

// The facing a figure of that walk mode starts with.
int32_t StartFacing(int32_t walkMode);
