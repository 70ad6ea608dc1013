#include "host/arena.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/launcher_abi.h"
#include "host/program_name.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace host {

Arena::Arena(uint32_t bytes) : size_(bytes), next_(kHostBlockOffset) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    fprintf(stderr, "%s: launcher arena of %u bytes: %s\n", ProgramName(), bytes, strerror(errno));
    abort();
  }
  base_ = static_cast<uint8_t*>(p);
  mprotect(base_, kHostBlockOffset, PROT_NONE);
}

Arena::~Arena() {
#if defined(__SANITIZE_ADDRESS__)
  // The engine heap poisons its free blocks here; a later mapping at the
  // same address must not inherit that.
  ASAN_UNPOISON_MEMORY_REGION(base_, size_);
#endif
  munmap(base_, size_);
}

uint32_t Arena::Alloc(uint32_t n, uint32_t align) {
  const uint64_t at = (uint64_t(next_) + align - 1) & ~uint64_t(align - 1);
  if (at + n > size_) {
    fprintf(stderr, "%s: launcher arena full (%u bytes asked)\n", ProgramName(), n);
    abort();
  }
  next_ = uint32_t(at + n);
  return uint32_t(at);  // fresh anonymous pages read as zero
}

}  // namespace host
