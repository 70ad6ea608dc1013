/*
 * Reads a quest and enters it in the world that owns the file, or replaces its texts with copies
 * of another quest's.
 */
#include "game/quest.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "game/record_file.h"
#include "game/world.h"

Quest::~Quest() {
  MemFree(name);
  MemFree(text1);
  MemFree(text2);
}

int Quest::Read(RecordFile* file) {
  uint32_t uid = 0;
  file->ReadHeader(RecordKind::kQuest);
  file->ReadU32("UID", &uid);
  file->ReadString("Name", &name);
  file->ReadString("Text1", &text1);
  file->ReadString("Text2", &text2);
  // Tested before registering, so the world never holds a pointer to a quest that was only partly
  // read.
  if (file->Failed()) return 0;
  RegisterIn(file->Owner(), this, uid);
  return 1;
}

void Quest::CopyTexts(const Quest& source) {
  char** const mine[] = {&name, &text1, &text2};
  const char* const theirs[] = {source.name, source.text1, source.text2};
  for (int i = 0; i < 3; ++i) {
    MemFree(*mine[i]);
    *mine[i] = DupString(theirs[i] != nullptr ? theirs[i] : "");
  }
}
