// One member of a zip archive as its central directory header describes it
// (all fields little-endian in the file), with the DOS date split up, and the
// result codes of the zip layer. Plain values; ZipArchive decodes a member
// for its current one.
#pragma once

#include <cstdint>

// Results of the zip layer.
enum ZipResult : int {
  kZipOk = 0,
  kZipReadError = -1,
  kZipEndOfList = -100,  // no such member
  kZipBadParam = -102,   // bad parameter, no archive or no current member
  kZipBadArchive = -103,
  kZipNoMemory = -104,
};

struct ZipMember {
  static constexpr uint32_t kHeaderBytes = 46;  // fixed part of a central header

  uint16_t versionMadeBy, versionNeeded, flags, method;
  uint16_t dosTime, dosDate;
  uint32_t crc32, compressedSize, uncompressedSize;
  uint16_t nameLength, extraLength, commentLength;
  uint16_t diskStart, internalAttributes;
  uint32_t externalAttributes, localHeaderOffset;
  // From dosTime and dosDate.
  int32_t seconds, minutes, hours, day, month0, year;

  bool Stored() const { return method == 0; }
  // Bytes from this header to the next one.
  uint32_t HeaderSpan() const {
    return kHeaderBytes + uint32_t(nameLength) + extraLength + commentLength;
  }
};

// Reads the 42 bytes after a header's signature; the caller has checked
// that all 46 are there.
ZipMember DecodeZipMember(const uint8_t* header);
