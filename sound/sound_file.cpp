// The kit's file layer. The four kinds differ only in how bytes arrive: a
// table gives each its open, read, seek and close; the window, the swap bit
// and the position are kept here once for all of them.
//
// The buffered kind keeps which stretch of the file its buffer holds (a
// 2048-aligned base and how many bytes were really read), so a seek anywhere
// costs nothing, a read inside the buffer never touches the file, and the
// buffer never hands out bytes it did not read. Reads of whole 2048-byte
// blocks from a block boundary go straight from the file into the caller's
// memory.
#include "sound/sound_file.h"

#include <algorithm>
#include <cstring>

#include "engine/byte_order.h"
#include "engine/heap.h"
#include "engine/vfs.h"

struct SoundFile {
  uint8_t kind;          // the kind in the low 4 bits, kSoundFileSwap
  VfsFile* file;         // kinds 0 and 3
  uint8_t* data;         // the image (kind 1) or the buffer (kind 3)
  uint32_t position;     // read position, 0..length
  void* user;            // kind 2: the caller's handle
  uint32_t length;       // bytes in the file or image
  uint32_t bufferBase;   // kind 3: offset of the buffer's first byte, a multiple of 2048
  uint32_t bufferValid;  // kind 3: bytes of the buffer read from the file; 0 = none
  uint32_t filePos;      // kind 3: where the file stands
  uint32_t error;        // 1 when the last read failed
  uint32_t startOffset;
  uint32_t endOffset;    // the last readable offset, kSoundFileNoEnd for none
  SoundFileCallbacks callbacks;  // kind 2: the functions it was opened with
};

namespace {

constexpr int64_t kMaxRead = 0x7FFFFFFF;

SoundFileCallbacks gCallbacks{};

bool HaveCallbacks() { return gCallbacks.open != nullptr; }
bool HasEnd(const SoundFile& f) { return f.endOffset != kSoundFileNoEnd; }
int64_t WindowEnd(const SoundFile& f) { return int64_t(f.endOffset) + 1; }
uint32_t Kind(const SoundFile& f) { return f.kind & 0x0F; }

// ---- kind 1: an image in memory -----------------------------------------------------

bool OpenMemory(SoundFile* f, const void* image, uint32_t length) {
  f->data = static_cast<uint8_t*>(const_cast<void*>(image));
  f->length = length;
  return true;
}

int64_t ReadMemory(SoundFile* f, uint8_t* dst, uint32_t n) {
  const uint32_t k = std::min(n, f->length - f->position);
  memcpy(dst, f->data + f->position, k);
  f->position += k;
  return k;
}

bool SeekNothing(SoundFile*, uint32_t) { return true; }
void CloseNothing(SoundFile*) {}

// ---- kind 0: a file of the virtual file layer ---------------------------------------

bool OpenVfs(SoundFile* f, const void* name, uint32_t) {
  f->file = VfsOpen(static_cast<const char*>(name), "rb");
  if (f->file == nullptr) return false;
  f->length = VfsSizeOf(f->file);
  return true;
}

int64_t ReadPlain(SoundFile* f, uint8_t* dst, uint32_t n) {
  const uint32_t got = VfsRead(dst, 1, n, f->file);
  f->position += got;
  return got;
}

bool SeekPlain(SoundFile* f, uint32_t target) {
  VfsSeek(f->file, int32_t(target), 0);
  return true;
}

void CloseVfs(SoundFile* f) { VfsClose(f->file); }

// ---- kind 3: a file through the buffer ------------------------------------------------

bool OpenBuffered(SoundFile* f, const void* name, uint32_t length) {
  if (!OpenVfs(f, name, length)) return false;
  f->data = static_cast<uint8_t*>(MemCalloc(1, kSoundFileBufferBytes));
  return true;
}

uint32_t FileReadAt(SoundFile* f, uint32_t offset, uint8_t* dst, uint32_t n) {
  if (f->filePos != offset) VfsSeek(f->file, int32_t(offset), 0);
  const uint32_t got = VfsRead(dst, 1, n, f->file);
  f->filePos = offset + got;
  return got;
}

bool InBuffer(const SoundFile& f) {
  return f.bufferValid != 0 && f.position >= f.bufferBase && f.position - f.bufferBase < f.bufferValid;
}

uint32_t CopyFromBuffer(SoundFile* f, uint8_t* dst, uint32_t want) {
  const uint32_t at = f->position - f->bufferBase;
  const uint32_t k = std::min(want, f->bufferValid - at);
  memcpy(dst, f->data + at, k);
  f->position += k;
  return k;
}

// The block around the position, as far as the file goes.
bool Refill(SoundFile* f) {
  const uint32_t base = f->position & ~(kSoundFileBufferBytes - 1);
  const uint32_t n = std::min(kSoundFileBufferBytes, f->length - base);
  f->bufferValid = 0;
  if (FileReadAt(f, base, f->data, n) != n) return false;
  f->bufferBase = base;
  f->bufferValid = n;
  return true;
}

// Whole blocks from a block boundary, straight into the caller's memory.
uint32_t ReadStraight(SoundFile* f, uint8_t* dst, uint32_t want) {
  const uint32_t n = std::min(want & ~(kSoundFileBufferBytes - 1), f->length - f->position);
  if (FileReadAt(f, f->position, dst, n) != n) return 0;
  f->position += n;
  return n;
}

// One piece of a read; 0 when the file gave less than it holds.
uint32_t ReadPiece(SoundFile* f, uint8_t* dst, uint32_t want) {
  if (InBuffer(*f)) return CopyFromBuffer(f, dst, want);
  if (f->position % kSoundFileBufferBytes == 0 && want >= kSoundFileBufferBytes) {
    return ReadStraight(f, dst, want);
  }
  return Refill(f) ? CopyFromBuffer(f, dst, want) : 0;
}

// A failed read consumes nothing.
int64_t ReadBuffered(SoundFile* f, uint8_t* dst, uint32_t n) {
  const uint32_t from = f->position;
  uint32_t got = 0;
  while (got < n && f->position < f->length) {
    const uint32_t piece = ReadPiece(f, dst + got, n - got);
    if (piece == 0) {
      f->position = from;
      return -1;
    }
    got += piece;
  }
  return got;
}

void CloseBuffered(SoundFile* f) {
  VfsClose(f->file);
  MemFree(f->data);
}

// ---- kind 2: the caller's functions ------------------------------------------------------

// The handle keeps the functions it opened with, whatever is set later.
bool OpenCaller(SoundFile* f, const void* name, uint32_t) {
  if (!HaveCallbacks()) return false;
  f->callbacks = gCallbacks;
  f->user = f->callbacks.open(static_cast<const char*>(name));
  if (f->user == nullptr) return false;
  f->callbacks.seek(f->user, 0, 2);
  const int32_t size = f->callbacks.tell(f->user);
  f->callbacks.seek(f->user, 0, 0);
  f->length = size > 0 ? uint32_t(size) : 0;
  return true;
}

int64_t ReadCaller(SoundFile* f, uint8_t* dst, uint32_t n) {
  const int64_t got = f->callbacks.read(dst, int32_t(n), f->user);
  if (got < 0) return -1;
  const uint32_t k = std::min(uint32_t(std::min<int64_t>(got, n)), f->length - f->position);
  f->position += k;
  return k;
}

bool SeekCaller(SoundFile* f, uint32_t target) { return f->callbacks.seek(f->user, int32_t(target), 0) == 0; }
void CloseCaller(SoundFile* f) { f->callbacks.close(f->user); }

// ---- the table --------------------------------------------------------------------------

struct KindOps {
  bool (*open)(SoundFile* f, const void* nameOrImage, uint32_t length);
  int64_t (*read)(SoundFile* f, uint8_t* dst, uint32_t n);  // bytes, or -1; moves the position
  bool (*seek)(SoundFile* f, uint32_t target);              // before the position moves there
  void (*close)(SoundFile* f);
};

const KindOps kKinds[] = {
    {OpenVfs, ReadPlain, SeekPlain, CloseVfs},               // kSoundFilePlain
    {OpenMemory, ReadMemory, SeekNothing, CloseNothing},     // kSoundFileMemory
    {OpenCaller, ReadCaller, SeekCaller, CloseCaller},       // kSoundFileCaller
    {OpenBuffered, ReadBuffered, SeekNothing, CloseBuffered},  // kSoundFileBuffered
};

// The kind byte of a mode, or 0 for a kind that does not exist.
uint32_t KindByte(uint32_t mode) {
  const uint32_t byte = (mode & 0xFF) != 0 ? mode & 0xFF : kSoundFileBuffered;
  uint32_t kind = byte & 0x0F;
  if (kind > kSoundFileBuffered) return 0xFF;
  if ((kind == kSoundFilePlain || kind == kSoundFileBuffered) && HaveCallbacks()) kind = kSoundFileCaller;
  return kind | (byte & kSoundFileSwap);
}

// Bytes a read of count items may take: whole items up to the window's end.
int64_t WantedBytes(const SoundFile& f, int64_t itemSize, int64_t count) {
  if (HasEnd(f)) {
    const int64_t room = WindowEnd(f) - f.position;
    count = room <= 0 ? 0 : std::min(count, room / itemSize);
  }
  return std::min(count * itemSize, kMaxRead);
}

void SwapItems(uint8_t* p, int64_t itemSize, int64_t bytes) {
  if (itemSize != 2 && itemSize != 4) return;
  for (int64_t i = 0; i + itemSize <= bytes; i += itemSize) std::reverse(p + i, p + i + itemSize);
}

int64_t SeekBase(const SoundFile& f, int whence) {
  if (whence == 0) return f.startOffset;
  if (whence == 1) return f.position;
  return HasEnd(f) ? WindowEnd(f) : f.length;
}

}  // namespace

void SoundFileSetCallbacks(const SoundFileCallbacks* callbacks) {
  const bool all = callbacks != nullptr && callbacks->open && callbacks->close && callbacks->read &&
                   callbacks->seek && callbacks->tell;
  gCallbacks = all ? *callbacks : SoundFileCallbacks{};
}

SoundFile* SoundFileOpen(const void* nameOrImage, uint32_t mode, uint32_t length) {
  const uint32_t kind = KindByte(mode);
  if (nameOrImage == nullptr || kind == 0xFF) return nullptr;
  SoundFile* f = static_cast<SoundFile*>(MemCalloc(1, sizeof(SoundFile)));
  f->kind = uint8_t(kind);
  f->endOffset = kSoundFileNoEnd;
  if (!kKinds[Kind(*f)].open(f, nameOrImage, length)) {
    MemFree(f);
    return nullptr;
  }
  return f;
}

void SoundFileClose(SoundFile* file) {
  if (file == nullptr) return;
  kKinds[Kind(*file)].close(file);
  MemFree(file);
}

int32_t SoundFileRead(void* dst, int32_t itemSize, int32_t count, SoundFile* file) {
  if (file == nullptr || dst == nullptr) return -1;
  const int64_t size = itemSize == 0 ? 1 : itemSize;
  int64_t got = 0;
  if (size > 0 && count > 0) {
    uint8_t* bytes = static_cast<uint8_t*>(dst);
    got = kKinds[Kind(*file)].read(file, bytes, uint32_t(WantedBytes(*file, size, count)));
    if (got > 0 && (file->kind & kSoundFileSwap) != 0) SwapItems(bytes, size, got);
  }
  file->error = got < 0 ? 1 : 0;
  return int32_t(got);
}

uint8_t SoundFileReadByte(SoundFile* file) {
  uint8_t b = 0;
  SoundFileRead(&b, 1, 1, file);
  return b;
}

uint16_t SoundFileReadWord(SoundFile* file) {
  uint8_t b[2] = {0, 0};
  SoundFileRead(b, 2, 1, file);
  return uint16_t(LoadLE16(b));
}

int32_t SoundFileSeek(SoundFile* file, int32_t offset, int whence) {
  if (file == nullptr || whence < 0 || whence > 2) return -1;
  int64_t target = SeekBase(*file, whence) + offset;
  // Past the window is just past it, as from its end.
  if (whence == 0 && HasEnd(*file)) target = std::min(target, WindowEnd(*file));
  target = std::clamp<int64_t>(target, 0, file->length);
  if (!kKinds[Kind(*file)].seek(file, uint32_t(target))) return -1;
  file->position = uint32_t(target);
  return SoundFileTell(file);
}

int32_t SoundFileTell(const SoundFile* file) {
  if (file == nullptr) return -1;
  return int32_t(int64_t(file->position) - int64_t(file->startOffset));
}

void SoundFileSetStart(SoundFile* file, uint32_t offset) {
  if (file != nullptr) file->startOffset = offset;
}

void SoundFileSetEnd(SoundFile* file, uint32_t lastOffset) {
  if (file != nullptr) file->endOffset = lastOffset;
}

bool SoundFileFailed(const SoundFile* file) { return file != nullptr && file->error != 0; }

int SoundFileWaitIdle(SoundFile*) { return 0; }
void SoundFileShutdownAsync() {}
