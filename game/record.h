// Record: the base of every story record and of the World. It carries the
// UID that World::RegisterRecord writes and the record's kind, set by each
// class's constructor, so typed lookups tell a level from an item without
// type information. One virtual operation, Nothing, which does nothing.
//
// There is no virtual destructor: every owner deletes its records through
// their concrete class (the concrete classes are final for that reason).
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "game/record_codec.h"

class Record : public HeapObject {
 public:
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;

  virtual void Nothing();

  uint32_t Uid() const { return uid_; }
  void SetUid(uint32_t uid) { uid_ = uid; }
  RecordKind Kind() const { return kind_; }

 protected:
  explicit Record(RecordKind kind) : kind_(kind) {}
  ~Record() = default;

 private:
  uint32_t uid_ = 0;
  RecordKind kind_;
};

// Index of the first record with that UID in a pointer array, or -1.
template <class Array>
int FindIndexByUid(const Array& records, uint32_t uid) {
  for (int i = 0; i < records.Count(); ++i) {
    if (records.At(i) != nullptr && records.At(i)->Uid() == uid) return i;
  }
  return -1;
}
