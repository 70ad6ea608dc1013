// The table of numbered texts from the optional "local.txt": lines of the
// form #<decimal key>:"<text with backslash escapes>". One global instance,
// made at start-up and deleted at shutdown; a missing file leaves it empty.
// Texts live on the heap as long as the table.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class LocalText : public HeapObject {
 public:
  static constexpr const char* kFileName = "local.txt";

  // Loads kFileName through gFileSystem.
  LocalText();
  ~LocalText();
  LocalText(const LocalText&) = delete;
  LocalText& operator=(const LocalText&) = delete;

  // Appends the entries of one file image (NUL-terminated), in file order.
  void Parse(const char* text);

  uint32_t Count() const { return count_; }
  int32_t IdAt(uint32_t i) const { return entries_[i].id; }
  const char* TextAt(uint32_t i) const { return entries_[i].text; }
  // The first text with this id, else fallback.
  const char* Find(int32_t id, const char* fallback) const;

 private:
  struct Entry {
    int32_t id;
    char* text;
  };

  void ParseLine(const char* line, const char* end);
  void Append(int32_t id, char* text);

  uint32_t count_ = 0;
  Entry* entries_ = nullptr;
};

extern LocalText* gLocalText;
