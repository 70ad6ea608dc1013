// The read state of one zip member: an 8192-byte input buffer over the
// archive file and, for deflated members, a raw-deflate zlib stream whose
// memory comes from the engine heap. Made by ZipArchive for its current
// member; each reader seeks before it reads, so several may share one file.
// The archive file must outlive the reader.
#pragma once

#include <zlib.h>

#include <cstdint>

#include "engine/heap_object.h"
#include "engine/zip_member.h"

struct VfsFile;

class ZipEntryReader : public HeapObject {
 public:
  static constexpr uint32_t kInputBytes = 8192;

  // Reads the member's local header to find where its data begins. Null,
  // with *code set to a zip result code, when the member is broken.
  static ZipEntryReader* Create(VfsFile* file, uint32_t fileSize, const ZipMember& member,
                                int* code);
  ~ZipEntryReader();
  ZipEntryReader(const ZipEntryReader&) = delete;
  ZipEntryReader& operator=(const ZipEntryReader&) = delete;

  // Bytes delivered (0 at the end), or a negative zip or zlib result code.
  int32_t Read(void* dst, uint32_t n);
  // Exactly n bytes, or false on an error or when the member ends first.
  bool ReadExactly(void* dst, uint32_t n);
  uint32_t Remaining() const { return uncompressedLeft_; }

 private:
  ZipEntryReader() = default;
  bool StartInflate();
  // 0, or -1 when the archive gave fewer bytes than it should.
  int Refill();
  int32_t ReadStored(uint8_t* dst, uint32_t n);
  int32_t ReadDeflated(uint8_t* dst, uint32_t n);

  VfsFile* file_ = nullptr;
  uint8_t* input_ = nullptr;
  uint32_t dataOffset_ = 0;
  uint32_t compressedRead_ = 0;
  uint32_t compressedLeft_ = 0;
  uint32_t uncompressedLeft_ = 0;
  uint32_t inputPos_ = 0;   // stored members: next unread byte of input_
  uint32_t inputLen_ = 0;
  bool stored_ = true;
  bool streamReady_ = false;
  bool streamEnded_ = false;
  z_stream stream_{};
};
