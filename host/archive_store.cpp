/*
 * Loads two archives into memory, describes them to the module through its globals, and answers
 * its requests for their bytes. The module image is loaded first, because its size is the storage
 * offset where the data archive begins. Requests by storage offset and by chunk handle both end in
 * Answer, which copies the bytes into one shared buffer and stores its address. The next
 * successful answer overwrites that buffer, so the module has to use the bytes before it asks
 * again.
 */
#include "host/archive_store.h"

#include <cstdio>
#include <cstring>

#include "engine/vfs_abi.h"
#include "host/program_name.h"
#include "host/regular_file.h"

namespace host {

namespace {
// The ids are also the upper halves of chunk handles, so they must fit in 16 bits.
constexpr uint32_t kModuleId = 1;
constexpr uint32_t kDataId = 2;

// The end record of an archive with no members.
const uint8_t kEmptyZip[22] = {'P', 'K', 5, 6};
const char kModuleStandIn[] = "Varnolt module image (launcher stand-in)\n";

std::vector<uint8_t> LoadArchive(const std::string& path, const uint8_t* fallback, size_t n,
                                 const char* what) {
  std::vector<uint8_t> bytes;
  std::string problem;
  // An empty path takes the fallback silently; a failed read is reported first.
  if (!path.empty()) {
    if (ReadRegularFile(path, kArchiveMaxBytes, &bytes, &problem)) return bytes;
    fprintf(stderr, "%s: %s %s %s; using an empty one\n", ProgramName(), what, path.c_str(),
            problem.c_str());
  }
  return std::vector<uint8_t>(fallback, fallback + n);
}

// Why the module will find nothing in an archive, or "": the end record
// (found as the module finds it, from the end back over at most a comment's
// length) is missing, or it counts no member.
std::string ZipProblem(const std::vector<uint8_t>& z) {
  constexpr size_t kEndBytes = 22, kMaxComment = 65535;
  if (z.size() < kEndBytes) return "its end record is not found";
  const size_t lowest = z.size() > kEndBytes + kMaxComment ? z.size() - kEndBytes - kMaxComment : 0;
  // Starts one past the last possible position because the test decrements: for exactly 22 bytes,
  // at goes from 1 to 0 and only offset 0 is tried. The unsigned index never passes below lowest.
  for (size_t at = z.size() - kEndBytes + 1; at-- > lowest;) {
    const uint8_t* p = z.data() + at;
    // The signature alone can occur by chance inside other bytes, so the comment length must also
    // fit before the end of the file; otherwise the search goes on backwards.
    if (LoadLE32(p) != 0x06054B50u || at + kEndBytes + LoadLE16(p + 20) > z.size()) continue;
    return LoadLE16(p + 10) == 0 ? "it holds no members" : "";
  }
  return "its end record is not found";
}

// Chunk handles name the archive and the page; 0 is never one.
uint32_t ChunkHandle(uint32_t id, uint32_t page) { return id << 16 | (page + 1); }
}  // namespace

ArchiveStore::ArchiveStore(Arena& arena, uint8_t* globals, const std::string& dataPath,
                           const std::string& modulePath, ArchivePaging paging)
    : arena_(arena) {
  module_.id = kModuleId;
  // The size less one leaves out the string's terminating zero.
  module_.bytes = LoadArchive(modulePath, reinterpret_cast<const uint8_t*>(kModuleStandIn),
                              sizeof kModuleStandIn - 1, "module image");
  data_.id = kDataId;
  data_.base = uint32_t(module_.bytes.size());
  data_.bytes = LoadArchive(dataPath, kEmptyZip, sizeof kEmptyZip, "data archive");
  // Said once, before the module's own complaint about the first file it misses.
  const std::string problem = dataPath.empty() ? "" : ZipProblem(data_.bytes);
  if (!problem.empty()) {
    fprintf(stderr, "%s: data archive %s is not readable: %s\n", ProgramName(),
            dataPath.c_str(), problem.c_str());
  }
  // One page is enough, since Answer refuses a larger count.
  answer_ = arena_.Alloc(kArchivePageBytes);
  Describe(module_, globals + eg::kArchiveExe, paging);
  Describe(data_, globals + eg::kArchiveData, paging);
}

void ArchiveStore::Describe(const Archive& archive, uint8_t* bytes, ArchivePaging paging) {
  ArchiveDescriptor descriptor(bytes);
  const uint32_t size = uint32_t(archive.bytes.size());
  descriptor.SetBase(archive.base);
  descriptor.SetSize(size);
  descriptor.SetHandle(archive.id);
  descriptor.SetChunked(paging != ArchivePaging::kRoutine);
  if (paging == ArchivePaging::kRoutine) return;
  // Rounds up, so a short last page counts: 70000 bytes make 3 pages of 32768.
  const uint32_t pages = (size + kArchivePageBytes - 1) / kArchivePageBytes;
  for (uint32_t page = 0; page < pages; ++page) {
    descriptor.SetChunkHandle(page, ChunkHandle(archive.id, page));
    // In the mixed mode, pages 0, 2, 4 and so on are copied into the arena as well; odd ones have
    // only their handle.
    if (paging != ArchivePaging::kChunksSomeResident || page % 2 != 0) continue;
    const uint32_t start = page * kArchivePageBytes;
    // The last page may be short: page 2 of 70000 bytes holds 70000 - 65536 = 4464.
    const uint32_t n = size - start < kArchivePageBytes ? size - start : kArchivePageBytes;
    const uint32_t resident = arena_.Alloc(n);
    memcpy(arena_.Ptr(resident), archive.bytes.data() + start, n);
    descriptor.SetResidentPage(page, resident);
  }
}

const ArchiveStore::Archive* ArchiveStore::ById(uint32_t id) const {
  if (id == kModuleId) return &module_;
  if (id == kDataId) return &data_;
  return nullptr;
}

void ArchiveStore::Answer(uint8_t* globals, const Archive* archive, uint64_t offset,
                          uint32_t count) {
  // Zero goes in first, so each refusal below can simply return. The offset is 64-bit, so adding
  // the count cannot wrap past the size check.
  StoreLE32(globals + eg::kRoutineAnswer, 0);
  if (archive == nullptr || count > kArchivePageBytes || offset + count > archive->bytes.size()) {
    return;
  }
  memcpy(arena_.Ptr(answer_), archive->bytes.data() + offset, count);
  StoreLE32(globals + eg::kRoutineAnswer, answer_);
}

void ArchiveStore::AnswerArchive(uint8_t* globals) {
  // Offset and count are stored big-endian in the request, but the handle little-endian.
  const uint32_t at = LoadBE32(globals + eg::kRequestOffsetBE);
  const uint32_t count = LoadBE32(globals + eg::kRequestCountBE);
  const Archive* archive = ById(LoadLE32(globals + eg::kRequestHandle));
  // Checked before the subtraction, which would wrap. With a module image of 1000 bytes, storage
  // offset 1500 is byte 500 of the data archive, and 999 is refused under its handle.
  if (archive != nullptr && at < archive->base) archive = nullptr;
  Answer(globals, archive, archive ? uint64_t(at) - archive->base : 0, count);
}

void ArchiveStore::AnswerChunk(uint8_t* globals) {
  const uint32_t offset = LoadBE32(globals + eg::kRequestOffsetBE);
  const uint32_t count = LoadBE32(globals + eg::kRequestCountBE);
  const uint32_t handle = LoadLE32(globals + eg::kRequestHandle);
  const Archive* archive = ById(handle >> 16);
  // Handle 0x20003 means archive 2, page 2. A low half of 0 wraps to the largest value, which the
  // page limit then refuses.
  const uint32_t page = (handle & 0xFFFF) - 1;
  // A read may not cross its page's end: offset 32760 allows 8 bytes, not 9.
  if (page >= kArchiveMaxPages || uint64_t(offset) + count > kArchivePageBytes) archive = nullptr;
  Answer(globals, archive, uint64_t(page) * kArchivePageBytes + offset, count);
}

}  // namespace host
