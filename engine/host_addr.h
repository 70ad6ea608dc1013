// Launcher addresses: every address field shared with the launcher is a u32.
// On a 64-bit host it is an offset into the launcher's arena; this file is
// the one place that turns such a value into a pointer and back. On a 32-bit
// target both directions are the identity. Address 0 is always null.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/byte_order.h"  // the accessors of launcher fields

namespace hostaddr_detail {
extern uint8_t* gArenaBase;
}

// Set from the HostBlock address on every call into the module.
inline void SetArenaBase(void* base) {
  hostaddr_detail::gArenaBase = static_cast<uint8_t*>(base);
}
inline uint8_t* ArenaBase() { return hostaddr_detail::gArenaBase; }

inline void* HostPtr(uint32_t addr) {
  if (addr == 0) return nullptr;
  if (sizeof(void*) == 4) return reinterpret_cast<void*>(static_cast<uintptr_t>(addr));
  return hostaddr_detail::gArenaBase + addr;
}

inline uint32_t HostAddr(const void* p) {
  if (p == nullptr) return 0;
  if (sizeof(void*) == 4) return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
  return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - hostaddr_detail::gArenaBase);
}
