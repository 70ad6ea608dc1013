// The StringPool keeps the texts of story records that live until shutdown
// (item, monster and action texts, group names, music names) packed into
// chunks of 16384 text bytes instead of one heap block each. A pooled text
// never moves and is never freed on its own: it stays valid until the pool
// is cleared or destroyed. One pool, reached through gStringPool, created
// at start-up before the story is read and destroyed at shutdown.
//
// Texts go to the first chunk where used + n < 16384 (n with the NUL; the
// test is strict), else to a new chunk. A text of 16384 bytes or more gets
// a chunk of exactly its size, full at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/heap_object.h"
#include "engine/ptr_array.h"

class StringPool : public HeapObject {
 public:
  static constexpr uint32_t kChunkTextBytes = 16384;

  // Makes the pool with no chunks and stores it in gStringPool.
  static StringPool* Create();
  // Clears and frees gStringPool (null is fine); gStringPool becomes null.
  static void Destroy();

  StringPool(const StringPool&) = delete;
  StringPool& operator=(const StringPool&) = delete;

  // Frees every chunk; the pool stays usable and empty.
  void Clear();
  // Pools a text read from a file and frees it: heapText must be the
  // caller's own heap block (MemAlloc), never a literal or a pooled text.
  // Null gives null and allocates nothing.
  const char* Intern(char* heapText);
  const char* Intern(const char*) = delete;  // a literal or borrowed text: use Add
  const char* Intern(std::nullptr_t) { return nullptr; }
  // Copies a text into the pool and returns the copy; frees nothing.
  // Null gives null.
  const char* Add(const char* text);
  // Room for n bytes (a text with its NUL), placed exactly where Add would
  // put such a text; the caller fills all n. For readers that read a text
  // straight into the pool.
  char* Take(uint32_t n) { return Place(n); }
  // Frees each chunk when the array owns them; no chunk is left.
  void FreeChunks();
  // Appends a chunk (a u32 used count, then its text bytes; heap block) and
  // returns its index.
  int AddChunk(char* chunk);

  int ChunkCount() const { return chunks_.Count(); }
  // Text bytes taken in chunk i (each text with its NUL).
  uint32_t ChunkUsed(int i) const;

 private:
  StringPool() = default;
  ~StringPool() = default;

  // Where n more bytes go: the first chunk with room, else a new one.
  char* Place(uint32_t n);
  char* NewChunk(uint32_t textBytes);

  PtrArray<char> chunks_;
};

extern StringPool* gStringPool;
