/*
 * Turns one form line into a list of owned strings and answers lookups in it. ParseDefTag empties
 * the list, lets ScanDefTag identify the tag, then passes each span found by ScanDefAttr to Add.
 * The copies are needed because a span has no terminator, while the getters and strlen expect one.
 */
#include "ui/def_attr_list.h"

#include <cstring>

#include "engine/heap.h"
#include "engine/string_util.h"
#include "ui/def_scan.h"

namespace {

// Widening before the + 1 keeps the largest length from wrapping to 0.
char* CopySpan(const char* text, uint32_t length) {
  char* copy = static_cast<char*>(MemAlloc(size_t(length) + 1));
  memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

}  // namespace

DefAttr::~DefAttr() {
  MemFree(name);
  MemFree(value);
}

void DefAttrList::Add(const char* name, uint32_t nameLength, const char* value, uint32_t valueLength,
                      bool hasValue, bool quoted) {
  DefAttr* attr = new DefAttr;
  attr->name = CopySpan(name, nameLength);
  // Null marks NAME alone; NAME="" gets an empty string and so counts as a value.
  attr->value = hasValue ? CopySpan(value, valueLength) : nullptr;
  attr->quoted = quoted ? 1 : 0;
  attrs_.Add(attr);
}

const DefAttr* DefAttrList::Find(const char* name) const {
  for (int i = 0; i < attrs_.Count(); ++i) {
    if (EqualNoCase(attrs_.At(i)->name, name)) return attrs_.At(i);
  }
  return nullptr;
}

const char* DefAttrList::GetString(const char* name, const char* fallback) const {
  const DefAttr* attr = Find(name);
  return attr != nullptr && attr->value != nullptr ? attr->value : fallback;
}

int32_t DefAttrList::GetInt(const char* name, int32_t fallback) const {
  const DefAttr* attr = Find(name);
  if (attr == nullptr || attr->value == nullptr) return fallback;
  return ParseDefInt(attr->value, strlen(attr->value));
}

int ParseDefTag(const char* line, DefAttrList* list, int* tag) {
  list->Clear();
  *tag = kDefNoTag;
  const size_t length = strlen(line);
  DefSpan name;
  size_t pos = 0;
  const int id = ScanDefTag(line, length, &name, &pos);
  // Unknown tags are -1, so this rejects them too.
  if (id <= kDefNoTag) return 0;
  DefAttrScan a;
  while (ScanDefAttr(line, length, &pos, &a)) {
    list->Add(line + a.name.start, a.name.length, line + a.value.start, a.value.length, a.hasValue,
              a.quoted);
  }
  *tag = id;
  return 1;
}
