// A small open-addressing hash index used by IniFile to find interned names
// and section groups without scanning. It stores borrowed pointers with
// their hashes; the caller decides equality. Grows at half load, never
// shrinks until Clear. Lives on the engine heap.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

// Hashes of names: exact (interning) and ASCII case-folded (lookups).
uint32_t IniExactHash(const char* name);
uint32_t IniFoldedHash(const char* name);

class IniIndex : public HeapObject {
 public:
  using Match = bool (*)(const void* entry, const void* key);

  IniIndex() = default;
  IniIndex(const IniIndex&) = delete;
  IniIndex& operator=(const IniIndex&) = delete;
  ~IniIndex();

  // The entry stored under hash for which match(entry, key) holds, or null.
  void* Find(uint32_t hash, Match match, const void* key) const;
  void Insert(uint32_t hash, void* entry);
  void Clear();

 private:
  struct Slot {
    uint32_t hash;
    void* entry;  // null: empty
  };
  void Grow();

  Slot* slots_ = nullptr;
  uint32_t mask_ = 0;  // capacity - 1; capacity is a power of two
  uint32_t used_ = 0;
};
