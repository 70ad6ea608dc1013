/*
 * Turns one member's stretch of the archive file into a stream of uncompressed bytes. Create finds
 * where the data starts and sets up the counters; Read then trims each request to the bytes still
 * owed and hands it to the stored or the deflated path. Both paths take their input from one
 * buffer that Refill loads in order, and both lower uncompressedLeft_ by what they deliver.
 * Reading only goes forward, so starting over takes a new reader.
 */
#include "engine/zip_entry_reader.h"

#include <cstring>

#include "engine/byte_order.h"
#include "engine/heap.h"
#include "engine/vfs.h"

namespace {
constexpr uint32_t kLocalHeaderBytes = 30;
// One call never reports more than fits a positive 32-bit result.
constexpr uint32_t kMaxReadBytes = 1u << 30;

voidpf ZAlloc(voidpf, uInt items, uInt size) {
  // The product is taken in 64 bits because 65536 items of 65536 bytes would wrap to 0 in 32.
  const uint64_t n = uint64_t(items) * size;
  return n > 0x7FFFFFFFu ? Z_NULL : MemAlloc(size_t(n));
}
void ZFree(voidpf, voidpf p) { MemFree(p); }

// The data starts behind the local header, whose name and extra lengths
// may differ from the central ones (tools write other extra fields there).
int DataOffset(VfsFile* file, uint32_t fileSize, const ZipMember& member, uint32_t* offset) {
  uint8_t local[kLocalHeaderBytes];
  if (uint64_t(member.localHeaderOffset) + kLocalHeaderBytes > fileSize) return kZipBadArchive;
  if (!VfsReadAt(file, member.localHeaderOffset, local, kLocalHeaderBytes)) return kZipReadError;
  if (LoadLE32(local) != 0x04034B50u) return kZipBadArchive;
  // A header at 100 with an 8-byte name and 4 extra bytes puts the data at 142. The 64-bit sum
  // cannot wrap past the size check below.
  const uint64_t start = uint64_t(member.localHeaderOffset) + kLocalHeaderBytes +
                         LoadLE16(local + 26) + LoadLE16(local + 28);
  if (start + member.compressedSize > fileSize) return kZipBadArchive;
  *offset = uint32_t(start);
  return kZipOk;
}
}  // namespace

ZipEntryReader* ZipEntryReader::Create(VfsFile* file, uint32_t fileSize, const ZipMember& member,
                                       int* code) {
  uint32_t dataOffset = 0;
  *code = DataOffset(file, fileSize, member, &dataOffset);
  if (*code != kZipOk) return nullptr;
  ZipEntryReader* reader = new ZipEntryReader;
  reader->file_ = file;
  reader->dataOffset_ = dataOffset;
  reader->compressedLeft_ = member.compressedSize;
  reader->uncompressedLeft_ = member.uncompressedSize;
  reader->stored_ = member.Stored();
  reader->input_ = static_cast<uint8_t*>(MemAlloc(kInputBytes));
  // On failure streamReady_ is still false, so the destructor frees the buffer without calling
  // inflateEnd.
  if (!reader->stored_ && !reader->StartInflate()) {
    delete reader;
    *code = kZipNoMemory;
    return nullptr;
  }
  return reader;
}

ZipEntryReader::~ZipEntryReader() {
  if (streamReady_) inflateEnd(&stream_);
  MemFree(input_);
}

bool ZipEntryReader::StartInflate() {
  stream_.zalloc = ZAlloc;
  stream_.zfree = ZFree;
  stream_.opaque = Z_NULL;
  stream_.next_in = Z_NULL;
  stream_.avail_in = 0;
  // zlib reads the allocator and input fields during this call, so they are set first.
  streamReady_ = inflateInit2(&stream_, -15) == Z_OK;  // raw deflate, no zlib header
  return streamReady_;
}

int ZipEntryReader::Refill() {
  // 20000 compressed bytes arrive as 8192, 8192 and 3616.
  const uint32_t want = compressedLeft_ < kInputBytes ? compressedLeft_ : kInputBytes;
  if (!VfsReadAt(file_, dataOffset_ + compressedRead_, input_, want)) return kZipReadError;
  compressedRead_ += want;
  compressedLeft_ -= want;
  inputPos_ = 0;
  inputLen_ = want;
  stream_.next_in = input_;
  stream_.avail_in = want;
  return kZipOk;
}

int32_t ZipEntryReader::Read(void* dst, uint32_t n) {
  if (n > uncompressedLeft_) n = uncompressedLeft_;
  if (n > kMaxReadBytes) n = kMaxReadBytes;
  if (n == 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(dst);
  return stored_ ? ReadStored(out, n) : ReadDeflated(out, n);
}

bool ZipEntryReader::ReadExactly(void* dst, uint32_t n) {
  uint8_t* out = static_cast<uint8_t*>(dst);
  uint32_t done = 0;
  while (done < n) {
    const int32_t got = Read(out + done, n - done);
    // A 0 counts as failure too; otherwise a member that ends early would keep this loop running
    // forever.
    if (got <= 0) return false;
    done += uint32_t(got);
  }
  return true;
}

// A member whose data ends before its stated size stops with a read error
// instead of waiting for bytes that never come.
int32_t ZipEntryReader::ReadStored(uint8_t* dst, uint32_t n) {
  uint32_t done = 0;
  while (done < n) {
    // Both start at 0, so the first read refills as well.
    if (inputPos_ == inputLen_) {
      if (compressedLeft_ == 0) break;
      if (Refill() != kZipOk) return kZipReadError;
    }
    const uint32_t buffered = inputLen_ - inputPos_;
    const uint32_t k = buffered < n - done ? buffered : n - done;
    memcpy(dst + done, input_ + inputPos_, k);
    inputPos_ += k;
    done += k;
  }
  uncompressedLeft_ -= done;
  return done > 0 ? int32_t(done) : kZipReadError;
}

int32_t ZipEntryReader::ReadDeflated(uint8_t* dst, uint32_t n) {
  if (streamEnded_) return 0;
  stream_.next_out = dst;
  stream_.avail_out = n;
  bool stalled = false;
  while (stream_.avail_out > 0 && !stalled) {
    // Refill overwrites the buffer from its start, so it waits until zlib has used all input. With
    // nothing left to load, inflate still runs, since it may hold output that did not fit earlier.
    if (stream_.avail_in == 0 && compressedLeft_ > 0 && Refill() != kZipOk) return kZipReadError;
    const int result = inflate(&stream_, Z_SYNC_FLUSH);
    if (result == Z_STREAM_END) {
      streamEnded_ = true;
      break;
    }
    // No input left and none to come: the stream is cut short.
    stalled = result == Z_BUF_ERROR;
    if (result == Z_NEED_DICT) return Z_DATA_ERROR;
    // Z_BUF_ERROR is negative as well, but only ends the loop, so bytes already produced are still
    // delivered.
    if (result < 0 && !stalled) return result;
  }
  const uint32_t done = n - stream_.avail_out;
  uncompressedLeft_ -= done;
  // A cut stream first returns what it had; the next call, which gets nothing, reports the error.
  if (done == 0 && stalled) return kZipReadError;
  return int32_t(done);
}
