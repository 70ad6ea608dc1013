/*
 * Fills a Story from the requested sizes alone: fields come from the record's index, by modulo, or
 * from seeded words, with no clock or outside random source. References between records are UIDs
 * computed with GeneratedUid, not looked up, so the helpers need no finished lists and
 * GenerateStory may fill them in any order. For the same reason, nothing here confirms that a
 * referenced record was generated.
 */
#include "tools/story/story_generator.h"

#include <string>

namespace story {

namespace {

// The value becomes the upper part of the UID: GeneratedUid(kFlag, 2) is 0x60003. An index of
// 65535 or more would run into the next kind's range.
enum Kind { kLevel = 1, kNpc, kMonster, kItem, kGroup, kFlag, kTrigger, kQuest };

// Words from a fixed seed, as long as asked.
std::string Words(size_t n, uint32_t seed) {
  static const char* const kWords[] = {"the ",   "old ",  "road ",  "north ", "river ", "smith ",
                                       "wolf ",  "gold ", "tower ", "quiet ", "night ", "key "};
  std::string out;
  while (out.size() < n) {
    // Unsigned arithmetic wraps by definition, so a seed gives the same words on every platform.
    seed = seed * 1664525u + 1013904223u;
    // Uses the upper bits because the low bits of such a generator repeat after short cycles.
    out += kWords[(seed >> 16) % 12];
  }
  // Cuts to exactly n, possibly inside a word: "the old " at 5 becomes "the o".
  out.resize(n);
  return out;
}

NpcTopic Topic(const StorySize& size, int npc, int t) {
  const uint32_t seed = uint32_t(npc * 31 + t);
  NpcTopic topic;
  topic.key = "[main]" + Words(12, seed) + "#" + std::to_string(t + 1);
  topic.answer = Words(size_t(size.answerChars), seed + 1);
  topic.reply = Words(20, seed + 2);
  topic.followUp = t % 2 == 0 ? "[talk]" : "";
  // The inner choice avoids a modulo by zero when there are no flags. With 4 flags, npc 5 gets
  // index 1, UID 0x60002.
  topic.condition.conditions = {{3, 0, GeneratedUid(kFlag, npc % (size.flags > 0 ? size.flags : 1)), 0}};
  // The order keys are unsorted and 2 occurs twice; WriteActionList keeps this vector order.
  topic.actions = {{2, ActionOf(513, 0, 0, 0, Words(40, seed + 3))},
                   {1, ActionOf(516, GeneratedUid(kFlag, 0), 1)},
                   {2, ActionOf(1537, 0, 0, 0, "sfx\\talk.wav")}};
  topic.doneFlag = GeneratedUid(kFlag, t);
  return topic;
}

Npc Person(const StorySize& size, int i) {
  Npc npc;
  npc.uid = GeneratedUid(kNpc, i);
  npc.name = "Person " + std::to_string(i + 1);
  // The different divisors vary the looks; the combination of these four bytes repeats after 60
  // people.
  npc.moveKind = uint8_t(i % 10);
  npc.walkPremade = uint8_t(i % 4);
  npc.walkBody = uint8_t(i % 5);
  npc.faceHead = uint8_t(i % 3);
  for (int t = 0; t < size.topicsPerNpc; ++t) npc.topics.push_back(Topic(size, i, t));
  return npc;
}

Monster Beast(const StorySize& size, int i) {
  Monster m;
  m.uid = GeneratedUid(kMonster, i);
  m.name = "Beast " + std::to_string(i + 1);
  m.dex = 10 + i % 50;
  m.str = 5 + i % 40;
  m.health = 20 + i % 200;
  m.level = 1 + i % 30;
  m.attackKind = i % 3;
  m.sprite = "combat/monsters/beast" + std::to_string(i % 8) + ".spr";
  // Without items there is no drop to name, and the modulo would divide by zero.
  if (size.items > 0) m.items = {GeneratedUid(kItem, i % size.items)};
  m.itemTexts = {std::string("a find")};
  m.actions = {{0, ActionOf(513, 0, 0, 0, Words(30, uint32_t(i)))}, {1, ActionOf(528)}};
  return m;
}

std::vector<ItemGroup> Groups(const StorySize& size) {
  // All six groups exist even when no items are asked for.
  std::vector<ItemGroup> groups(6);
  for (int c = 0; c < 6; ++c) {
    groups[size_t(c)].category = c + 1;
    groups[size_t(c)].uid = GeneratedUid(kGroup, c);
    groups[size_t(c)].name = "Group " + std::to_string(c + 1);
  }
  for (int i = 0; i < size.items; ++i) {
    Item item;
    item.uid = GeneratedUid(kItem, i);
    item.kind = i % 6 + 1;
    item.tier = 1 + i % 12;
    item.uses = uint16_t(1 + i % 20);
    item.name = "Item " + std::to_string(i + 1);
    item.description = Words(40, uint32_t(i) + 7);
    item.verb = "use";
    // Matches the kind set above: for i = 6 the kind is 1 and the group is groups[0], whose
    // category is 1.
    groups[size_t(i % 6)].items.push_back(item);
  }
  return groups;
}

MapRegion Region(const StorySize& size) {
  MapRegion region;
  region.name = "Region";
  // This UID and the map's lie above the ranges of kinds 1 to 8.
  region.uid = 0xF0001;
  Map map;
  map.uid = 0xF0002;
  map.name = "Map";
  for (int l = 0; l < size.levels; ++l) {
    MapLevel level;
    level.uid = GeneratedUid(kLevel, l);
    level.name = "Level " + std::to_string(l + 1);
    level.width = level.height = 20;
    level.music = "music\\level.xm";
    map.levels.push_back(level);
  }
  region.maps = {map};
  return region;
}

Trigger LevelTrigger(int level, int t) {
  Trigger trigger;
  // Levels stay apart while each has at most 1000 triggers: level 1, t 2 gives index 1002 and UID
  // 0x703EB.
  trigger.uid = GeneratedUid(kTrigger, level * 1000 + t);
  trigger.level = GeneratedUid(kLevel, level);
  trigger.repeatable = uint8_t(t % 2);
  // Packs t into the low half and the level into the high half: t 1 on level 2 gives 0x20001.
  trigger.condition.conditions = {{6, 0, trigger.level, uint32_t(t) | uint32_t(level) << 16}};
  trigger.actions = {{0, ActionOf(513, 0, 0, 0, Words(50, uint32_t(t)))}, {1, ActionOf(1026, trigger.level, 1, 1)}};
  return trigger;
}

}  // namespace

Story GenerateStory(const StorySize& size) {
  Story story;
  for (int i = 0; i < size.npcs; ++i) story.npcs.push_back(Person(size, i));
  RecipeCategory recipes;
  recipes.name = "Smithing";
  recipes.id = 1;
  recipes.items = {{"Blade", "iron", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}};
  story.recipes = {recipes};
  story.itemGroups = Groups(size);
  story.regions = {Region(size)};
  // Follows Flag's member order, name before UID; the quests below start with the UID.
  for (int i = 0; i < size.flags; ++i) story.flags.push_back({"flag " + std::to_string(i), GeneratedUid(kFlag, i), 0, 0});
  for (int l = 0; l < size.levels; ++l) {
    for (int t = 0; t < size.triggersPerLevel; ++t) story.triggers.push_back(LevelTrigger(l, t));
  }
  story.startLevel = GeneratedUid(kLevel, 0);
  for (int i = 0; i < size.monsters; ++i) story.monsters.push_back(Beast(size, i));
  for (int i = 0; i < size.quests; ++i) {
    story.quests.push_back({GeneratedUid(kQuest, i), "Quest " + std::to_string(i + 1), Words(60, uint32_t(i)), Words(40, uint32_t(i) + 1)});
  }
  return story;
}

}  // namespace story
