// Reading keeps one count, the bytes of the file not yet claimed by a field
// (from the handle's size). A field claims its bytes before anything is
// read or allocated, so a length the file cannot back is refused outright,
// and a failed file never reaches the reader again. Writing is the codec's
// RecordWriter over a RecordBuffer limited to what one pool file may hold,
// so an oversized save stops collecting and is refused before the pool
// entry is opened.
#include "game/record_file.h"

#include <cstring>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/record_reader.h"
#include "engine/vfs_abi.h"
#include "game/pool_files.h"
#include "game/string_pool.h"

RecordFile::RecordFile() : buffer_(kPoolFileMaxBytes), writer_(&buffer_) {}

RecordFile::~RecordFile() {
  EndRead();
  buffer_.Release();
}

// ---- opening and closing --------------------------------------------------

bool RecordFile::KeepPath(const char* path) {
  path_[0] = 0;
  if (path == nullptr) return false;
  const size_t n = strlen(path);
  if (n >= kPathBytes) return false;
  memcpy(path_, path, n + 1);
  return true;
}

// Drops whatever is open, unsaved, and starts a fresh session.
void RecordFile::Reset(uint32_t mode) {
  EndRead();
  buffer_.Release();
  writing_ = false;
  writer_.Reset();
  failed_ = false;
  mode_ = mode;
}

int RecordFile::OpenWrite(const char* path) {
  Reset(kModeWrite);
  if (!KeepPath(path)) {
    failed_ = true;
    return 0;
  }
  writing_ = true;
  writer_.Magic();
  return 1;
}

int RecordFile::Close() {
  if (reader_ != nullptr) {
    EndRead();
    return 1;
  }
  return writing_ ? EndWrite() : 0;
}

int RecordFile::OpenRead(const char* path) {
  Reset(kModeRead);
  if (KeepPath(path) && gFileSystem != nullptr) handle_ = gFileSystem->Open(path);
  return StartReading();
}

int RecordFile::OpenReadPlayerFile(const char* path) {
  Reset(kModeRead);
  if (KeepPath(path)) handle_ = OpenPlayerFile(path);
  return StartReading();
}

int RecordFile::StartReading() {
  if (handle_ != nullptr) {
    reader_ = new RecordReader(handle_, kReaderBytes);
    left_ = handle_->size;
    if (Field8() == kRecordMagic) {
      version_ = 1;
      return 1;
    }
  }
  EndRead();
  failed_ = true;
  return 0;
}

void RecordFile::EndRead() {
  delete reader_;
  reader_ = nullptr;
  if (handle_ != nullptr && gFileSystem != nullptr) gFileSystem->Close(handle_);
  handle_ = nullptr;
  left_ = 0;
}

int RecordFile::EndWrite() {
  writing_ = false;
  const bool saved = !Failed() && gFileSystem != nullptr &&
                     gFileSystem->SaveFile(path_, buffer_.Data(), buffer_.Size(),
                                           FileSystem::kNativeSource) == 0;
  buffer_.Release();
  if (!saved) failed_ = true;
  return saved ? 1 : 0;
}

// ---- writing --------------------------------------------------------------

bool RecordFile::Writable() {
  if (!writing_) failed_ = true;
  return writing_;
}

void RecordFile::WriteRecordHeader(const char* /*tag*/, uint8_t byte) {
  if (Writable()) writer_.Header(byte);
}

void RecordFile::EndWriteRecord() {}

void RecordFile::WriteString(const char* /*key*/, const char* text) {
  if (Writable()) writer_.Text(text);
}

void RecordFile::WriteByte(const char* /*key*/, uint8_t value) {
  if (Writable()) writer_.U8(value);
}

void RecordFile::WriteU16(const char* /*key*/, uint16_t value) {
  if (Writable()) writer_.U16(value);
}

void RecordFile::WriteU32(const char* /*key*/, uint32_t value) {
  if (Writable()) writer_.U32(value);
}

void RecordFile::WriteU16B(const char* key, uint16_t value) { WriteU16(key, value); }

void RecordFile::WriteRawString(const char* text) { WriteString(nullptr, text); }

void RecordFile::WriteBlob(const char* /*key*/, uint32_t length, const void* data) {
  if (Writable()) writer_.Blob(data, length);
}

// ---- reading --------------------------------------------------------------

bool RecordFile::Claim(uint32_t n) {
  if (failed_ || reader_ == nullptr || n > left_) {
    failed_ = true;
    return false;
  }
  left_ -= n;
  return true;
}

bool RecordFile::Intact() {
  if (reader_->Short()) failed_ = true;
  return !failed_;
}

uint8_t RecordFile::Field8() {
  if (!Claim(1)) return 0;
  const uint8_t v = reader_->ReadU8();
  return Intact() ? v : 0;
}

uint16_t RecordFile::Field16() {
  if (!Claim(2)) return 0;
  const uint16_t v = reader_->ReadU16();
  return Intact() ? v : 0;
}

uint32_t RecordFile::Field32() {
  if (!Claim(4)) return 0;
  const uint32_t v = reader_->ReadU32();
  return Intact() ? v : 0;
}

// n bytes of the file in a new heap block, or null (nothing allocated when
// the file cannot hold them).
uint8_t* RecordFile::FieldBytes(uint32_t n) {
  if (!Claim(n)) return nullptr;
  uint8_t* bytes = static_cast<uint8_t*>(MemAlloc(n));
  reader_->ReadBytes(bytes, n);
  if (Intact()) return bytes;
  MemFree(bytes);
  return nullptr;
}

uint8_t RecordFile::ReadRecordHeader(const char* /*tag*/, uint8_t* byte) {
  *byte = Field8();
  return *byte;
}

void RecordFile::EndReadRecord() {}

void RecordFile::ReadString(const char* /*key*/, char** text) {
  const uint16_t n = Field16();
  char* bytes = n > 0 ? reinterpret_cast<char*>(FieldBytes(n)) : nullptr;
  if (bytes != nullptr) bytes[n - 1] = 0;  // the stored NUL is not trusted
  *text = bytes;
}

void RecordFile::ReadByte(const char* /*key*/, uint8_t* value) { *value = Field8(); }
void RecordFile::ReadU16(const char* /*key*/, uint16_t* value) { *value = Field16(); }
void RecordFile::ReadU32(const char* /*key*/, uint32_t* value) { *value = Field32(); }
void RecordFile::ReadInt(const char* /*key*/, int32_t* value) { *value = int32_t(Field32()); }
void RecordFile::ReadCount(const char* /*key*/, uint16_t* value) { *value = Field16(); }

void RecordFile::SkipBytes(uint32_t n) {
  if (n == 0 || !Claim(n)) return;
  reader_->Skip(n);
  Intact();
}

void RecordFile::SkipString() { SkipBytes(Field16()); }

void RecordFile::DropString(const char* /*key*/) { SkipString(); }

const char* RecordFile::ReadPooledString(const char* /*key*/) {
  const uint16_t n = Field16();
  if (n == 0 || gStringPool == nullptr || !Claim(n)) return nullptr;
  char* text = gStringPool->Take(n);
  reader_->ReadBytes(reinterpret_cast<uint8_t*>(text), n);
  text[n - 1] = 0;
  return Intact() ? text : nullptr;
}

void RecordFile::ReadBlob(const char* key, uint32_t* length, uint8_t** data) {
  ReadBlobUpTo(key, 0xFFFFFFFFu, length, data);
}

void RecordFile::ReadBlobUpTo(const char* /*key*/, uint32_t max, uint32_t* length, uint8_t** data) {
  const uint32_t n = Field32();
  *data = nullptr;
  if (n > max) {
    SkipBytes(n);
  } else if (n > 0) {
    *data = FieldBytes(n);
  }
  *length = Failed() ? 0 : n;
}
