// A chunk is one heap block: its used count (u32), then its text area,
// 16384 bytes, or exactly the text for one that does not fit a chunk.
// The first-fit scan stops at the first chunk with room, oldest first.
#include "game/string_pool.h"

#include <cstring>

#include "engine/heap.h"

StringPool* gStringPool = nullptr;

namespace {
constexpr size_t kUsedBytes = sizeof(uint32_t);

uint32_t UsedOf(const char* chunk) {
  uint32_t used;
  memcpy(&used, chunk, kUsedBytes);
  return used;
}

void SetUsed(char* chunk, uint32_t used) { memcpy(chunk, &used, kUsedBytes); }
}  // namespace

StringPool* StringPool::Create() {
  gStringPool = new StringPool;
  return gStringPool;
}

void StringPool::Destroy() {
  if (gStringPool == nullptr) return;
  gStringPool->Clear();
  delete gStringPool;
  gStringPool = nullptr;
}

void StringPool::Clear() { FreeChunks(); }

const char* StringPool::Intern(char* heapText) {
  if (heapText == nullptr) return nullptr;
  const char* pooled = Add(heapText);
  MemFree(heapText);
  return pooled;
}

const char* StringPool::Add(const char* text) {
  if (text == nullptr) return nullptr;
  const uint32_t n = uint32_t(strlen(text)) + 1;
  char* at = Place(n);
  memcpy(at, text, n);
  return at;
}

void StringPool::FreeChunks() { chunks_.Clear(); }

int StringPool::AddChunk(char* chunk) { return chunks_.Add(chunk); }

uint32_t StringPool::ChunkUsed(int i) const { return UsedOf(chunks_.At(i)); }

char* StringPool::Place(uint32_t n) {
  for (int i = 0; i < chunks_.Count(); ++i) {
    char* chunk = chunks_.At(i);
    const uint32_t used = UsedOf(chunk);
    if (used < kChunkTextBytes && n < kChunkTextBytes - used) {  // used + n < 16384
      SetUsed(chunk, used + n);
      return chunk + kUsedBytes + used;
    }
  }
  char* chunk = NewChunk(n < kChunkTextBytes ? kChunkTextBytes : n);
  SetUsed(chunk, n);
  AddChunk(chunk);
  return chunk + kUsedBytes;
}

char* StringPool::NewChunk(uint32_t textBytes) {
  return static_cast<char*>(MemAlloc(kUsedBytes + textBytes));
}
