// Topic keys and contexts from arbitrary text: the first line is a talk's
// context, each later line the key of one of a person's topics. Every part
// of a split stays a bounded copy, and the menu built over the person
// offers named lines of one to ten topics in name order, and gives back
// everything it took. Seeds: fuzz/corpus/fuzz_topic_keys/.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/heap.h"
#include "engine/random.h"
#include "engine/string_util.h"
#include "fuzz/heap_text.h"
#include "game/npc_record.h"
#include "game/string_pool.h"
#include "game/world.h"
#include "host/bound_module.h"
#include "screens/topic_menu.h"

namespace {

constexpr int kMaxTopics = 64;

bool Bounded(const char* part) { return memchr(part, 0, kTopicPartSize) != nullptr; }

void CheckKey(const char* key) {
  TopicKey k;
  SplitTopicKey(key, &k);
  if (!Bounded(k.group) || !Bounded(k.subKey) || !Bounded(k.name)) __builtin_trap();
}

void CheckContext(const char* context) {
  TopicContext c;
  SplitTopicContext(context, &c);
  if (c.count < 0 || c.count > kContextKeys) __builtin_trap();
  for (int i = 0; i < c.count; ++i) {
    if (!Bounded(c.keys[i])) __builtin_trap();
  }
}

void CheckMenu(const TopicList* menu) {
  for (int i = 0; i < menu->Count(); ++i) {
    const TopicMenuEntry* e = menu->At(i);
    if (e->name[0] == 0 || !Bounded(e->name) || e->TopicCount() < 1 || e->TopicCount() > kTopicSlots) {
      __builtin_trap();
    }
    if (i > 0 && CompareTopicEntries(menu->At(i - 1), e) > 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(16u << 20);
  char* text = HeapText(data, size);
  SRand(1);
  StringPool::Create();
  World* world = new World;
  NpcRecord* person = new NpcRecord;
  person->name = DupString("Ada");
  char* line = text;
  char* context = strsep(&line, "\n");
  CheckContext(context);
  for (int n = 0; line != nullptr && n < kMaxTopics; ++n) {
    const char* key = strsep(&line, "\n");
    CheckKey(key);
    NpcTopic* topic = new NpcTopic;
    topic->key = DupString(key);
    topic->reply = DupString(key);
    topic->answer = DupString(key);
    person->topics.Add(topic);
  }
  TopicList* menu = BuildTopicMenu(person, world, context);
  CheckMenu(menu);
  delete menu;
  delete person;
  delete world;
  StringPool::Destroy();
  MemFree(text);
  if (HeapAllocated() != 0 || HeapVerify() != 0) __builtin_trap();
  return 0;
}
