// Quest: an entry of the hero's quest log (M_QUEST): a name and the two
// texts the quest pages show. Owned by the World's quest list from loading
// until shutdown, registered under its UID; the texts are its own.
#pragma once

#include "game/record.h"

class Quest final : public Record {
 public:
  Quest() : Record(RecordKind::kQuest) {}
  ~Quest();

  char* name = nullptr;
  char* text1 = nullptr;
  char* text2 = nullptr;
};
