/*
 * Hashes names byte by byte and keeps borrowed pointers in a linearly probed table. Find and
 * Insert start at the hash's low bits and step forward, wrapping at the end. Insert makes room
 * through Grow beforehand, so every probe meets an empty slot and stops.
 */
#include "engine/ini_index.h"

#include <cstring>

#include "engine/heap.h"
#include "engine/string_util.h"

namespace {
constexpr uint32_t kFirstCapacity = 64;
}  // namespace

uint32_t IniExactHash(const char* name) {
  uint32_t h = 2166136261u;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(name); *p; ++p) h = (h ^ *p) * 16777619u;
  return h;
}

uint32_t IniFoldedHash(const char* name) {
  uint32_t h = 2166136261u;
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(name); *p; ++p) {
    h = (h ^ FoldAscii(*p)) * 16777619u;
  }
  return h;
}

IniIndex::~IniIndex() { MemFree(slots_); }

void IniIndex::Clear() {
  MemFree(slots_);
  slots_ = nullptr;
  mask_ = 0;
  used_ = 0;
}

void* IniIndex::Find(uint32_t hash, Match match, const void* key) const {
  if (slots_ == nullptr) return nullptr;
  for (uint32_t i = hash & mask_;; i = (i + 1) & mask_) {
    const Slot& s = slots_[i];
    if (s.entry == nullptr) return nullptr;
    if (s.hash == hash && match(s.entry, key)) return s.entry;
  }
}

void IniIndex::Insert(uint32_t hash, void* entry) {
  // With 64 slots the 33rd insert gives 66 > 64 and doubles the table. Equal entries are not
  // looked for; a second one takes its own slot.
  if (slots_ == nullptr || (used_ + 1) * 2 > mask_ + 1) Grow();
  uint32_t i = hash & mask_;
  while (slots_[i].entry != nullptr) i = (i + 1) & mask_;
  slots_[i] = Slot{hash, entry};
  ++used_;
}

void IniIndex::Grow() {
  const uint32_t oldCapacity = slots_ == nullptr ? 0 : mask_ + 1;
  const uint32_t capacity = oldCapacity == 0 ? kFirstCapacity : oldCapacity * 2;
  Slot* old = slots_;
  slots_ = static_cast<Slot*>(MemCalloc(capacity, sizeof(Slot)));
  mask_ = capacity - 1;
  // Entries are placed anew from their stored hashes because the wider mask can move them: hash 70
  // sits at 6 of 64 but at 70 of 128.
  for (uint32_t i = 0; i < oldCapacity; ++i) {
    if (old[i].entry == nullptr) continue;
    uint32_t j = old[i].hash & mask_;
    while (slots_[j].entry != nullptr) j = (j + 1) & mask_;
    slots_[j] = old[i];
  }
  MemFree(old);
}
