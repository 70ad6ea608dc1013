// Reading runs of records: a record is kept only once read whole, and a run
// stops at the first record the file cannot back (a damaged file), so no
// count from a file outlasts RecordFile::Failed.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "game/record_file.h"

// A new T read by T::Read(file, args...) (1 when whole), or null with
// everything it read deleted.
template <class T, class... Args>
T* ReadWhole(RecordFile* file, Args... args) {
  T* record = new T;
  if (record->Read(file, args...)) return record;
  delete record;
  return nullptr;
}

// Up to count records of ReadWhole<T> appended to list, stopping at the first
// that is not whole.
template <class T, class... Args>
void ReadRecordList(RecordFile* file, uint32_t count, PtrArray<T>* list, Args... args) {
  for (uint32_t i = 0; i < count; ++i) {
    T* record = ReadWhole<T>(file, args...);
    if (record == nullptr) return;
    list->Add(record);
  }
}

// The i32 "Cnt" that opens a split file; a negative count reads as 0.
inline uint32_t ReadSplitCount(RecordFile* file) {
  int32_t count = 0;
  file->ReadInt("Cnt", &count);
  return count > 0 ? uint32_t(count) : 0;
}
