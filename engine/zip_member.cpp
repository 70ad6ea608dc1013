#include "engine/zip_member.h"

ZipMember DecodeZipMember(const uint8_t* header) {
  const uint8_t* p = header + 4;  // the signature is checked by the caller
  ZipMember m;
  m.versionMadeBy = ZipLE16(p + 0);
  m.versionNeeded = ZipLE16(p + 2);
  m.flags = ZipLE16(p + 4);
  m.method = ZipLE16(p + 6);
  m.dosTime = ZipLE16(p + 8);
  m.dosDate = ZipLE16(p + 10);
  m.crc32 = ZipLE32(p + 12);
  m.compressedSize = ZipLE32(p + 16);
  m.uncompressedSize = ZipLE32(p + 20);
  m.nameLength = ZipLE16(p + 24);
  m.extraLength = ZipLE16(p + 26);
  m.commentLength = ZipLE16(p + 28);
  m.diskStart = ZipLE16(p + 30);
  m.internalAttributes = ZipLE16(p + 32);
  m.externalAttributes = ZipLE32(p + 34);
  m.localHeaderOffset = ZipLE32(p + 38);
  m.seconds = (m.dosTime & 0x1F) * 2;
  m.minutes = (m.dosTime >> 5) & 0x3F;
  m.hours = m.dosTime >> 11;
  m.day = m.dosDate & 0x1F;
  m.month0 = ((m.dosDate >> 5) & 0xF) - 1;
  m.year = (m.dosDate >> 9) + 1980;
  return m;
}
