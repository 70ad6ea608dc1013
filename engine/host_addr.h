// Launcher addresses: every address field shared with the launcher is a u32.
// On a 64-bit host it is an offset into the launcher's arena; this file is
// the one place that turns such a value into a pointer and back. On a 32-bit
// target both directions are the identity. Address 0 is always null.
#pragma once

#include <cstdint>
#include <cstring>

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

// Unaligned little-endian (module order) and big-endian (68K order) words.
inline uint32_t LoadLE16(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8;
}
inline uint32_t LoadLE32(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
inline void StoreLE32(void* p, uint32_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  b[0] = uint8_t(v); b[1] = uint8_t(v >> 8); b[2] = uint8_t(v >> 16); b[3] = uint8_t(v >> 24);
}
inline uint32_t LoadBE32(const void* p) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}
inline void StoreBE32(void* p, uint32_t v) {
  uint8_t* b = static_cast<uint8_t*>(p);
  b[0] = uint8_t(v >> 24); b[1] = uint8_t(v >> 16); b[2] = uint8_t(v >> 8); b[3] = uint8_t(v);
}
inline uint32_t ByteSwap32(uint32_t v) { return __builtin_bswap32(v); }
