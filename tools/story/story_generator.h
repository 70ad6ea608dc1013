// Generated stories of a chosen size, for benchmarks and fuzz seeds: every
// record kind, with people who talk (topics with conditions and actions of
// each text code), monsters with drops and loot, item groups of every
// category, flags, quests, recipes and per-level triggers, all with UIDs
// unique across kinds and texts that read like a story's. The same size
// always gives the same story.
#pragma once

#include <cstdint>

#include "tools/story/story_writer.h"

namespace story {

struct StorySize {
  int npcs = 4;
  int topicsPerNpc = 2;
  int answerChars = 80;  // the length of each topic's answer text
  int monsters = 3;
  int items = 6;         // spread over the six categories
  int flags = 4;
  int levels = 2;        // in one region and map
  int triggersPerLevel = 2;
  int quests = 2;
};

// UIDs by kind: 0x10000 x kind + index + 1 (kinds: 1 levels, 2 NPCs,
// 3 monsters, 4 items, 5 item groups, 6 flags, 7 triggers, 8 quests; the
// region 0xF0001 and the map 0xF0002).
constexpr uint32_t GeneratedUid(int kind, int index) { return 0x10000u * uint32_t(kind) + uint32_t(index) + 1; }

Story GenerateStory(const StorySize& size);

}  // namespace story
