/*
 * Compares cache names, exactly on the first byte and ignoring ASCII case after it, and copies
 * them to the heap.
 */
#include "gfx/resource_cache.h"

#include <cstring>

namespace {

inline unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

}  // namespace

bool CacheNamesMatch(const char* a, const char* b) {
  if (a[0] != b[0]) return false;
  for (size_t i = 0;; ++i) {
    const unsigned char x = Lower(static_cast<unsigned char>(a[i]));
    if (x != Lower(static_cast<unsigned char>(b[i]))) return false;
    if (x == 0) return true;
  }
}

// name must not be null; the copy includes the terminating zero and is freed with MemFree.
char* CopyCacheName(const char* name) {
  const size_t n = strlen(name) + 1;
  char* copy = static_cast<char*>(MemAlloc(n));
  memcpy(copy, name, n);
  return copy;
}
