#include "game/flag.h"

#include "game/record_file.h"

void Flag::Save(RecordFile* file) const {
  file->WriteU32("UID", Uid());
  file->WriteU32("nValue", nValue);
  file->WriteU32("nHiValue", nHiValue);
}

void Flag::Load(RecordFile* file) {
  file->ReadU32("nValue", &nValue);
  file->ReadU32("nHiValue", &nHiValue);
}

void SkipSavedFlag(RecordFile* file) {
  uint32_t dropped = 0;
  file->ReadU32("nValue", &dropped);
  file->ReadU32("nHiValue", &dropped);
}
