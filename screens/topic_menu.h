// The topic menu: which of a person's topics a talk offers for a context
// of keys. A topic key is "name", "group:name" or "group:sub:name" (the
// third part keeps any further colons), its name optionally ending in
// '#' and a priority, then an ignored '*'. Bracketed context keys select
// whole groups, merged by priority and sub key; plain keys select a topic
// by its name. The result is a TopicList the caller owns, sorted by name
// (a stable sort, so equal names keep the order they were made in).
//
// Keys and contexts are story data: every part is a bounded copy cut to
// 63 characters, priorities saturate at the u32 range, a topic whose done
// flag is 1 or whose condition fails is left out, a done flag UID naming
// no flag counts as no done flag, a topic without a name is never
// offered, and topics beyond a line's ten slots are dropped.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "engine/ptr_array.h"

class NpcRecord;
class NpcTopic;
class World;

constexpr int kTopicPartSize = 64;  // 63 characters and the NUL
constexpr int kTopicSlots = 10;
constexpr int kContextKeys = 4;

struct TopicKey {
  char group[kTopicPartSize];
  char subKey[kTopicPartSize];
  char name[kTopicPartSize];
  uint32_t priority;
};

// The parts of a key; null reads as "".
void SplitTopicKey(const char* key, TopicKey* out);
// The decimal after the '#': blanks, a sign, then digits; saturates at the
// u32 range (a '-' negates in u32, as strtoul does). 0 without digits.
uint32_t ParseTopicPriority(const char* text);

struct TopicContext {
  int count;
  char keys[kContextKeys][kTopicPartSize];
};

// At most four keys split at commas, blanks kept inside them; the fourth
// ends at its first blank. Null gives no keys.
void SplitTopicContext(const char* context, TopicContext* out);

// One line of a menu: the topics it may show (the first is the one it
// stands for), its group, sub key and name, and its priority.
struct TopicMenuEntry : HeapObject {
  NpcTopic* topics[kTopicSlots] = {};
  char group[kTopicPartSize] = {};
  char subKey[kTopicPartSize] = {};
  char name[kTopicPartSize] = {};
  uint32_t priority = 0;

  int TopicCount() const;
};

// Owns its entries.
using TopicList = PtrArray<TopicMenuEntry>;

// Byte order of the names: < 0, 0 or > 0.
int CompareTopicEntries(const TopicMenuEntry* a, const TopicMenuEntry* b);

// A new list, empty for a null context or no match. Draws Rand() once for
// every line holding more than one topic, in the order the lines were made.
TopicList* BuildTopicMenu(NpcRecord* person, World* world, const char* context);
