// "<folder>\<name>.txt": the archive name of an action or effect file. A
// name that does not fit (or none) gives false, and the caller reads the
// file as missing: a cut name could name another file.
#pragma once

#include <cstddef>

constexpr size_t kDataPathSize = 256;

bool FormatDataPath(char (&path)[kDataPathSize], const char* folder, const char* name);
