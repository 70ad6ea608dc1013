#include "playfield/npc.h"

#include "game/npc_record.h"

int32_t StartFacing(int32_t walkMode) {
  constexpr int32_t kStandFacing[] = {10, 30, 0, 20};  // modes 6 up, 7 down, 8 left, 9 right
  return walkMode >= 6 && walkMode <= 9 ? kStandFacing[walkMode - 6] : kFacingDown;
}

Npc::Npc(World* world, NpcRecord* record)
    : Creature(world, record->walkPremade, record->walkBody, record->walkHead, record->walkHair, 1),
      record(record) {
  walkMode = record->moveKind;
  DrawDir = StartFacing(walkMode);
}
