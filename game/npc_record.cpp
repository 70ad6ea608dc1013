/*
 * Fills a person and its talk topics from a RecordFile, field by field. The format carries no
 * names or offsets to find a field by, so the reads must stay in file order. A failed file stays
 * failed and gives zeros and nulls from then on, so each Read tests Failed once, at its end.
 */
#include "game/npc_record.h"

#include "engine/heap.h"
#include "game/record_file.h"
#include "game/record_reading.h"

namespace {

// RecordFile ignores the key when reading, so the order of the table's rows alone decides which
// byte lands in which field.
struct LookByte {
  const char* key;
  uint8_t NpcRecord::*field;
};

// Fields 4 to 16 of M_NPC, in file order.
constexpr LookByte kLook[] = {
    {"MoveKind", &NpcRecord::moveKind},   {"WalkPremade", &NpcRecord::walkPremade},
    {"WalkBody", &NpcRecord::walkBody},   {"WalkHead", &NpcRecord::walkHead},
    {"WalkHair", &NpcRecord::walkHair},   {"FaceHair", &NpcRecord::faceHair},
    {"FaceExtra", &NpcRecord::faceExtra}, {"FaceBrows", &NpcRecord::faceBrows},
    {"FaceNose", &NpcRecord::faceNose},   {"FaceMouth", &NpcRecord::faceMouth},
    {"FaceTatoo", &NpcRecord::faceTatoo}, {"FaceEyes", &NpcRecord::faceEyes},
    {"FaceHead", &NpcRecord::faceHead},
};

}  // namespace

NpcTopic::~NpcTopic() {
  MemFree(key);
  MemFree(answer);
  MemFree(reply);
  MemFree(followUp);
}

int NpcTopic::Read(RecordFile* file, uint32_t textPayload) {
  file->ReadHeader(RecordKind::kNpcTopic);
  file->ReadString("Key", &key);
  file->ReadString("Answer", &answer);
  file->ReadString("Reply", &reply);
  file->ReadString("FollowUp", &followUp);
  // The unused text is still claimed and passed over, or the condition would start reading in the
  // middle of it.
  file->SkipString();
  condition.Read(file);
  ReadActionList(file, &actions, textPayload);
  file->ReadU32("DoneFlag", &doneFlag);
  return file->Failed() ? 0 : 1;
}

NpcRecord::~NpcRecord() { MemFree(name); }

int NpcRecord::Read(RecordFile* file, uint32_t textPayload) {
  uint32_t uid = 0;
  uint16_t count = 0;
  file->ReadHeader(RecordKind::kNpc);
  file->ReadU32("UID", &uid);
  SetUid(uid);
  file->ReadString("Name", &name);
  file->DropString("Desc");
  for (const LookByte& look : kLook) file->ReadByte(look.key, &(this->*look.field));
  file->ReadCount("TopicCnt", &count);
  ReadRecordList(file, count, &topics, textPayload);
  // Stored behind the topics, which is why this look byte has no row in kLook.
  file->ReadByte("FaceClothes", &faceClothes);
  return file->Failed() ? 0 : 1;
}
