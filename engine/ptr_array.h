// PtrArray: a growable array of T pointers on the engine heap. Owning by
// default: an owning array deletes its elements on Clear, RemoveAt,
// RemoveAtDelete and destruction; with owns = 0 it only forgets them.
// Remove and RemoveB never delete. Indices are the caller's to keep in
// range; an index outside the array removes nothing. PtrList is the same
// array under the name the game's lists use.
#pragma once

#include <cstring>

#include "engine/array_growth.h"
#include "engine/heap_object.h"

template <class T>
class PtrArray : public HeapObject {
 public:
  PtrArray() = default;
  explicit PtrArray(bool owns) : owns_(owns ? 1 : 0) {}
  PtrArray(const PtrArray&) = delete;
  PtrArray& operator=(const PtrArray&) = delete;
  ~PtrArray() {
    Clear();
    MemFree(data_);
  }

  int Add(T* item) {
    data_ = static_cast<T**>(GrowForOne(data_, count_, &capacity_, sizeof(T*)));
    data_[count_++] = item;
    return count_ - 1;
  }
  T* At(int i) const { return data_[i]; }
  void Set(int i, T* item) { data_[i] = item; }
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  bool Owns() const { return owns_ != 0; }
  void SetOwns(bool owns) { owns_ = owns ? 1 : 0; }
  T** Data() const { return data_; }

  void RemoveAt(int i) {
    if (i < 0 || i >= count_) return;
    if (owns_ && data_[i] != nullptr) DeleteElement(data_[i]);
    memmove(data_ + i, data_ + i + 1, sizeof(T*) * size_t(count_ - i - 1));
    --count_;
  }
  void RemoveAtDelete(int i) { RemoveAt(i); }

  // Takes out the first entry equal to item, without deleting it: 1 when
  // found, 0 when absent (or the array is empty).
  int Remove(const T* item) {
    const int i = IndexOf(item);
    if (i < 0) return 0;
    memmove(data_ + i, data_ + i + 1, sizeof(T*) * size_t(count_ - i - 1));
    --count_;
    return 1;
  }
  int RemoveB(const T* item) { return Remove(item); }

  // The first index holding item, or -1.
  int IndexOf(const T* item) const {
    for (int i = 0; i < count_; ++i) {
      if (data_[i] == item) return i;
    }
    return -1;
  }

  // The array is already empty when the first element's destructor runs.
  void Clear() {
    const int n = count_;
    count_ = 0;
    if (!owns_) return;
    for (int i = 0; i < n; ++i) {
      if (data_[i] != nullptr) DeleteElement(data_[i]);
    }
  }

 private:
  T** data_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t owns_ = 1;
};

template <class T>
using PtrList = PtrArray<T>;
