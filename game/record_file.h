// RecordFile: the one binary serializer of the game. Story packages, split
// files, region files and save games are all a '#' and typed fields in the
// encoding of game/record_codec.h; each record's layout is the order of its
// calls. Keys and tags name the fields for the reader of the code and are
// never stored.
//
// Reading streams through a RecordReader with a 2048-byte buffer: the whole
// file is never held. Every read is checked against the bytes the file
// still holds: a field the file cannot hold whole, a length that promises
// more than is left, or a refill that came back short (a damaged archive
// member) fails the file. Failed() is sticky: that read and every later one
// give 0 or null without touching the file, so a loader reads on to the end
// of its record and then stops. Texts and blobs read are new heap blocks the
// caller MemFrees; a refused length allocates nothing.
//
// Writing collects the file in memory and saves it at Close through
// FileSystem::SaveFile into the file pool (source 1), whole or not at all: a
// file never closed, a failed writer or a file over the pool's 63000-byte
// limit saves nothing and leaves the old file as it was.
//
// Users build one wherever they like (it is reusable: each Open starts
// afresh); the destructor releases what Close would, saving nothing.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "game/record_buffer.h"
#include "game/record_codec.h"

class RecordReader;
class World;
struct FileHandle;

class RecordFile : public HeapObject {
 public:
  static constexpr uint32_t kReaderBytes = 2048;
  static constexpr uint32_t kPathBytes = 512;  // with the NUL; longer paths are refused
  static constexpr uint32_t kModeRead = 0;
  static constexpr uint32_t kModeWrite = 1;

  RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // In this order (the slots of the class). Results: 1 done, 0 not.

  // Starts collecting a file: write size 0, the magic appended.
  virtual int OpenWrite(const char* path);
  // Read mode: drops the reader and closes the handle (1). Write mode: saves
  // the collected bytes (1 saved; 0 when the writer failed or the pool
  // refused) and frees them. 0 when nothing was open.
  virtual int Close();
  // 1 when the file exists and its first byte is '#'; else 0 with no handle
  // left open.
  virtual int OpenRead(const char* path);

  virtual void WriteRecordHeader(const char* tag, uint8_t byte);
  virtual void EndWriteRecord();
  // Null writes a null text; 65535 characters or more fail the file.
  virtual void WriteString(const char* key, const char* text);
  virtual void WriteByte(const char* key, uint8_t value);
  virtual void WriteU16(const char* key, uint16_t value);
  virtual void WriteU32(const char* key, uint32_t value);  // also for i32
  virtual void WriteU16B(const char* key, uint16_t value);
  virtual void WriteRawString(const char* text);
  virtual void WriteBlob(const char* key, uint32_t length, const void* data);

  // Reads write their out-argument in every case: 0 or null once failed.
  virtual uint8_t ReadRecordHeader(const char* tag, uint8_t* byte);
  virtual void EndReadRecord();
  // Null for a null text, else a heap block of n bytes that always ends in
  // NUL (whatever the file stored there).
  virtual void ReadString(const char* key, char** text);
  virtual void ReadByte(const char* key, uint8_t* value);
  virtual void ReadU16(const char* key, uint16_t* value);
  virtual void ReadU32(const char* key, uint32_t* value);
  virtual void ReadInt(const char* key, int32_t* value);
  virtual void ReadCount(const char* key, uint16_t* value);
  virtual void SkipString();
  // Length 0 gives null data, else a heap block of that length.
  virtual void ReadBlob(const char* key, uint32_t* length, uint8_t** data);

  // After the operations, so their slots keep their order.
  virtual ~RecordFile();

  // The header of a record kind, with its tag and byte from the codec.
  void WriteHeader(RecordKind kind) { WriteRecordHeader(RecordTag(kind), RecordHeaderByte(kind)); }
  uint8_t ReadHeader(RecordKind kind) {
    uint8_t byte = 0;
    return ReadRecordHeader(RecordTag(kind), &byte);
  }
  // As ReadBlob for a blob of at most max bytes. A longer one is read over
  // whole, allocating nothing, and gives null data with its length; a file
  // too short for it fails as ReadBlob does.
  void ReadBlobUpTo(const char* key, uint32_t max, uint32_t* length, uint8_t** data);
  // Reads a text over: a field the game does not keep (nothing is allocated).
  void DropString(const char* key);
  // Reads a text straight into the string pool, with no heap block on the
  // way: the pooled copy (ending in NUL whatever the file stored there), or
  // null for a null text, without a pool, or once failed. A text the file
  // cannot back pools nothing; one whose refill comes back short (a
  // damaged archive) leaves its room in the pool unused.
  const char* ReadPooledString(const char* key);
  void WriteInt(const char* key, int32_t value) { WriteU32(key, uint32_t(value)); }
  void WriteCount(const char* key, uint16_t value) { WriteU16(key, value); }

  // OpenRead of a file the game writes for the player: the pool's copy
  // first (see game/pool_files.h).
  int OpenReadPlayerFile(const char* path);

  void SetVersion(uint32_t version) { version_ = version; }
  uint32_t Version() const { return version_; }
  // The world record readers register into; set by whoever opens the file.
  void SetOwner(World* world) { owner_ = world; }
  World* Owner() const { return owner_; }

  // Sticky until the next Open: a read or write that could not be done.
  bool Failed() const { return failed_ || writer_.Failed(); }
  bool IsOpen() const { return reader_ != nullptr || writing_; }
  uint32_t Mode() const { return mode_; }
  const char* Path() const { return path_; }
  // Write mode: bytes collected so far, the magic included.
  uint32_t WriteSize() const { return buffer_.Size(); }
  // Read mode: bytes of the file not yet read.
  uint32_t BytesLeft() const { return left_; }

 private:
  bool KeepPath(const char* path);
  // Reads the magic through the handle just opened: 1 when it is there.
  int StartReading();
  void Reset(uint32_t mode);
  void EndRead();
  int EndWrite();
  // Claims n more bytes of the file for one field; false (and failed) when
  // the file is not open for reading or holds fewer.
  bool Claim(uint32_t n);
  // False (and failed) once a refill came back short.
  bool Intact();
  uint8_t Field8();
  uint16_t Field16();
  uint32_t Field32();
  uint8_t* FieldBytes(uint32_t n);
  void SkipBytes(uint32_t n);
  // False (and failed) when the file is not open for writing.
  bool Writable();

  FileHandle* handle_ = nullptr;
  RecordReader* reader_ = nullptr;
  World* owner_ = nullptr;
  uint32_t version_ = 1;
  uint32_t left_ = 0;  // bytes of the file not yet claimed
  uint32_t mode_ = kModeRead;
  bool writing_ = false;
  bool failed_ = false;
  RecordBuffer buffer_;
  RecordWriter<RecordBuffer> writer_;
  char path_[kPathBytes] = {};
};
