// The form file a screen builds for its view: "<name>_480<ext>" in a view
// 480 pixels wide, else "<name>_q<ext>" in one 480 pixels high, else the
// plain name. The suffix goes before the extension of the last path part.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the chosen name into out and returns out. A name that would not
// fit is written as the plain name, cut to size (it then names no file).
const char* FormFileForView(const char* plain, int32_t viewW, int32_t viewH, char* out, size_t size);

template <size_t N>
const char* FormFileForView(const char* plain, int32_t viewW, int32_t viewH, char (&out)[N]) {
  return FormFileForView(plain, viewW, viewH, out, N);
}
