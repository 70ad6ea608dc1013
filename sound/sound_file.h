// The sound kit's file layer: the kit and the song loaders read sample and
// module data through these functions. A handle reads one of
//   kind 1  an image in memory (what the sound manager always hands over);
//   kind 3  a file of the virtual file layer through a 2048-byte buffer;
//   kind 0  a file of the virtual file layer, unbuffered;
//   kind 2  the caller's own five file functions (SoundFileSetCallbacks).
// Every kind gives the same bytes, results and positions for the same calls.
// A window (start offset, last offset) lets the caller treat part of the data
// as a file of its own, and the swap bit reverses the bytes of each 16- or
// 32-bit item read (the data is little-endian otherwise).
//
// Song loaders get whole file images (SongLoader, sound/sound_song.h) and
// read them as kind 1: SoundFileOpen(image, kSoundFileMemory, size).
//
// Handles live on the engine heap from SoundFileOpen to SoundFileClose; an
// image must outlive its handle. Every request is carried out at once. Positions are bytes from the start of the
// data; SoundFileTell and SoundFileSeek count from the start offset. Every
// size is checked in 64 bits: no read passes the data, the window's end or
// 2^31 - 1 bytes.
#pragma once

#include <cstdint>

struct SoundFile;

// SoundFileOpen's mode: the low byte is the kind byte (0 means kind 3); its
// low 4 bits the kind, bit 0x10 the swap bit.
constexpr uint32_t kSoundFilePlain = 0;
constexpr uint32_t kSoundFileMemory = 1;
constexpr uint32_t kSoundFileCaller = 2;
constexpr uint32_t kSoundFileBuffered = 3;
constexpr uint32_t kSoundFileSwap = 0x10;
constexpr uint32_t kSoundFileBufferBytes = 2048;
constexpr uint32_t kSoundFileNoEnd = 0xFFFFFFFF;  // the last offset of a handle without one

// The caller's file functions, fseek-like: seek returns 0 on success; read
// returns the bytes read or -1; tell the position or -1.
struct SoundFileCallbacks {
  void* (*open)(const char* name);  // null when the file cannot be opened
  void (*close)(void* handle);
  int32_t (*read)(void* dst, int32_t bytes, void* handle);
  int32_t (*seek)(void* handle, int32_t offset, int whence);
  int32_t (*tell)(void* handle);
};
// Only a set of all five counts; null (or one missing) removes them. While
// they are set, kinds 0 and 3 open through them as kind 2.
void SoundFileSetCallbacks(const SoundFileCallbacks* callbacks);

// Null for a null name or image, an unknown kind, kind 2 without callbacks,
// or a file that does not open. length is the image's size (kind 1 only).
SoundFile* SoundFileOpen(const void* nameOrImage, uint32_t mode, uint32_t length);
void SoundFileClose(SoundFile* file);  // null is ignored

// Reads count items of itemSize bytes (0 counts as 1), cut to whole items at
// the window's end and to what the data holds; returns the bytes read
// (possibly part of an item at the data's end) or -1 when the file failed
// (nothing is then consumed). A negative size or count reads nothing.
int32_t SoundFileRead(void* dst, int32_t itemSize, int32_t count, SoundFile* file);
// One item, 0 for a null handle or when nothing is left.
uint8_t SoundFileReadByte(SoundFile* file);
uint16_t SoundFileReadWord(SoundFile* file);

// whence 0 from the start offset (at most to just past the window), 1 from
// the position, 2 from just past the window (or the data's end); the
// position stays within the data. Returns the new position as SoundFileTell
// gives it, or -1 for another whence or a null handle.
int32_t SoundFileSeek(SoundFile* file, int32_t offset, int whence);
int32_t SoundFileTell(const SoundFile* file);  // -1 for a null handle
void SoundFileSetStart(SoundFile* file, uint32_t offset);
void SoundFileSetEnd(SoundFile* file, uint32_t lastOffset);  // kSoundFileNoEnd: none
bool SoundFileFailed(const SoundFile* file);  // the last read returned -1

// Nothing is ever queued, so there is nothing to wait for.
int SoundFileWaitIdle(SoundFile* file);  // 0
void SoundFileShutdownAsync();
