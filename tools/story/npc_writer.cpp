/*
 * Turns a person and their talk topics into record bytes, one field after another in a fixed
 * order. Each public writer runs its check first and touches the Writer only when that comes back
 * empty, so a refused record leaves no partial bytes. The check of a person covers their topics
 * too, so WriteNpc calls WriteTopicFields directly.
 */
#include "tools/story/npc_writer.h"

#include "tools/story/record_check.h"

namespace story {

namespace {

// Drops the results of WriteExpression and WriteActionList, so the topic must have passed
// CheckNpcTopic before it gets here.
void WriteTopicFields(Writer& w, const NpcTopic& topic) {
  w.Header(RecordKind::kNpcTopic);
  for (const std::optional<std::string>* text : {&topic.key, &topic.answer, &topic.reply, &topic.followUp}) {
    w.Text(TextOf(*text));
  }
  w.Text(topic.note.c_str());
  WriteExpression(w, topic.condition);
  WriteActionList(w, topic.actions);
  w.U32(topic.doneFlag);
}
}  // namespace

std::string CheckNpcTopic(const NpcTopic& topic) {
  Check check;
  check.Text("key", topic.key);
  check.Text("answer", topic.answer);
  check.Text("reply", topic.reply);
  check.Text("follow-up", topic.followUp);
  check.Text("note", topic.note);
  check.Part("condition", CheckExpression(topic.condition));
  check.Part("actions", CheckActionList(topic.actions));
  return check.Problem();
}

std::string CheckNpc(const Npc& npc) {
  Check check;
  check.Text("name", npc.name);
  check.Text("description", npc.description);
  check.Count("topics", npc.topics.size());
  // Stops after the first bad topic. Numbers start at 1, so a problem in topics[0] reads "topic 1:
  // ...".
  for (size_t i = 0; i < npc.topics.size() && check.Ok(); ++i) {
    check.Part("topic " + std::to_string(i + 1), CheckNpcTopic(npc.topics[i]));
  }
  return check.Problem();
}

bool WriteNpcTopic(Writer& w, const NpcTopic& topic) {
  if (!CheckNpcTopic(topic).empty()) return false;
  WriteTopicFields(w, topic);
  return true;
}

bool WriteNpc(Writer& w, const Npc& npc) {
  if (!CheckNpc(npc).empty()) return false;
  w.Header(RecordKind::kNpc);
  w.U32(npc.uid);
  w.Text(TextOf(npc.name));
  w.Text(npc.description.c_str());
  for (uint8_t v : {npc.moveKind, npc.walkPremade, npc.walkBody, npc.walkHead, npc.walkHair, npc.faceHair,
                    npc.faceExtra, npc.faceBrows, npc.faceNose, npc.faceMouth, npc.faceTatoo, npc.faceEyes,
                    npc.faceHead}) {
    w.U8(v);
  }
  // The cast cannot truncate: CheckNpc refuses more than 65535 topics.
  w.U16(uint16_t(npc.topics.size()));
  for (const NpcTopic& topic : npc.topics) WriteTopicFields(w, topic);
  // Follows the topic list instead of joining the other look bytes above; the position is part of
  // the layout.
  w.U8(npc.faceClothes);
  return true;
}

}  // namespace story
