// Flag: a variable of the story script. nValue is what conditions test;
// nHiValue is a second word (travel by flag keeps the target cell there).
// Flags live from start-up to shutdown in the World's flag list,
// registered under their UID once read whole. Their save-game form is the
// UID, then both words as u32.
#pragma once

#include <cstdint>

#include "game/record.h"

class RecordFile;

class Flag final : public Record {
 public:
  Flag() : Record(RecordKind::kFlag) {}

  // MS_FLAG of the story: header, a dropped name, UID, nValue, nHiValue;
  // registers in the file's owner world. 0 when the file could not back
  // every field (nothing registered).
  int Read(RecordFile* file);
  // "UID", "nValue", "nHiValue".
  void Save(RecordFile* file) const;
  // nValue and nHiValue; the caller has read the UID.
  void Load(RecordFile* file);

  uint32_t nValue = 0;
  uint32_t nHiValue = 0;
};

// Reads over a saved flag whose UID the story does not have.
void SkipSavedFlag(RecordFile* file);
