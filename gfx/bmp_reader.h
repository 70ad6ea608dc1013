// The BMP reader: uncompressed Windows BMP files of 1, 2, 4, 8, 16 (X1R5G5B5),
// 24 and 32 bits per pixel (with an alpha channel) become Bitmaps, recognised
// by the magic 'B' 'M' whatever the file's extension. Files are checked
// against their size before anything is read: truncated or lying headers,
// sizes outside 1..4096 and compressed data give null, never a partial read.
#pragma once

#include <cstdint>

#include "gfx/bitmap.h"

class FileSystem;

// Load flags of a bitmap: part of its cache key and the `bmpflags` of a
// sprite definition.
namespace BitmapLoadFlags {
constexpr uint32_t FORMAT_444 = 0x200;  // r at bits 8-11, g 4-7, b 0-3
constexpr uint32_t FORMAT_555 = 0x400;
constexpr uint32_t FORMAT_565 = 0x800;  // the default when no format bit is set
constexpr uint32_t FORMAT_MASK = 0xF00;
constexpr uint32_t FLIPHORZ = 0x10;  // separate cache entry only
constexpr uint32_t FLIPVERT = 0x20;  // separate cache entry only
constexpr uint32_t GRAYSCALE = 0x10000;
constexpr uint32_t INVERT = 0x20000;
constexpr uint32_t DROP_RED = 0x40000;
constexpr uint32_t DROP_GREEN = 0x80000;
constexpr uint32_t DROP_BLUE = 0x100000;
constexpr uint32_t COLORCORRECT = 0x200000;  // neutral here: cache key only
constexpr uint32_t CHANNEL_MASK = 0x1F0000;  // grey, invert and the drops
}  // namespace BitmapLoadFlags

// Largest width and height the reader accepts.
constexpr int kMaxBmpSide = 4096;

// The reader's colour conversion of 8-bit channels under load flags.
uint16_t MakeColor(uint32_t flags, uint32_t r, uint32_t g, uint32_t b);

// Decodes a whole BMP file held in memory. Returns a new banded Bitmap (alpha
// rows for 32-bit files), or null when the bytes are not a BMP this reader
// accepts. The buffer is the caller's.
Bitmap* LoadBmp(const void* file, uint32_t size, uint32_t flags);

// Loads the named file through the file system and decodes it; null when the
// file is missing or does not decode.
Bitmap* LoadBmpFile(FileSystem* fileSystem, const char* name, uint32_t flags);
