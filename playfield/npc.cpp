/*
 * Derives a figure's first facing and its strip size from its walk mode; Monster starts with
 * StartFacing too.
 */
#include "playfield/npc.h"

#include "game/npc_record.h"

int32_t StartFacing(int32_t walkMode) {
  constexpr int32_t kStandFacing[] = {kFacingUp, kFacingDown, kFacingLeft, kFacingRight};  // modes 6..9
  const bool stands = walkMode >= kWalkFaceUp && walkMode <= kWalkFaceRight;
  // Walk mode 8 gives index 2, facing left; modes outside 6 to 9 face down.
  return stands ? kStandFacing[walkMode - kWalkFaceUp] : kFacingDown;
}

namespace {
bool StandsStill(int32_t walkMode) {
  return walkMode == kWalkLook || (walkMode >= kWalkFaceUp && walkMode <= kWalkFaceRight);
}
}  // namespace

Npc::Npc(World* world, NpcRecord* record)
    : Creature(world, record->walkPremade, record->walkBody, record->walkHead, record->walkHair, 1),
      record(record) {
  walkMode = record->moveKind;
  DrawDir = StartFacing(walkMode);
  fullStrip = StandsStill(walkMode) ? 0 : 1;
}
