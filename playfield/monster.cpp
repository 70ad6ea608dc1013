#include "playfield/monster.h"

#include "game/monster_record.h"
#include "playfield/npc.h"

Monster::Monster(World* world, MonsterRecord* record)
    : Creature(world, record->walkPremade, record->walkBody, record->walkHead, record->walkHair, 1),
      record(record) {
  walkMode = record->moveKind;
  DrawDir = StartFacing(walkMode);
}
