// The virtual file layer. Archive reads are split at 32 KB page boundaries:
// a page is either asked of launcher routine 0 (offset in the launcher's
// storage), copied from a page the launcher keeps resident, or asked of
// routine 1 by its chunk handle. Pool files are plain heap buffers that grow
// on write (MemRealloc to exactly the new end) up to 63000 bytes.
#include "engine/vfs.h"

#include <cstring>

#include "engine/critical_error.h"
#include "engine/heap_object.h"
#include "engine/host_hooks.h"
#include "engine/launcher.h"
#include "engine/rw_pool.h"
#include "engine/vfs_abi.h"

struct VfsFile : HeapObject {
  uint8_t* archive;  // its ArchiveDescriptor, or null
  uint8_t* entry;    // its RwPoolEntry, or null
  uint32_t write;    // 1 when opened for writing
  uint32_t position;
};

namespace {

struct ArchiveSlot {
  char name[28];
  uint32_t descriptor;  // launcher address of its ArchiveDescriptor
};
ArchiveSlot gArchives[2];

const ArchiveSlot* FindArchive(const char* name) {
  for (const ArchiveSlot& slot : gArchives) {
    if (slot.descriptor != 0 && strcmp(slot.name, name) == 0) return &slot;
  }
  return nullptr;
}

// A descriptor cannot express more than 220 pages; bytes past them do not exist.
uint32_t ArchiveSize(const uint8_t* descriptor) {
  const uint32_t size = ArchiveDescriptor(const_cast<uint8_t*>(descriptor)).Size();
  return size < kArchiveMaxBytes ? size : kArchiveMaxBytes;
}

uint32_t FileSize(const VfsFile* file) {
  if (file->archive != nullptr) return ArchiveSize(file->archive);
  return RwPoolEntry(file->entry).Size();
}

// itemSize x count, cut to what lies between the position and end.
uint32_t WantedBytes(uint32_t itemSize, uint32_t count, uint32_t position, uint32_t end) {
  const uint64_t n = uint64_t(itemSize) * count;
  const uint32_t left = position < end ? end - position : 0;
  return n < left ? uint32_t(n) : left;
}

// Null when the launcher produced no answer.
const uint8_t* AnswerBytes() {
  return static_cast<const uint8_t*>(HostPtr(GlobalU32(eg::kRoutineAnswer)));
}

void SetRequest(uint32_t offset, uint32_t count, uint32_t handle) {
  SetGlobalBE32(eg::kRequestOffsetBE, offset);
  SetGlobalBE32(eg::kRequestCountBE, count);
  SetGlobalU32(eg::kRequestHandle, handle);  // the launcher's value, unchanged
  SetGlobalU32(eg::kRoutineAnswer, 0);
}

// The two launcher routines: routine 0 reads at an offset of the launcher's
// storage, routine 1 within one chunk. Null when nothing was delivered.
const uint8_t* HostReadArchive(ArchiveDescriptor archive, uint32_t offset, uint32_t k) {
  SetRequest(archive.Base() + offset, k, archive.Handle());
  HostCallService(0);
  return AnswerBytes();
}

const uint8_t* HostReadChunk(ArchiveDescriptor archive, uint32_t page, uint32_t offset,
                             uint32_t k) {
  SetRequest(offset, k, archive.ChunkHandle(page));
  HostCallService(1);
  return AnswerBytes();
}

const uint8_t* PageBytes(ArchiveDescriptor archive, uint32_t page, uint32_t offset, uint32_t k) {
  if (!archive.Chunked()) return HostReadArchive(archive, page * kArchivePageBytes + offset, k);
  if (const uint32_t resident = archive.ResidentPage(page)) {
    return static_cast<const uint8_t*>(HostPtr(resident)) + offset;
  }
  return HostReadChunk(archive, page, offset, k);
}

uint32_t ReadArchive(VfsFile* file, uint8_t* dst, uint32_t n) {
  const ArchiveDescriptor archive(file->archive);
  uint32_t done = 0;
  while (done < n) {
    const uint32_t page = file->position / kArchivePageBytes;
    const uint32_t offset = file->position % kArchivePageBytes;
    const uint32_t rest = kArchivePageBytes - offset;
    const uint32_t k = rest < n - done ? rest : n - done;
    const uint8_t* bytes = page < kArchiveMaxPages ? PageBytes(archive, page, offset, k) : nullptr;
    if (bytes == nullptr) break;  // the launcher could not deliver: a short read
    memcpy(dst + done, bytes, k);
    done += k;
    file->position += k;
  }
  return done;
}

uint32_t ReadPool(VfsFile* file, uint8_t* dst, uint32_t n) {
  const RwPoolEntry entry(file->entry);
  // Between commands 5 and 6 the content is gone.
  const uint8_t* buffer = static_cast<const uint8_t*>(HostPtr(entry.Buffer()));
  if (buffer == nullptr) return 0;
  memcpy(dst, buffer + file->position, n);
  file->position += n;
  return n;
}

VfsFile* NewFile(uint8_t* archive, uint8_t* entry, bool write) {
  VfsFile* file = new VfsFile;
  file->archive = archive;
  file->entry = entry;
  file->write = write ? 1 : 0;
  file->position = 0;
  return file;
}

VfsFile* OpenPoolFile(const char* name, bool write) {
  if (RwPool::Released()) return nullptr;
  char flat[kPoolNameBytes];
  RwPool::FlattenName(name, flat);
  if (!RwPool::NamesAFile(flat)) return nullptr;
  uint8_t* entry = RwPool::Find(flat);
  if (entry == nullptr) {
    if (!write) return nullptr;
    entry = RwPool::Claim(flat);
  }
  if (write) RwPoolEntry(entry).SetSize(0);  // "w" empties the file, keeps its buffer
  return NewFile(nullptr, entry, write);
}

void MakeRoom(RwPoolEntry entry, uint64_t end) {
  if (end <= entry.Capacity()) return;
  if (end > kPoolFileMaxBytes) CriticalError(3, "RW error (overwrite)", entry.RawName());
  void* buffer = MemRealloc(HostPtr(entry.Buffer()), size_t(end));
  entry.SetBuffer(HostAddr(buffer));
  entry.SetCapacity(uint32_t(end));
}

}  // namespace

void VfsMount() {
  const struct {
    const char* name;
    uint32_t offset;
  } kArchives[2] = {{"data.zip", eg::kArchiveData}, {"varnolt.exe", eg::kArchiveExe}};
  for (int i = 0; i < 2; ++i) {
    strncpy(gArchives[i].name, kArchives[i].name, sizeof gArchives[i].name - 1);
    gArchives[i].descriptor = HostAddr(Globals() + kArchives[i].offset);
  }
  RwPool::Load();
}

void HostReleasePool() { RwPool::Release(); }
void HostReloadPool() { RwPool::Reload(); }

VfsFile* VfsOpen(const char* name, const char* mode) {
  if (name == nullptr) return nullptr;
  if (const ArchiveSlot* slot = FindArchive(name)) {
    return NewFile(static_cast<uint8_t*>(HostPtr(slot->descriptor)), nullptr, false);
  }
  return OpenPoolFile(name, mode != nullptr && strchr(mode, 'w') != nullptr);
}

uint32_t VfsRead(void* dst, uint32_t itemSize, uint32_t count, VfsFile* file) {
  if (file == nullptr || itemSize == 0) return 0;
  const uint32_t n = WantedBytes(itemSize, count, file->position, FileSize(file));
  if (n == 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(dst);
  const uint32_t got = file->archive ? ReadArchive(file, out, n) : ReadPool(file, out, n);
  return got / itemSize;
}

uint32_t VfsWrite(const void* src, uint32_t itemSize, uint32_t count, VfsFile* file) {
  if (file == nullptr) return 0;
  if (file->archive != nullptr) CriticalError(3, "IO error", "Write attempt to a readonly VFS");
  // A read handle does not write, and neither does one whose content the
  // launcher has taken away (command 5).
  if (file->write == 0 || itemSize == 0 || RwPool::Released()) return 0;
  const uint64_t n = uint64_t(itemSize) * count;
  if (n == 0) return 0;
  RwPoolEntry entry(file->entry);
  const uint64_t end = file->position + n;
  MakeRoom(entry, end);
  uint8_t* buffer = static_cast<uint8_t*>(HostPtr(entry.Buffer()));
  memcpy(buffer + file->position, src, size_t(n));
  file->position = uint32_t(end);
  if (file->position > entry.Size()) entry.SetSize(file->position);
  return count;
}

uint32_t VfsSizeOf(VfsFile* file) {
  VfsSeek(file, 0, 2);
  const uint32_t size = VfsTell(file);
  VfsSeek(file, 0, 0);
  return size;
}

bool VfsReadAt(VfsFile* file, uint32_t offset, void* dst, uint32_t n) {
  if (file == nullptr || offset > FileSize(file)) return false;
  file->position = offset;
  return VfsRead(dst, 1, n, file) == n;
}

int VfsSeek(VfsFile* file, int32_t offset, int whence) {
  if (file == nullptr) return -1;
  const int64_t size = FileSize(file);
  int64_t target = file->position;
  if (whence == 0) target = offset;
  if (whence == 1) target = int64_t(file->position) + offset;
  if (whence == 2) target = size + offset;
  if (target < 0) target = 0;
  if (target > size) target = size;
  file->position = uint32_t(target);
  return 0;
}

uint32_t VfsTell(const VfsFile* file) { return file ? file->position : 0; }

int VfsClose(VfsFile* file) {
  const int result = file == nullptr ? 1 : 0;
  delete file;
  LeaveRequest(kRequestFileClosed);
  return result;
}
