// ValueArray: a growable array of plain values (conditions, UIDs, cells,
// indexes) held by value on the engine heap, with the growth rule of every
// array shape. T must be trivially copyable: elements move with memmove and
// are never destroyed one by one. Indices are the caller's to keep in range.
#pragma once

#include <cstring>
#include <type_traits>

#include "engine/array_growth.h"
#include "engine/heap_object.h"

template <class T>
class ValueArray : public HeapObject {
  static_assert(std::is_trivially_copyable<T>::value, "values move as bytes");

 public:
  ValueArray() = default;
  ValueArray(const ValueArray&) = delete;
  ValueArray& operator=(const ValueArray&) = delete;
  ~ValueArray() { MemFree(data_); }

  // Appends a copy; returns its index.
  int Add(const T& value) {
    data_ = static_cast<T*>(GrowForOne(data_, count_, &capacity_, sizeof(T)));
    data_[count_] = value;
    return count_++;
  }
  void RemoveAt(int i) {
    memmove(data_ + i, data_ + i + 1, sizeof(T) * size_t(count_ - i - 1));
    --count_;
  }
  // Index of the first element equal to value, or -1.
  int IndexOf(const T& value) const {
    for (int i = 0; i < count_; ++i) {
      if (data_[i] == value) return i;
    }
    return -1;
  }

  const T& At(int i) const { return data_[i]; }
  T& At(int i) { return data_[i]; }
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  // Forgets the elements; the storage is kept.
  void Clear() { count_ = 0; }

  const T* begin() const { return data_; }
  const T* end() const { return data_ + count_; }

 private:
  T* data_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
