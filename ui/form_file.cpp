/*
 * Joins stem, view suffix and extension into the caller's buffer, with ExtensionAt giving the
 * place to split.
 */
#include "ui/form_file.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr int32_t kWideSide = 480;

// Where the suffix goes: the last '.' of the last path part, else the end.
size_t ExtensionAt(const char* name) {
  const size_t length = strlen(name);
  for (size_t i = length; i > 0; --i) {
    const char c = name[i - 1];
    // A dot in a folder name is no extension: "a.b/menu" becomes "a.b/menu_480".
    if (c == '/' || c == '\\') break;
    if (c == '.') return i - 1;
  }
  return length;
}
}  // namespace

const char* FormFileForView(const char* plain, int32_t viewW, int32_t viewH, char* out, size_t size) {
  if (size == 0) return out;
  // Width is tested first, so a 480 by 480 view gets "_480".
  const char* suffix = viewW == kWideSide ? "_480" : viewH == kWideSide ? "_q" : "";
  const size_t at = ExtensionAt(plain);
  const int n = snprintf(out, size, "%.*s%s%s", int(at), plain, suffix, plain + at);
  if (n < 0 || size_t(n) >= size) snprintf(out, size, "%s", plain);
  return out;
}
