// Ids are spread with Fibonacci hashing (multiply, keep the top bits), which
// scatters the sequential and structured UIDs of story data evenly. A new
// entry is linked at its chain's tail and a rehash walks each old chain in
// order, so entries under one id never change their relative order.
#include "game/record_index.h"

#include <cstring>

#include "engine/heap.h"
#include "game/record.h"

RecordIndex::~RecordIndex() {
  MemFree(entries_);
  MemFree(heads_);
  MemFree(tails_);
}

// The product wraps at 32 bits and its top bucketBits_ bits pick the bucket, 0 to 15 for 4 bits.
// With bucketBits_ still 0 the shift would be by 32, which is undefined, so Find and Remove return
// early on an empty index and Add rehashes before it links.
uint32_t RecordIndex::BucketOf(uint32_t id) const {
  return (id * 0x9E3779B1u) >> (32 - bucketBits_);
}

void RecordIndex::Add(uint32_t id, Record* record) {
  // The table grows when entries would outnumber buckets: the first Add finds 0 buckets and makes
  // 16, and a 17th live entry makes it 32.
  if (count_ + 1 > bucketMask_ + 1) Rehash(bucketBits_ == 0 ? kFirstBucketBits : bucketBits_ + 1);
  const int32_t slot = NewSlot();
  entries_[slot] = RecordIndexEntry{id, kNone, record};
  Link(slot);
  ++count_;
}

int RecordIndex::Remove(uint32_t id, const Record* record) {
  if (count_ == 0) return 0;
  const uint32_t bucket = BucketOf(id);
  int32_t prev = kNone;
  for (int32_t i = heads_[bucket]; i != kNone; prev = i, i = entries_[i].next) {
    if (entries_[i].id != id || entries_[i].record != record) continue;
    // Taken before FreeSlot, which reuses the entry's next field for the free list.
    const int32_t next = entries_[i].next;
    if (prev == kNone) heads_[bucket] = next; else entries_[prev].next = next;
    // The tail falls back to the predecessor, or to kNone when the chain is now empty, which is
    // what Link tests.
    if (tails_[bucket] == i) tails_[bucket] = prev;
    FreeSlot(i);
    --count_;
    return 1;
  }
  return 0;
}

RecordIndexEntry* RecordIndex::Find(uint32_t id) const {
  if (count_ == 0) return nullptr;
  for (int32_t i = heads_[BucketOf(id)]; i != kNone; i = entries_[i].next) {
    if (entries_[i].id == id) return &entries_[i];
  }
  return nullptr;
}

RecordIndexEntry* RecordIndex::Find(uint32_t id, RecordKind kind) const {
  if (count_ == 0) return nullptr;
  for (int32_t i = heads_[BucketOf(id)]; i != kNone; i = entries_[i].next) {
    const RecordIndexEntry& e = entries_[i];
    // An entry with a null record matches no kind, though the lookup by id alone does return it.
    if (e.id == id && e.record != nullptr && e.record->Kind() == kind) return &entries_[i];
  }
  return nullptr;
}

void RecordIndex::Clear() {
  if (heads_ != nullptr) {
    // Bytes of 0xFF make every int32_t -1, which is kNone.
    memset(heads_, 0xFF, sizeof(int32_t) * size_t(bucketMask_ + 1));
    memset(tails_, 0xFF, sizeof(int32_t) * size_t(bucketMask_ + 1));
  }
  count_ = 0;
  used_ = 0;
  freeSlot_ = kNone;
}

// ---- slots and chains -----------------------------------------------------

int32_t RecordIndex::NewSlot() {
  // The slot freed last is reused first; the array doubles only when no freed slot is left and
  // used_ has reached capacity_.
  if (freeSlot_ != kNone) {
    const int32_t slot = freeSlot_;
    freeSlot_ = entries_[slot].next;
    return slot;
  }
  if (used_ == capacity_) {
    capacity_ = capacity_ == 0 ? 16 : capacity_ * 2;
    entries_ = static_cast<RecordIndexEntry*>(
        MemRealloc(entries_, sizeof(RecordIndexEntry) * size_t(capacity_)));
  }
  return used_++;
}

void RecordIndex::FreeSlot(int32_t slot) {
  entries_[slot] = RecordIndexEntry{0, freeSlot_, nullptr};
  freeSlot_ = slot;
}

void RecordIndex::Link(int32_t slot) {
  const uint32_t bucket = BucketOf(entries_[slot].id);
  entries_[slot].next = kNone;
  if (tails_[bucket] == kNone) heads_[bucket] = slot; else entries_[tails_[bucket]].next = slot;
  tails_[bucket] = slot;
}

void RecordIndex::Rehash(int bits) {
  int32_t* oldHeads = heads_;
  const int32_t oldBuckets = bucketMask_ + 1;
  const size_t bytes = sizeof(int32_t) * (size_t(1) << bits);
  heads_ = static_cast<int32_t*>(MemAlloc(bytes));
  // The walk below needs only the old heads and the next links, so the old tails can go now.
  MemFree(tails_);
  tails_ = static_cast<int32_t*>(MemAlloc(bytes));
  memset(heads_, 0xFF, bytes);
  memset(tails_, 0xFF, bytes);
  // Set before relinking, because Link finds the new bucket through bucketBits_.
  bucketBits_ = bits;
  bucketMask_ = (1 << bits) - 1;
  for (int32_t b = 0; b < oldBuckets; ++b) {
    for (int32_t i = oldHeads[b]; i != kNone;) {
      // Link overwrites next, so the rest of the old chain would be lost without this copy.
      const int32_t next = entries_[i].next;
      Link(i);
      i = next;
    }
  }
  MemFree(oldHeads);
}
