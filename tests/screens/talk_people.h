// People made in code for the dialogue tests: topics by key (the reply
// repeats the key unless given), an optional done flag, a flag-set
// condition, answer, follow-up context and actions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/string_util.h"
#include "game/action.h"
#include "game/npc_record.h"
#include "tests/game/world_fixture.h"

struct ActionLine {
  uint16_t code;
  uint32_t a = 0, b = 0, c = 0;
  const char* text = nullptr;
};

struct TopicLine {
  const char* key;
  uint32_t doneFlag = 0;
  uint32_t conditionFlag = 0;  // the topic needs this flag set
  const char* reply = nullptr;
  const char* answer = nullptr;
  const char* followUp = nullptr;
  std::vector<ActionLine> actions = {};
};

struct PersonDeleter {
  void operator()(NpcRecord* p) const { delete p; }
};
using PersonPtr = std::unique_ptr<NpcRecord, PersonDeleter>;

inline Action* MakeAction(const ActionLine& line) {
  Action* action = new Action;
  action->code = line.code;
  action->a = line.a, action->b = line.b, action->c = line.c;
  if (line.text != nullptr) action->AdoptText(DupString(line.text));
  return action;
}

inline NpcRecord* MakePerson(const char* name, const std::vector<TopicLine>& topics) {
  NpcRecord* person = new NpcRecord;
  person->name = DupString(name);
  for (const TopicLine& line : topics) {
    NpcTopic* topic = new NpcTopic;
    topic->key = DupString(line.key);
    topic->reply = DupString(line.reply != nullptr ? line.reply : line.key);
    topic->answer = DupString(line.answer != nullptr ? line.answer : line.key);
    topic->followUp = line.followUp != nullptr ? DupString(line.followUp) : nullptr;
    topic->doneFlag = line.doneFlag;
    if (line.conditionFlag != 0) {
      Condition c;
      c.kind = kConditionFlagSet;
      c.a = line.conditionFlag;
      topic->condition.Add(c);
    }
    for (size_t i = 0; i < line.actions.size(); ++i) topic->actions.Insert(MakeAction(line.actions[i]), uint32_t(i));
    person->topics.Add(topic);
  }
  return person;
}
