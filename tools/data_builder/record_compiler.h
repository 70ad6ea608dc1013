// The records of Story/*.story, one block each; items follow their group
// and topics their person. Every field is checked against the range the
// game keeps it in (a value its validation would replace is refused, so
// what the game holds is what the source says), and every file a record
// names must be in the archive.
//
//   [flag "cave_return"]     uid, value, hi (any value: a number, level:X, @mark)
//   [quest "The old key"]    uid, title, about
//   [group "Blades"]         uid, category (1..6), noprice
//   [item "Short sword"]     uid, icon, tier, power, subtype, uses, knowledge,
//                            keep, verb, about, action (kinds 1-3), price (kind 6),
//                            value7, value8, value13, value14, flag16, noprice
//   [npc "Mira"]             uid, move, look (premade, body, head, hair),
//                            face (head, tatoo, eyes, eyebrow, mouth, nose,
//                            clothes, hair, extra), about
//   [topic "[main]Hello#1"]  answer, reply, followup, note, done; if, do
//   [monster "Wolf"]         uid, move, look, walk (9 values), dex, str, knw,
//                            def, res, health, level, attack, further, sprite,
//                            items, texts, action, music, distance, reward; do
//   [trigger "lever"]        uid, level, repeatable, value, note; if, do
#pragma once

#include <vector>

#include "tools/data_builder/script_compiler.h"
#include "tools/data_builder/source_lines.h"
#include "tools/data_builder/story_context.h"
#include "tools/story/story_writer.h"

namespace databuild {

struct RecordCompiler {
  const StoryContext& context;
  const ScriptCompiler& scripts;

  story::Flag Flag(const SourceBlock& block) const;
  story::Quest Quest(const SourceBlock& block) const;
  story::ItemGroup Group(const SourceBlock& group, const std::vector<const SourceBlock*>& items) const;
  story::Npc Npc(const SourceBlock& npc, const std::vector<const SourceBlock*>& topics) const;
  story::Monster Monster(const SourceBlock& block) const;
  story::Trigger Trigger(const SourceBlock& block) const;

 private:
  story::Item Item(const SourceBlock& block, int32_t category) const;
  story::NpcTopic Topic(const SourceBlock& block) const;
};

// The person's topics must hold a "[main]" one, and every key of a
// follow-up context must match one of the person's topics (a "[group]"
// key their group, any other key a name), as the talk menu matches them.
void CheckTopicContexts(const story::Npc& npc, const SourceBlock& block, const std::vector<const SourceBlock*>& topics);

}  // namespace databuild
