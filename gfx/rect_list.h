// RectList: a growable array of Rect on the engine heap, filled by the dirty
// grids and read in order by the present and the views. Rects are appended at
// the end; the list frees its storage when destroyed.
#pragma once

#include "engine/array_growth.h"
#include "engine/heap_object.h"
#include "gfx/rect.h"

class RectList : public HeapObject {
 public:
  RectList() = default;
  RectList(const RectList&) = delete;
  RectList& operator=(const RectList&) = delete;
  ~RectList() { MemFree(data_); }

  // Appends a copy; returns its index.
  int Add(const Rect& rect) {
    data_ = static_cast<Rect*>(GrowForOne(data_, count_, &capacity_, sizeof(Rect)));
    data_[count_] = rect;
    return count_++;
  }
  const Rect& At(int i) const { return data_[i]; }
  int Count() const { return count_; }
  void Clear() { count_ = 0; }

 private:
  Rect* data_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
