// The attributes of the form-file line being read: owned copies of each
// name and value in the order written, emptied at the start of every line
// (so they live only while that line is processed; the storage is kept for
// the next). Lookups compare names without regard to ASCII case and take
// the first occurrence; an attribute written without '=' counts as absent.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "engine/ptr_array.h"

struct DefAttr : HeapObject {
  char* name = nullptr;   // owned
  char* value = nullptr;  // owned; null when written without '='
  int32_t quoted = 0;     // 1 when the value was written in double quotes
  ~DefAttr();
};

class DefAttrList : public HeapObject {
 public:
  void Clear() { attrs_.Clear(); }
  void Add(const char* name, uint32_t nameLength, const char* value, uint32_t valueLength,
           bool hasValue, bool quoted);

  int Count() const { return attrs_.Count(); }
  const DefAttr* At(int i) const { return attrs_.At(i); }

  // The first value of that name, or fallback when absent or valueless. A
  // quoted empty value is a value.
  const char* GetString(const char* name, const char* fallback) const;
  // The first value of that name read as a decimal number (ParseDefInt), or
  // fallback when absent or valueless.
  int32_t GetInt(const char* name, int32_t fallback) const;

 private:
  const DefAttr* Find(const char* name) const;

  PtrArray<DefAttr> attrs_;
};

// Scans one line into the list (emptied first) and sets *tag (0 first).
// Returns 1 with the tag id (1 to 13) for a line that holds a known tag,
// else 0. The line is only read.
int ParseDefTag(const char* line, DefAttrList* list, int* tag);
