/*
 * Builds the list of topics a person offers for a context. A topic that passes Offered has its key
 * split into parts and is held against the context keys by Match, which adds a line, merges the
 * topic into an existing line or drops it. Once the topics are in, PickAtRandom moves one topic of
 * a shared line to slot 0 and SortByName orders the lines. The slots of a line fill from the front
 * without gaps, and TopicCount relies on that to find their end.
 */
#include "screens/topic_menu.h"

#include <cstring>

#include "engine/random.h"
#include "engine/string_util.h"
#include "game/flag.h"
#include "game/npc_record.h"
#include "game/world.h"

namespace {

// Copies [begin, end) cut to 63 characters.
void CopyPart(const char* begin, const char* end, char (&out)[kTopicPartSize]) {
  size_t n = size_t(end - begin);
  if (n > kTopicPartSize - 1) n = kTopicPartSize - 1;
  memcpy(out, begin, n);
  out[n] = 0;
}

// The name part: a trailing '*' goes, then '#' cuts off the priority.
void SplitName(char (&name)[kTopicPartSize], uint32_t* priority) {
  // The '*' has to go first, since it is looked for at the very end alone: "Rumour#3*" becomes
  // "Rumour#3", then priority 3 and the name "Rumour".
  size_t n = strlen(name);
  if (n > 0 && name[n - 1] == '*') name[n - 1] = 0;
  char* mark = strchr(name, '#');
  *priority = mark != nullptr ? ParseTopicPriority(mark + 1) : 0;
  if (mark != nullptr) *mark = 0;
}

bool Offered(const NpcTopic* topic, World* world) {
  if (topic->doneFlag != 0) {
    const Flag* done = world->GetFlag(topic->doneFlag);
    if (done != nullptr && done->nValue == 1) return false;
  }
  return topic->condition.Evaluate(world) != 0;
}

TopicMenuEntry* NewLine(TopicList* menu, NpcTopic* topic, const TopicKey& key, bool grouped) {
  TopicMenuEntry* line = new TopicMenuEntry;
  line->topics[0] = topic;
  if (grouped) {
    memcpy(line->group, key.group, kTopicPartSize);
    memcpy(line->subKey, key.subKey, kTopicPartSize);
  }
  memcpy(line->name, key.name, kTopicPartSize);
  line->priority = key.priority;
  menu->Add(line);
  return line;
}

TopicMenuEntry* FindLine(TopicList* menu, const char* text, bool bySubKey) {
  for (int i = 0; i < menu->Count(); ++i) {
    TopicMenuEntry* line = menu->At(i);
    if (EqualNoCase(bySubKey ? line->subKey : line->group, text)) return line;
  }
  return nullptr;
}

// A prioritised topic without sub key: one line per group, the lowest
// priority (unsigned) wins.
void MergeByPriority(TopicList* menu, NpcTopic* topic, const TopicKey& key) {
  // On equal priorities the earlier topic stays: with 5, 2 and 2 the second topic replaces the
  // first and the third changes nothing.
  TopicMenuEntry* line = FindLine(menu, key.group, false);
  if (line == nullptr) {
    NewLine(menu, topic, key, true);
  } else if (key.priority < line->priority) {
    line->topics[0] = topic;
    memcpy(line->name, key.name, kTopicPartSize);
    line->priority = key.priority;
  }
}

// Topics with the same sub key share one line and become candidates for the random pick. The line
// keeps the name and priority of its first topic, whichever topic is picked later.
void MergeBySubKey(TopicList* menu, NpcTopic* topic, const TopicKey& key) {
  TopicMenuEntry* line = FindLine(menu, key.subKey, true);
  if (line == nullptr) {
    NewLine(menu, topic, key, true);
    return;
  }
  const int used = line->TopicCount();
  if (used < kTopicSlots) line->topics[used] = topic;
}

void AddToGroupLines(TopicList* menu, NpcTopic* topic, const TopicKey& key) {
  if (key.subKey[0] != 0) {
    MergeBySubKey(menu, topic, key);
  } else if (key.priority != 0) {
    MergeByPriority(menu, topic, key);
  } else {
    NewLine(menu, topic, key, true);
  }
}

// A bracketed context key is compared with its brackets included, so the topic's group must carry
// them too, as in "[news]:Fire". A line made for a plain key leaves group and sub key empty, so
// FindLine does not return it for a later merge.
void Match(TopicList* menu, NpcTopic* topic, const TopicKey& key, const char* contextKey) {
  if (contextKey[0] == '[') {
    if (key.group[0] != 0 && EqualNoCase(key.group, contextKey)) AddToGroupLines(menu, topic, key);
  } else if (EqualNoCase(key.name, contextKey)) {
    NewLine(menu, topic, key, false);
  }
}

// The pick is swapped with slot 0, not copied over it, so the line neither loses nor doubles a
// topic. This has to run before SortByName, because the draws follow the order in which the lines
// were made.
void PickAtRandom(TopicList* menu) {
  for (int i = 0; i < menu->Count(); ++i) {
    TopicMenuEntry* line = menu->At(i);
    const int n = line->TopicCount();
    if (n < 2) continue;
    const int pick = Rand() % n;
    NpcTopic* chosen = line->topics[pick];
    line->topics[pick] = line->topics[0];
    line->topics[0] = chosen;
  }
}

// Insertion sort: stable, and menus are short.
void SortByName(TopicList* menu) {
  TopicMenuEntry** lines = menu->Data();
  for (int i = 1; i < menu->Count(); ++i) {
    TopicMenuEntry* line = lines[i];
    int j = i;
    // Equal names stop the shift; with >= here they would swap places and the sort would no longer
    // be stable.
    for (; j > 0 && CompareTopicEntries(lines[j - 1], line) > 0; --j) lines[j] = lines[j - 1];
    lines[j] = line;
  }
}

}  // namespace

uint32_t ParseTopicPriority(const char* text) {
  while (*text == ' ') ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  // The value is at most UINT32_MAX before a step, so ten times it plus a digit fits in 64 bits
  // and the check catches the overflow in time. "-1" gives 4294967295, the weakest priority.
  uint64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + uint64_t(*text - '0');
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  return negative ? 0u - uint32_t(value) : uint32_t(value);
}

void SplitTopicKey(const char* key, TopicKey* out) {
  *out = TopicKey{};
  if (key == nullptr) return;
  const char* first = strchr(key, ':');
  const char* second = first != nullptr ? strchr(first + 1, ':') : nullptr;
  if (first == nullptr) {
    CopyPart(key, key + strlen(key), out->name);
  } else if (second == nullptr) {
    CopyPart(key, first, out->group);
    CopyPart(first + 1, first + 1 + strlen(first + 1), out->name);
  } else {
    // "[a]:b:c:d" gives the group "[a]", the sub key "b" and the name "c:d".
    CopyPart(key, first, out->group);
    CopyPart(first + 1, second, out->subKey);
    CopyPart(second + 1, second + 1 + strlen(second + 1), out->name);
  }
  SplitName(out->name, &out->priority);
}

void SplitTopicContext(const char* context, TopicContext* out) {
  out->count = 0;
  if (context == nullptr) return;
  const char* cursor = context;
  while (out->count < kContextKeys) {
    const char* end = strchr(cursor, ',');
    if (end == nullptr) end = cursor + strlen(cursor);
    // "a,b,c,d e" gives "d" as the fourth key. The end then rests on the blank instead of a comma,
    // which also stops the loop.
    if (out->count == kContextKeys - 1) {
      const char* blank = static_cast<const char*>(memchr(cursor, ' ', size_t(end - cursor)));
      if (blank != nullptr) end = blank;
    }
    CopyPart(cursor, end, out->keys[out->count++]);
    if (*end != ',') break;
    cursor = end + 1;
  }
}

int TopicMenuEntry::TopicCount() const {
  int n = 0;
  while (n < kTopicSlots && topics[n] != nullptr) ++n;
  return n;
}

int CompareTopicEntries(const TopicMenuEntry* a, const TopicMenuEntry* b) { return strcmp(a->name, b->name); }

TopicList* BuildTopicMenu(NpcRecord* person, World* world, const char* context) {
  TopicList* menu = new TopicList;
  TopicContext keys;
  SplitTopicContext(context, &keys);
  if (person == nullptr || keys.count == 0) return menu;
  for (int t = 0; t < person->topics.Count(); ++t) {
    NpcTopic* topic = person->topics.At(t);
    if (!Offered(topic, world)) continue;
    TopicKey key;
    SplitTopicKey(topic->key, &key);
    // With nameless topics skipped, an empty context key, such as the middle one of "a,,b",
    // matches nothing.
    if (key.name[0] == 0) continue;
    for (int k = 0; k < keys.count; ++k) Match(menu, topic, key, keys.keys[k]);
  }
  PickAtRandom(menu);
  SortByName(menu);
  return menu;
}
