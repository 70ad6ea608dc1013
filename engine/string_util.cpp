/*
 * Helpers for NUL-terminated strings that compare, copy, join and split them. StrTok alone keeps
 * state between calls, a cursor into the caller's own buffer, which it cuts up in place. That
 * buffer must therefore stay alive until the split is finished.
 */
#include "engine/string_util.h"

#include <cstdio>
#include <cstring>

#include "engine/heap.h"

namespace {
char* gTokCursor = nullptr;
}  // namespace

char* DupString(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t n = strlen(text) + 1;
  char* copy = static_cast<char*>(MemAlloc(n));
  memcpy(copy, text, n);
  return copy;
}

bool EqualNoCase(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return a == b;
  for (;; ++a, ++b) {
    const unsigned char ca = FoldAscii(static_cast<unsigned char>(*a));
    if (ca != FoldAscii(static_cast<unsigned char>(*b))) return false;
    // Both bytes matched, so a zero means both strings end here.
    if (ca == 0) return true;
  }
}

void JoinPath(const char* name, const char* directory, char* buffer, size_t size) {
  if (size == 0) return;
  if (directory != nullptr && directory[0] != '\0') {
    snprintf(buffer, size, "%s/%s", directory, name);
  } else {
    snprintf(buffer, size, "%s", name);
  }
}

char* StrTok(char* text, const char* separators) {
  if (text != nullptr) gTokCursor = text;
  char* start = gTokCursor;
  if (start == nullptr || *start == '\0') return nullptr;
  char* end = start + strcspn(start, separators);
  // Splitting "a,,b" at commas gives "a", "" and "b"; "a," gives only "a", since the cursor then
  // stands on the NUL.
  if (*end != '\0') {
    *end = '\0';
    gTokCursor = end + 1;
  } else {
    gTokCursor = end;
  }
  return start;
}

const char* SkipSpaces(const char* text) {
  while (*text == ' ') ++text;
  return text;
}

char* SkipSpaces(char* text) {
  while (*text == ' ') ++text;
  return text;
}

size_t CopyString(const char* source, char* destination) {
  // The two regions must not overlap, as memcpy requires.
  const size_t n = strlen(source);
  memcpy(destination, source, n + 1);
  return n;
}

void StrCopy(char* destination, const char* source) { CopyString(source, destination); }
