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

struct ActionSpec {
  uint16_t code;
  uint32_t a = 0, b = 0, c = 0;
  const char* text = nullptr;
};

struct TopicSpec {
  const char* key;
  uint32_t doneFlag = 0;
  uint32_t conditionFlag = 0;  // the topic needs this flag set
  const char* reply = nullptr;
  const char* answer = nullptr;
  const char* followUp = nullptr;
  std::vector<ActionSpec> actions = {};
};

struct PersonDeleter {
  void operator()(NpcRecord* p) const { delete p; }
};
using PersonPtr = std::unique_ptr<NpcRecord, PersonDeleter>;

inline Action* MakeAction(const ActionSpec& spec) {
  Action* action = new Action;
  action->code = spec.code;
  action->a = spec.a, action->b = spec.b, action->c = spec.c;
  if (spec.text != nullptr) action->AdoptText(DupString(spec.text));
  return action;
}

inline NpcRecord* MakePerson(const char* name, const std::vector<TopicSpec>& topics) {
  NpcRecord* person = new NpcRecord;
  person->name = DupString(name);
  for (const TopicSpec& spec : topics) {
    NpcTopic* topic = new NpcTopic;
    topic->key = DupString(spec.key);
    topic->reply = DupString(spec.reply != nullptr ? spec.reply : spec.key);
    topic->answer = DupString(spec.answer != nullptr ? spec.answer : spec.key);
    topic->followUp = spec.followUp != nullptr ? DupString(spec.followUp) : nullptr;
    topic->doneFlag = spec.doneFlag;
    if (spec.conditionFlag != 0) {
      Condition c;
      c.kind = kConditionFlagSet;
      c.a = spec.conditionFlag;
      topic->condition.Add(c);
    }
    for (size_t i = 0; i < spec.actions.size(); ++i) topic->actions.Insert(MakeAction(spec.actions[i]), uint32_t(i));
    person->topics.Add(topic);
  }
  return person;
}
