// Host-side writers of people: M_NPC with its M_NPCTOPIC talk topics. What
// these write, the module's NpcRecord::Read and NpcTopic::Read read back.
// Look and face bytes are written as given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/story/script_writer.h"

namespace story {

struct NpcTopic {
  std::optional<std::string> key;  // group, subgroup, name with priority and end mark
  std::optional<std::string> answer;
  std::optional<std::string> reply;
  std::optional<std::string> followUp;  // the follow-up context
  std::string note;                     // the text the reader skips
  Expression condition;
  std::vector<KeyedAction> actions;
  uint32_t doneFlag = 0;  // a flag's UID; the topic hides once its value is 1
};

struct Npc {
  uint32_t uid = 0;
  std::optional<std::string> name;
  std::string description;  // the text the reader drops
  uint8_t moveKind = 0;     // walk mode
  uint8_t walkPremade = 0, walkBody = 0, walkHead = 0, walkHair = 0;
  uint8_t faceHair = 0, faceExtra = 0, faceBrows = 0, faceNose = 0, faceMouth = 0;
  uint8_t faceTatoo = 0, faceEyes = 0, faceHead = 0;
  std::vector<NpcTopic> topics;
  uint8_t faceClothes = 0;
};

// Why the writer refuses the record ("" when it does not); see CheckAction.
std::string CheckNpcTopic(const NpcTopic& topic);
std::string CheckNpc(const Npc& npc);

// False, writing nothing, when the check refuses the record.
bool WriteNpcTopic(Writer& w, const NpcTopic& topic);
bool WriteNpc(Writer& w, const Npc& npc);

}  // namespace story
