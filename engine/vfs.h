// The file layer below FileSystem: fopen-style access to the two read-only
// archives that the launcher stores ("data.zip" and "varnolt.exe", opened by
// exactly those names and read in 32 KB pages through launcher routines 0
// and 1) and to the files of the pool (every other name). Handles live on the
// engine heap; every close leaves request 0x10002 for the launcher.
#pragma once

#include <cstdint>

struct VfsFile;

// Null when a pool file opened without 'w' in mode does not exist, and for
// a pool name that is empty or only '/' and '\' in any mode. Opening with
// 'w' creates the file or empties it; a full pool is critical error 3.
VfsFile* VfsOpen(const char* name, const char* mode);
// Whole items read; 0 at or beyond the end, for itemSize 0 and on errors.
uint32_t VfsRead(void* dst, uint32_t itemSize, uint32_t count, VfsFile* file);
// Whole items written to a pool file opened for writing. Writing to an
// archive, or past 63000 bytes, is critical error 3.
uint32_t VfsWrite(const void* src, uint32_t itemSize, uint32_t count, VfsFile* file);
// Seeks to the end, tells, and seeks back to the start: the file's size.
uint32_t VfsSizeOf(VfsFile* file);
// Seeks to offset and reads n bytes; false when fewer arrive.
bool VfsReadAt(VfsFile* file, uint32_t offset, void* dst, uint32_t n);
// whence 0 start, 1 position, 2 end; the position is clamped to 0..size.
int VfsSeek(VfsFile* file, int32_t offset, int whence);
uint32_t VfsTell(const VfsFile* file);
// 0, or 1 for a null file; leaves 0x10002 either way.
int VfsClose(VfsFile* file);
