// RecordIndex: the World's one id index over every registered story record,
// hashed by id. Each entry is {id, record}; entries of one hash chain keep
// their registration order, so of several records under one id the first
// registered is always found first, as a front-to-back search over a list
// would find it. Lookups can also ask for a record kind: the first entry
// with that id and kind, so an id of another class is never taken for it.
//
// Entries live in one heap array (free slots reused) and chains link them
// by index; buckets are a power of two with at most one entry per bucket on
// average. An entry pointer from Find stays valid until the next Add.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "game/record_codec.h"

class Record;

struct RecordIndexEntry {
  uint32_t id;
  int32_t next;  // next entry of the chain (or of the free list); -1 at the end
  Record* record;
};

class RecordIndex : public HeapObject {
 public:
  RecordIndex() = default;
  RecordIndex(const RecordIndex&) = delete;
  RecordIndex& operator=(const RecordIndex&) = delete;
  ~RecordIndex();

  // Appends {id, record}; no test for an id already there.
  void Add(uint32_t id, Record* record);
  // Removes the entry under id that holds this record; 1 when there was one.
  int Remove(uint32_t id, const Record* record);
  // The first entry with that id, or null.
  RecordIndexEntry* Find(uint32_t id) const;
  // The first entry with that id whose record is of that kind, or null.
  RecordIndexEntry* Find(uint32_t id, RecordKind kind) const;
  // Forgets every entry (the records are not touched); storage is kept.
  void Clear();

  int Count() const { return count_; }
  int BucketCount() const { return bucketMask_ + 1; }

 private:
  static constexpr int32_t kNone = -1;
  static constexpr int kFirstBucketBits = 4;

  uint32_t BucketOf(uint32_t id) const;
  int32_t NewSlot();
  void FreeSlot(int32_t slot);
  void Link(int32_t slot);
  void Rehash(int bits);

  RecordIndexEntry* entries_ = nullptr;
  int32_t* heads_ = nullptr;  // first entry of each bucket's chain
  int32_t* tails_ = nullptr;  // last entry, where a new one is linked
  int32_t count_ = 0;         // live entries
  int32_t used_ = 0;          // slots ever handed out (the high-water mark)
  int32_t capacity_ = 0;      // slots allocated
  int32_t freeSlot_ = kNone;  // head of the free-slot list
  int32_t bucketMask_ = -1;   // bucket count - 1; -1 before the first Add
  int bucketBits_ = 0;
};
