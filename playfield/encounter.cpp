/*
 * Fills an encounter from a record file in stored order, discarding one string.
 */
#include "playfield/encounter.h"

#include "game/record_file.h"

void Encounter::Read(RecordFile* file) {
  file->ReadHeader(RecordKind::kEncounter);
  file->ReadU32("MonsterUID", &monster);
  file->ReadByte("LevelMatched", &levelMatched);
  file->SkipString();
  condition.Read(file);
}
