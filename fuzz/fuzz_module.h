// The module bound once for a fuzz target that reads files by name: every
// input starts over on a fresh heap and an empty file pool, gets its files
// as pool files, and may run under a guard that turns a critical error into
// a return instead of the end of the process. Data that names a missing or
// broken mandatory file rightly ends in "Failed to open file"; what was
// allocated until then is dropped with the heap at the next Start.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/ini_file.h"
#include "engine/launcher_abi.h"
#include "engine/random.h"
#include "engine/vfs.h"
#include "engine/vfs_abi.h"
#include "gfx/resource_caches.h"
#include "host/bound_module.h"

class FuzzModule {
 public:
  explicit FuzzModule(uint32_t heapBytes) : module_(heapBytes) {
    module_.launcher().SetHaltHandler([this](int, const char*, const char*) {
      if (armed_) longjmp(jump_, 1);
      __builtin_trap();  // a critical error outside Guarded
    });
  }

  // A fresh heap, no pool file, the archives and the pool mounted, the
  // shared generator at a fixed seed (so an input always runs the same way).
  void Start() {
    gFileSystem = nullptr;  // the last input's, if a critical error cut it short
    gBitmapCache = nullptr;
    gSpriteDefCache = nullptr;
    SetCachePurger(nullptr);
    uint8_t* globals = module_.launcher().Globals();
    memset(globals + eg::kFilePool, 0, eg::kPoolEntries * eg::kPoolEntrySize);
    HeapInit();
    VfsMount();
    SRand(1);
  }

  // A pool file of at most 63000 bytes (the rest is cut); false when the
  // name is no pool name.
  static bool AddFile(const char* name, const void* data, size_t n) {
    VfsFile* f = VfsOpen(name, "wb");
    if (f == nullptr) return false;
    VfsWrite(data, 1, uint32_t(n < kPoolFileMaxBytes ? n : kPoolFileMaxBytes), f);
    VfsClose(f);
    return true;
  }

  // The file system and both caches, as start-up makes them; EndFiles
  // deletes them again.
  static void StartFiles() {
    gFileSystem = new FileSystem;
    CreateResourceCaches(gFileSystem);
  }
  static void EndFiles() {
    DestroyResourceCaches();
    delete gFileSystem;
    gFileSystem = nullptr;
  }

  static bool AddFile(const std::string& name, const std::string& bytes) {
    return AddFile(name.c_str(), bytes.data(), bytes.size());
  }

  // Runs body() between StartFiles and EndFiles; unless it ends in a
  // critical error, the heap must then hold what it held before, intact.
  template <class Body>
  void RunWithFiles(Body body) {
    const uint32_t before = HeapAllocated();
    const bool ended = Guarded([&body] {
      StartFiles();
      body();
      EndFiles();
    });
    if (ended && (HeapAllocated() != before || HeapVerify() != 0)) __builtin_trap();
  }

  // Runs body(); false when it ended in a critical error.
  template <class Body>
  bool Guarded(Body body) {
    if (setjmp(jump_) != 0) {
      armed_ = false;
      return false;
    }
    armed_ = true;
    body();
    armed_ = false;
    return true;
  }

 private:
  host::BoundModule module_;
  jmp_buf jump_;
  bool armed_ = false;
};

// The parts of an input cut at NUL bytes: part i of count, the last taking
// the rest of the input (binary files go last).
inline std::string InputPart(const uint8_t* data, size_t size, int i, int count) {
  size_t start = 0;
  for (int k = 0; k < i; ++k) {
    const void* nul = memchr(data + start, 0, size - start);
    if (nul == nullptr) return "";
    start = size_t(static_cast<const uint8_t*>(nul) - data) + 1;
  }
  const void* nul = i + 1 < count ? memchr(data + start, 0, size - start) : nullptr;
  const size_t end = nul != nullptr ? size_t(static_cast<const uint8_t*>(nul) - data) : size;
  return std::string(reinterpret_cast<const char*>(data) + start, end - start);
}

// The string a text data file gives key (outside any section), or "": the
// name of another file it reads, so that a target can provide that file
// under whatever name the input chose.
inline std::string NamedFile(const std::string& text, const char* key) {
  IniFile ini;
  ini.Parse(text.c_str());
  const char* name = ini.GetStringPtr("", key, nullptr);
  return name;
}
