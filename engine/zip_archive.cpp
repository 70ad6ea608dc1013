// Opening walks back from the end of the file for the end record, reads the
// directory it names in one piece and indexes it in two passes: the first
// checks every header (signature, lengths inside the copy, sizes inside the
// archive), the second writes the NUL behind each name, which may land on
// the next header's signature; hence the order.
#include "engine/zip_archive.h"

#include "engine/byte_order.h"
#include "engine/heap.h"
#include "engine/string_util.h"
#include "engine/vfs.h"

namespace {
constexpr uint32_t kEndRecordBytes = 22;
constexpr uint32_t kMaxCommentBytes = 65535;
constexpr uint32_t kScanStep = 1024;
constexpr uint32_t kEndSignature = 0x06054B50u;      // "PK\5\6"
constexpr uint32_t kCentralSignature = 0x02014B50u;  // "PK\1\2"
// Deflate cannot expand by more than this; a member claiming more is broken.
constexpr uint64_t kMaxInflateRatio = 1032;

// A signature is an end record only when the record and its comment fit in
// the file; so a comment that happens to hold the signature is passed over.
bool IsEndRecord(VfsFile* file, uint32_t at, uint32_t size) {
  uint8_t record[kEndRecordBytes];
  if (uint64_t(at) + kEndRecordBytes > size || !VfsReadAt(file, at, record, kEndRecordBytes)) {
    return false;
  }
  return uint64_t(at) + kEndRecordBytes + LoadLE16(record + 20) <= size;
}

// Scans windows of 1024 bytes (plus 4 of overlap) from the end backwards,
// each from its end.
bool FindEndRecord(VfsFile* file, uint32_t size, uint32_t* found) {
  if (size < kEndRecordBytes) return false;
  const uint32_t reach = kMaxCommentBytes + kEndRecordBytes;
  const uint32_t lowest = size > reach ? size - reach : 0;
  uint8_t window[kScanStep + 4];
  for (uint32_t end = size; end > lowest;) {
    const uint32_t start = end - lowest > kScanStep ? end - kScanStep : lowest;
    const uint32_t readEnd = end + 4 < size ? end + 4 : size;
    if (!VfsReadAt(file, start, window, readEnd - start)) return false;
    for (uint32_t i = readEnd - start; i >= 4; --i) {
      const uint32_t at = start + i - 4;
      if (LoadLE32(window + i - 4) == kEndSignature && IsEndRecord(file, at, size)) {
        *found = at;
        return true;
      }
    }
    end = start;
  }
  return false;
}

bool SaneMember(const ZipMember& m, uint32_t archiveSize) {
  if (m.compressedSize > archiveSize) return false;
  if (uint64_t(m.localHeaderOffset) + 30 + m.compressedSize > archiveSize) return false;
  return m.uncompressedSize <= kMaxInflateRatio * (uint64_t(m.compressedSize) + 1);
}

}  // namespace

ZipArchive* ZipArchive::Open(const char* path) {
  VfsFile* file = VfsOpen(path, "rb");
  if (file == nullptr) return nullptr;
  ZipArchive* archive = new ZipArchive;
  archive->file_ = file;
  archive->fileSize_ = VfsSizeOf(file);
  uint32_t endRecord = 0;
  // An archive without members (a lone end record) serves nothing: it does
  // not open.
  if (!FindEndRecord(file, archive->fileSize_, &endRecord) ||
      archive->ReadDirectory(endRecord) != kZipOk || archive->entryCount_ == 0 ||
      archive->BuildIndex() != kZipOk) {
    Close(archive);
    return nullptr;
  }
  archive->MakeCurrent(0);
  return archive;
}

void ZipArchive::Close(ZipArchive* archive) { delete archive; }

ZipArchive::~ZipArchive() {
  CloseEntry();
  MemFree(index_);
  MemFree(directory_);
  VfsClose(file_);
}

int ZipArchive::ReadDirectory(uint32_t endRecord) {
  uint8_t record[kEndRecordBytes];
  if (!VfsReadAt(file_, endRecord, record, kEndRecordBytes)) return kZipReadError;
  const uint16_t thisDisk = LoadLE16(record + 4);
  const uint16_t directoryDisk = LoadLE16(record + 6);
  const uint16_t entriesHere = LoadLE16(record + 8);
  entryCount_ = LoadLE16(record + 10);
  directorySize_ = LoadLE32(record + 12);
  directoryOffset_ = LoadLE32(record + 16);
  if (thisDisk != 0 || directoryDisk != 0 || entriesHere != entryCount_) return kZipBadArchive;
  if (uint64_t(directoryOffset_) + directorySize_ > endRecord) return kZipBadArchive;
  if (uint64_t(entryCount_) * ZipMember::kHeaderBytes > directorySize_) return kZipBadArchive;
  directory_ = static_cast<uint8_t*>(MemAlloc(directorySize_ + 1));
  directory_[directorySize_] = 0;
  if (!VfsReadAt(file_, directoryOffset_, directory_, directorySize_)) return kZipReadError;
  return kZipOk;
}

int ZipArchive::BuildIndex() {
  uint32_t position = 0;
  for (uint32_t i = 0; i < entryCount_; ++i) {
    if (uint64_t(position) + ZipMember::kHeaderBytes > directorySize_) return kZipBadArchive;
    const uint8_t* header = directory_ + position;
    if (LoadLE32(header) != kCentralSignature) return kZipBadArchive;
    const ZipMember member = DecodeZipMember(header);
    if (uint64_t(position) + member.HeaderSpan() > directorySize_) return kZipBadArchive;
    if (!SaneMember(member, fileSize_)) return kZipBadArchive;
    position += member.HeaderSpan();
  }
  index_ = static_cast<IndexEntry*>(MemAlloc(sizeof(IndexEntry) * entryCount_));
  position = 0;
  for (uint32_t i = 0; i < entryCount_; ++i) {
    const ZipMember member = DecodeZipMember(directory_ + position);
    char* name = reinterpret_cast<char*>(directory_ + position + ZipMember::kHeaderBytes);
    for (uint32_t k = 0; k < member.nameLength; ++k) {
      if (name[k] == '\\') name[k] = '/';
    }
    name[member.nameLength] = 0;  // inside the copy: at most its extra byte
    index_[i] = IndexEntry{name, i, position};
    position += member.HeaderSpan();
  }
  return kZipOk;
}

void ZipArchive::MakeCurrent(uint32_t i) {
  currentNumber_ = index_[i].number;
  currentPosition_ = index_[i].position;
  current_ = DecodeZipMember(directory_ + currentPosition_);
  currentValid_ = true;
}

int ZipArchive::Locate(const char* name) {
  if (name == nullptr) return kZipBadParam;
  char wanted[kMaxNameChars + 1];
  uint32_t n = 0;
  for (; name[n] != 0; ++n) {
    if (n == kMaxNameChars) return kZipBadParam;
    wanted[n] = name[n] == '\\' ? '/' : name[n];
  }
  wanted[n] = 0;
  for (uint32_t i = 0; i < entryCount_; ++i) {
    if (EqualNoCase(index_[i].name, wanted)) {
      MakeCurrent(i);
      return kZipOk;
    }
  }
  return kZipEndOfList;
}

ZipEntryReader* ZipArchive::NewReader(int* code) {
  if (!currentValid_) {
    *code = kZipBadParam;
    return nullptr;
  }
  return ZipEntryReader::Create(file_, fileSize_, current_, code);
}

int ZipArchive::OpenEntry() {
  CloseEntry();
  int code = kZipOk;
  open_ = NewReader(&code);
  return code;
}

int32_t ZipArchive::ReadEntry(void* dst, uint32_t n) {
  if (open_ == nullptr) return kZipBadParam;
  return open_->Read(dst, n);
}

int ZipArchive::CloseEntry() {
  delete open_;
  open_ = nullptr;
  return kZipOk;
}
