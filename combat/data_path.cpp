/*
 * Joins folder and name into one bounded path and reports whether it fitted.
 */
#include "combat/data_path.h"

#include <cstdio>

bool FormatDataPath(char (&path)[kDataPathSize], const char* folder, const char* name) {
  if (name == nullptr) return false;
  const int n = snprintf(path, sizeof path, "%s\\%s.txt", folder, name);
  // snprintf returns the uncut length: 255 still fits with its terminator, 256 does not.
  return n > 0 && size_t(n) < sizeof path;
}
