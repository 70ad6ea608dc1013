// What several fuzz targets share: the module bound to a launcher with its
// file layer mounted (once per process), files written into the pool for
// the module to read, and inputs cut into NUL-separated parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/host_hooks.h"
#include "engine/vfs.h"
#include "host/bound_module.h"

namespace fuzzmodule {

// True the first time only, when the caller writes its fixed files.
inline bool MountOnce() {
  static host::BoundModule module(32u << 20);
  static bool mounted = false;
  if (mounted) return false;
  mounted = true;
  module.launcher().pool().LoadOnce();
  VfsMount();
  return true;
}

inline void WritePool(const std::string& name, const std::string& data) {
  VfsFile* f = VfsOpen(name.c_str(), "wb");
  if (!data.empty()) VfsWrite(data.data(), 1, uint32_t(data.size()), f);
  VfsClose(f);
}

// The next part up to a NUL (or the end), at most limit bytes of it.
inline std::string TakePart(const uint8_t** p, const uint8_t* end, size_t limit) {
  const uint8_t* start = *p;
  while (*p < end && **p != 0) ++*p;
  std::string part(reinterpret_cast<const char*>(start), size_t(*p - start));
  if (*p < end) ++*p;
  if (part.size() > limit) part.resize(limit);
  return part;
}

}  // namespace fuzzmodule
