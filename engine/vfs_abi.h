// Wire layouts of the file layer shared with the launcher: the archive
// descriptors at EngineGlobals 380 and 2156, the 128 file-pool entries at
// 3940 and the launcher's record of a pool file. Each is a view over the raw
// bytes, read and written field by field with its width and byte order, so
// both sides agree without struct overlays. Addresses are launcher addresses.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/host_addr.h"
#include "engine/launcher_abi.h"

// Archives are read in pages of 32 KB; a descriptor has room for 220 pages.
constexpr uint32_t kArchivePageBytes = 32768;
constexpr uint32_t kArchiveMaxPages = 220;
constexpr uint32_t kArchiveMaxBytes = kArchivePageBytes * kArchiveMaxPages;  // 7208960

// Pool files: 128 entries, names of at most 31 characters, at most 63000
// bytes of content each.
constexpr uint32_t kPoolNameBytes = 32;
constexpr uint32_t kPoolFileMaxBytes = 63000;

// Writes a pool name field: at most 31 characters, zero-padded to 32 bytes.
inline void StorePoolName(uint8_t* field, const char* name) {
  memset(field, 0, kPoolNameBytes);
  for (uint32_t i = 0; i + 1 < kPoolNameBytes && name[i] != 0; ++i) field[i] = uint8_t(name[i]);
}

class ArchiveDescriptor {
 public:
  static constexpr uint32_t kBaseBE = 0;        // offset in the launcher's storage
  static constexpr uint32_t kSize = 4;          // bytes, module order
  static constexpr uint32_t kHandle = 8;        // routine 0's handle, passed unchanged
  static constexpr uint32_t kChunked = 12;      // 0: routine 0; else 32 KB chunks
  static constexpr uint32_t kResident = 16;     // per page: address of resident bytes or 0
  static constexpr uint32_t kChunkHandles = 896;  // per page: routine 1's handle
  static constexpr uint32_t kBytes = 1776;

  explicit ArchiveDescriptor(uint8_t* bytes) : p_(bytes) {}

  uint32_t Base() const { return LoadBE32(p_ + kBaseBE); }
  uint32_t Size() const { return LoadLE32(p_ + kSize); }
  uint32_t Handle() const { return LoadLE32(p_ + kHandle); }
  bool Chunked() const { return LoadLE32(p_ + kChunked) != 0; }
  uint32_t ResidentPage(uint32_t page) const { return LoadLE32(p_ + kResident + 4 * page); }
  uint32_t ChunkHandle(uint32_t page) const { return LoadLE32(p_ + kChunkHandles + 4 * page); }

  void SetBase(uint32_t v) { StoreBE32(p_ + kBaseBE, v); }
  void SetSize(uint32_t v) { StoreLE32(p_ + kSize, v); }
  void SetHandle(uint32_t v) { StoreLE32(p_ + kHandle, v); }
  void SetChunked(bool v) { StoreLE32(p_ + kChunked, v ? 1 : 0); }
  void SetResidentPage(uint32_t page, uint32_t addr) {
    StoreLE32(p_ + kResident + 4 * page, addr);
  }
  void SetChunkHandle(uint32_t page, uint32_t h) { StoreLE32(p_ + kChunkHandles + 4 * page, h); }

 private:
  uint8_t* p_;
};

static_assert(ArchiveDescriptor::kBytes == eg::kArchiveDescriptorSize);
static_assert(ArchiveDescriptor::kChunkHandles ==
              ArchiveDescriptor::kResident + 4 * kArchiveMaxPages);
static_assert(ArchiveDescriptor::kBytes == ArchiveDescriptor::kChunkHandles + 4 * kArchiveMaxPages);

class RwPoolEntry {
 public:
  static constexpr uint32_t kName = 0;      // char[32]; first byte 0 = free entry
  static constexpr uint32_t kSize = 32;     // bytes of content
  static constexpr uint32_t kCapacity = 36; // bytes allocated for the content
  static constexpr uint32_t kRecord = 40;   // the launcher's record, written by it
  static constexpr uint32_t kBuffer = 44;   // content on the engine heap, or 0
  static constexpr uint32_t kUnused = 48;
  static constexpr uint32_t kBytes = 52;

  explicit RwPoolEntry(uint8_t* bytes) : p_(bytes) {}
  // Entry i of the pool inside EngineGlobals.
  static RwPoolEntry At(uint8_t* globals, uint32_t i) {
    return RwPoolEntry(globals + eg::kFilePool + kBytes * i);
  }

  bool Used() const { return p_[kName] != 0; }
  // The name field; not necessarily terminated when the launcher wrote 32 bytes.
  const char* RawName() const { return reinterpret_cast<const char*>(p_ + kName); }
  uint8_t* Bytes() const { return p_; }
  uint32_t Size() const { return LoadLE32(p_ + kSize); }
  uint32_t Capacity() const { return LoadLE32(p_ + kCapacity); }
  uint32_t Record() const { return LoadLE32(p_ + kRecord); }
  uint32_t Buffer() const { return LoadLE32(p_ + kBuffer); }

  void SetName(const char* name) { StorePoolName(p_ + kName, name); }
  void SetSize(uint32_t v) { StoreLE32(p_ + kSize, v); }
  void SetCapacity(uint32_t v) { StoreLE32(p_ + kCapacity, v); }
  void SetRecord(uint32_t v) { StoreLE32(p_ + kRecord, v); }
  void SetBuffer(uint32_t v) { StoreLE32(p_ + kBuffer, v); }

 private:
  uint8_t* p_;
};

static_assert(RwPoolEntry::kBytes == eg::kPoolEntrySize);
static_assert(RwPoolEntry::kSize == RwPoolEntry::kName + kPoolNameBytes);
static_assert(RwPoolEntry::kCapacity == RwPoolEntry::kSize + 4);
static_assert(RwPoolEntry::kRecord == RwPoolEntry::kCapacity + 4);
static_assert(RwPoolEntry::kBuffer == RwPoolEntry::kRecord + 4);
static_assert(RwPoolEntry::kUnused == RwPoolEntry::kBuffer + 4);
static_assert(RwPoolEntry::kBytes == RwPoolEntry::kUnused + 4);

// The launcher's record of one pool file: {name char[32], size u32 BE,
// content}. The launcher owns it; the module only reads it.
class PoolRecord {
 public:
  static constexpr uint32_t kName = 0;
  static constexpr uint32_t kSizeBE = 32;
  static constexpr uint32_t kContent = 36;

  explicit PoolRecord(uint8_t* bytes) : p_(bytes) {}

  const char* RawName() const { return reinterpret_cast<const char*>(p_ + kName); }
  uint32_t Size() const { return LoadBE32(p_ + kSizeBE); }
  uint8_t* Content() const { return p_ + kContent; }

  void SetName(const char* name) { StorePoolName(p_ + kName, name); }
  void SetSize(uint32_t v) { StoreBE32(p_ + kSizeBE, v); }

 private:
  uint8_t* p_;
};

static_assert(PoolRecord::kContent == PoolRecord::kSizeBE + 4);
