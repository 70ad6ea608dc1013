#include "game/quest.h"

#include "engine/heap.h"

Quest::~Quest() {
  MemFree(name);
  MemFree(text1);
  MemFree(text2);
}
