// Ordered arrays of {item, 32-bit key} entries in ascending unsigned key,
// an equal key going after the entries already there. ZList orders drawables
// and sprites by depth; KeyedArray orders script actions by a 16-bit key.
// Both own their items by default. They differ only in Clear: a ZList
// deletes while its entries are still listed, a KeyedArray forgets them first
// (as PtrArray does).
#pragma once

#include <cstring>

#include "engine/array_growth.h"
#include "engine/heap_object.h"

template <class T, bool kForgetBeforeDelete>
class OrderedArray : public HeapObject {
 public:
  struct Entry {
    T* item;
    uint32_t key;
  };

  OrderedArray() = default;
  explicit OrderedArray(bool owns) : owns_(owns ? 1 : 0) {}
  OrderedArray(const OrderedArray&) = delete;
  OrderedArray& operator=(const OrderedArray&) = delete;
  ~OrderedArray() {
    Clear();
    MemFree(data_);
  }

  void Insert(T* item, uint32_t key) {
    data_ = static_cast<Entry*>(GrowForOne(data_, count_, &capacity_, sizeof(Entry)));
    const int at = InsertPosition(key);
    memmove(data_ + at + 1, data_ + at, sizeof(Entry) * size_t(count_ - at));
    data_[at] = Entry{item, key};
    ++count_;
  }

  // Removes the first entry holding item; 1 when found, else 0. The item
  // itself is not deleted.
  int Remove(T* item) {
    for (int i = 0; i < count_; ++i) {
      if (data_[i].item == item) {
        memmove(data_ + i, data_ + i + 1, sizeof(Entry) * size_t(count_ - i - 1));
        --count_;
        return 1;
      }
    }
    return 0;
  }

  T* At(int i) const { return data_[i].item; }
  uint32_t KeyAt(int i) const { return data_[i].key; }
  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  void SetOwns(bool owns) { owns_ = owns ? 1 : 0; }

  // Deletes in index order. A ZList reads the count again after each
  // deletion; a KeyedArray is already empty when the first one runs.
  void Clear() {
    const int n = count_;
    if (kForgetBeforeDelete) count_ = 0;
    if (owns_) {
      for (int i = 0; i < (kForgetBeforeDelete ? n : count_); ++i) {
        if (data_[i].item != nullptr) DeleteElement(data_[i].item);
      }
    }
    count_ = 0;
  }

 private:
  int InsertPosition(uint32_t key) const {
    if (count_ == 0 || key >= data_[count_ - 1].key) return count_;
    int lo = 0, hi = count_;
    while (lo != hi && lo + 1 != hi) {
      const int mid = (lo + hi) / 2;
      if (data_[mid].key > key) hi = mid; else lo = mid;
    }
    return data_[lo].key > key ? lo : hi;
  }

  Entry* data_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t owns_ = 1;
};

template <class T>
class ZList : public OrderedArray<T, false> {
 public:
  using OrderedArray<T, false>::OrderedArray;
  uint32_t ZAt(int i) const { return this->KeyAt(i); }
};

template <class T>
class KeyedArray : public OrderedArray<T, true> {
 public:
  using OrderedArray<T, true>::OrderedArray;
  void InsertSorted(T* item, uint16_t key) { this->Insert(item, key); }
};
