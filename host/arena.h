// The launcher's address space: one mapping whose offsets are the 32-bit
// launcher addresses the module sees. The first page is never readable and
// never handed out, so address 0 stays null; the HostBlock sits at 4096.
// Allocations are bump-allocated, 16-byte aligned, and live as long as the
// arena.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

class Arena {
 public:
  explicit Arena(uint32_t bytes);
  ~Arena();
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Returns the launcher address of n zeroed bytes; aborts when full.
  uint32_t Alloc(uint32_t n, uint32_t align = 16);
  uint8_t* Ptr(uint32_t addr) const { return addr ? base_ + addr : nullptr; }
  uint32_t Addr(const void* p) const {
    return p ? uint32_t(static_cast<const uint8_t*>(p) - base_) : 0;
  }
  uint8_t* Base() const { return base_; }
  uint32_t Size() const { return size_; }
  uint32_t Used() const { return next_; }

 private:
  uint8_t* base_ = nullptr;
  uint32_t size_ = 0;
  uint32_t next_ = 0;
};

}  // namespace host
