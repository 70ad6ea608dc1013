#include "engine/rw_pool.h"

#include <cstring>

#include "engine/critical_error.h"
#include "engine/heap.h"
#include "engine/launcher.h"

namespace {
bool gReleased = false;

RwPoolEntry EntryAt(uint32_t i) { return RwPoolEntry::At(Globals(), i); }

bool NameIs(RwPoolEntry entry, const char* flat) {
  return strncmp(entry.RawName(), flat, kPoolNameBytes) == 0;
}

void ForgetContent(RwPoolEntry entry) {
  entry.SetSize(0);
  entry.SetCapacity(0);
  entry.SetBuffer(0);
}

// What an entry held goes back to the heap before the entry holds anything
// else. Only the module writes buffer addresses (free entries are cleared at
// load), so this never frees what the heap did not hand out.
void FreeContent(RwPoolEntry entry) {
  MemFree(HostPtr(entry.Buffer()));
  ForgetContent(entry);
}
}  // namespace

void RwPool::LoadEntry(RwPoolEntry entry) {
  uint8_t* raw = static_cast<uint8_t*>(HostPtr(entry.Record()));
  if (raw == nullptr) {
    ForgetContent(entry);  // a launcher entry without a record holds nothing
    return;
  }
  const PoolRecord record(raw);
  uint32_t size = record.Size();
  // No pool file can grow this big; a larger record is not trusted.
  if (size > kPoolFileMaxBytes) size = 0;
  uint8_t* buffer = static_cast<uint8_t*>(MemAlloc(size));
  memcpy(buffer, record.Content(), size);
  char name[kPoolNameBytes];
  memcpy(name, record.RawName(), kPoolNameBytes);
  name[kPoolNameBytes - 1] = 0;  // the record may fill all 32 bytes
  if (name[0] != 0) entry.SetName(name);
  entry.SetSize(size);
  entry.SetCapacity(size);
  entry.SetBuffer(HostAddr(buffer));
}

void RwPool::Load() {
  gReleased = false;
  for (uint32_t i = 0; i < kEntries; ++i) {
    RwPoolEntry entry = EntryAt(i);
    if (!entry.Used()) {
      ForgetContent(entry);  // whatever the launcher left in a free entry is not ours
      continue;
    }
    // The launcher may have written all 32 name bytes.
    entry.Bytes()[RwPoolEntry::kName + kPoolNameBytes - 1] = 0;
    LoadEntry(entry);
  }
}

// An entry created since command 1 has no record until the launcher makes
// one; freeing its content would lose it, so it stays in memory.
void RwPool::Release() {
  for (uint32_t i = 0; i < kEntries; ++i) {
    RwPoolEntry entry = EntryAt(i);
    if (!entry.Used() || entry.Record() == 0) continue;
    MemFree(HostPtr(entry.Buffer()));
    entry.SetBuffer(0);  // an open handle now reads nothing instead of freed memory
    entry.SetCapacity(0);
  }
  gReleased = true;
}

void RwPool::Reload() {
  for (uint32_t i = 0; i < kEntries; ++i) {
    RwPoolEntry entry = EntryAt(i);
    if (!entry.Used() || entry.Record() == 0) continue;
    MemFree(HostPtr(entry.Buffer()));  // 0 after a release; a stray reload must not leak
    LoadEntry(entry);
  }
  gReleased = false;
}

bool RwPool::Released() { return gReleased; }

bool RwPool::NamesAFile(const char* flat) {
  for (uint32_t i = 0; i < kPoolNameBytes && flat[i] != 0; ++i) {
    if (flat[i] != '~') return true;
  }
  return false;
}

void RwPool::FlattenName(const char* name, char out[kPoolNameBytes]) {
  uint32_t i = 0;
  for (; i + 1 < kPoolNameBytes && name[i] != 0; ++i) {
    const char c = name[i];
    out[i] = (c == '/' || c == '\\') ? '~' : c;
  }
  memset(out + i, 0, kPoolNameBytes - i);
}

uint8_t* RwPool::Find(const char* flat) {
  for (uint32_t i = 0; i < kEntries; ++i) {
    RwPoolEntry entry = EntryAt(i);
    if (entry.Used() && NameIs(entry, flat)) return entry.Bytes();
  }
  return nullptr;
}

uint8_t* RwPool::Claim(const char* flat) {
  for (uint32_t i = 0; i < kEntries; ++i) {
    RwPoolEntry entry = EntryAt(i);
    if (entry.Used()) continue;
    entry.SetName(flat);
    entry.SetRecord(0);  // the launcher makes one when it persists the file
    FreeContent(entry);
    return entry.Bytes();
  }
  CriticalError(3, "IO error", "RWVFS pool full");
}
