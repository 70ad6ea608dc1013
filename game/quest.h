// Quest: an entry of the hero's quest log (M_QUEST): a name and the two
// texts the quest pages show. Owned by the World's quest list from loading
// until shutdown, registered under its UID once read whole; the texts are
// its own.
#pragma once

#include "game/record.h"

class RecordFile;

class Quest final : public Record {
 public:
  Quest() : Record(RecordKind::kQuest) {}
  ~Quest();

  // M_QUEST: header, UID, name, the two texts; registers in the file's
  // owner world. 0 when the file could not back every field (nothing
  // registered).
  int Read(RecordFile* file);
  // Copies of source's three texts (a null text becomes ""), in place of
  // this record's own; the copy is not registered anywhere.
  void CopyTexts(const Quest& source);

  char* name = nullptr;
  char* text1 = nullptr;
  char* text2 = nullptr;
};
