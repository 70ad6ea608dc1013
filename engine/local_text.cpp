#include "engine/local_text.h"

#include <cstring>

#include "engine/file_system.h"
#include "engine/heap.h"

LocalText* gLocalText = nullptr;

namespace {
// The escapes of a text; any other character after '\' stays as written,
// backslash included.
char Unescaped(char c) {
  switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'b': return '\b';
    case '"': return '"';
    case '\'': return '\'';
    case '\\': return '\\';
    default: return 0;
  }
}

// Leading decimal digits of [p, end); none gives 0.
int32_t KeyOf(const char* p, const char* end) {
  int32_t value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
  return value;
}

// The text after the first quote of [p, end), up to the next unescaped
// quote or the end of the line; empty when there is no quote.
char* TextOf(const char* p, const char* end) {
  while (p < end && *p != '"') ++p;
  if (p < end) ++p;
  char* text = static_cast<char*>(MemAlloc(size_t(end - p) + 1));
  char* out = text;
  for (; p < end && *p != '"'; ++p) {
    const char escaped = (*p == '\\' && p + 1 < end) ? Unescaped(p[1]) : 0;
    if (escaped != 0) {
      *out++ = escaped;
      ++p;
    } else {
      *out++ = *p;
    }
  }
  *out = 0;
  return text;
}
}  // namespace

LocalText::LocalText() {
  void* file = nullptr;
  uint32_t size = 0;
  if (gFileSystem == nullptr || gFileSystem->LoadFile(kFileName, &file, &size) != 0) return;
  Parse(static_cast<const char*>(file));
  MemFree(file);
}

LocalText::~LocalText() {
  for (uint32_t i = 0; i < count_; ++i) MemFree(entries_[i].text);
  MemFree(entries_);
}

void LocalText::Parse(const char* text) {
  const char* p = text;
  while (*p != 0) {
    const char* end = p;
    while (*end != 0 && *end != '\r' && *end != '\n') ++end;
    if (end > p) ParseLine(p, end);
    p = *end != 0 ? end + 1 : end;
  }
}

void LocalText::ParseLine(const char* line, const char* end) {
  if (*line != '#') return;
  const char* colon = static_cast<const char*>(memchr(line, ':', size_t(end - line)));
  if (colon == nullptr) return;
  Append(KeyOf(line + 1, colon), TextOf(colon + 1, end));
}

void LocalText::Append(int32_t id, char* text) {
  entries_ = static_cast<Entry*>(MemRealloc(entries_, sizeof(Entry) * (count_ + 1)));
  entries_[count_++] = Entry{id, text};
}

const char* LocalText::Find(int32_t id, const char* fallback) const {
  for (uint32_t i = 0; i < count_; ++i) {
    if (entries_[i].id == id) return entries_[i].text;
  }
  return fallback;
}
