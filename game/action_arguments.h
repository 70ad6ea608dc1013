// The arguments script actions hand to the screens they enter. An
// ItemNotice is made on the heap by the dispatcher and belongs to the
// "Item" state once it is entered (it frees it and switches back to the
// return state); ShopParams is kept by the Game and copied by the shop when
// it enters; an ending is a pointer at one of the constant kEndings.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class NpcRecord;

struct ItemNotice : HeapObject {
  const char* returnState;  // the name of the state current when the action ran (the state's own text)
  uint32_t itemUid;         // 0: money
  int32_t amount;           // +1 given, -1 taken, or the money change
};

struct ShopParams {
  NpcRecord* merchant = nullptr;  // may be null: the shop does not need it
  uint32_t category = 0;          // low 16 bits of operand b
  uint32_t maxTier = 0;           // high 16 bits of b
  uint32_t buy = 0;               // non-zero: the buy screen, 0: the sell screen
};

// The "EndOfGame" state's argument points at one of these.
constexpr int32_t kEndings[3] = {0, 1, 2};
