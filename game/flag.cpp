/*
 * Reads and writes a flag's two words, with Load serving both the story record and the saved game.
 */
#include "game/flag.h"

#include "game/record_file.h"
#include "game/world.h"

int Flag::Read(RecordFile* file) {
  uint32_t uid = 0;
  file->ReadHeader(RecordKind::kFlag);
  file->DropString("Name");
  file->ReadU32("UID", &uid);
  Load(file);
  if (file->Failed()) return 0;
  RegisterIn(file->Owner(), this, uid);
  return 1;
}

void Flag::Save(RecordFile* file) const {
  file->WriteU32("UID", Uid());
  file->WriteU32("nValue", nValue);
  file->WriteU32("nHiValue", nHiValue);
}

void Flag::Load(RecordFile* file) {
  file->ReadU32("nValue", &nValue);
  file->ReadU32("nHiValue", &nHiValue);
}

// Consumes the same two fields as Load, so that the reader stands at whatever follows the flag.
void SkipSavedFlag(RecordFile* file) {
  uint32_t dropped = 0;
  file->ReadU32("nValue", &dropped);
  file->ReadU32("nHiValue", &dropped);
}
