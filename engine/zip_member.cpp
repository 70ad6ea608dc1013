/*
 * Decodes the fixed fields of a central directory header, at offsets counted from behind its
 * signature, and unpacks the DOS time and date.
 */
#include "engine/zip_member.h"

#include "engine/byte_order.h"

ZipMember DecodeZipMember(const uint8_t* header) {
  const uint8_t* p = header + 4;  // the signature is checked by the caller
  ZipMember m;
  m.versionMadeBy = LoadLE16(p + 0);
  m.versionNeeded = LoadLE16(p + 2);
  m.flags = LoadLE16(p + 4);
  m.method = LoadLE16(p + 6);
  m.dosTime = LoadLE16(p + 8);
  m.dosDate = LoadLE16(p + 10);
  m.crc32 = LoadLE32(p + 12);
  m.compressedSize = LoadLE32(p + 16);
  m.uncompressedSize = LoadLE32(p + 20);
  m.nameLength = LoadLE16(p + 24);
  m.extraLength = LoadLE16(p + 26);
  m.commentLength = LoadLE16(p + 28);
  m.diskStart = LoadLE16(p + 30);
  m.internalAttributes = LoadLE16(p + 32);
  m.externalAttributes = LoadLE32(p + 34);
  m.localHeaderOffset = LoadLE32(p + 38);
  // DOS time counts seconds in steps of two, so a stored 29 means 58.
  m.seconds = (m.dosTime & 0x1F) * 2;
  m.minutes = (m.dosTime >> 5) & 0x3F;
  m.hours = m.dosTime >> 11;
  m.day = m.dosDate & 0x1F;
  // Stored months start at 1: 0x5A21 gives month0 0, day 1, year 2025.
  m.month0 = ((m.dosDate >> 5) & 0xF) - 1;
  m.year = (m.dosDate >> 9) + 1980;
  return m;
}
