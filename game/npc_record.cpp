#include "game/npc_record.h"

#include "engine/heap.h"

NpcTopic::~NpcTopic() {
  MemFree(key);
  MemFree(answer);
  MemFree(reply);
  MemFree(followUp);
}

NpcRecord::~NpcRecord() { MemFree(name); }
