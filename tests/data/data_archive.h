// Test-side view of a built data.zip, read the way the game's zip reader
// reads it: the end record found by a backward scan, the whole central
// directory, member data at local offset + 30 + the central name and extra
// lengths, raw deflate. Also keeps what the game never reads (local headers)
// so that tests can compare the two.
#pragma once

#include <zlib.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace datatest {

// Parses an archive held in memory and unpacks its members on request. Open must succeed first: it
// takes over the bytes, checks every offset it follows and lists the members in directory order;
// Find then searches that list by folded name, and Read goes from an entry back to the kept bytes.
// Open adds to the list without emptying it, so one object serves one archive. Failures return
// false with a reason in the caller's string. The little-endian readers do no range check, which
// is why the callers compare offsets with the size before using them.
inline uint32_t Le16(const std::vector<uint8_t>& b, size_t o) { return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8; }
// The low half comes first: the bytes 50 4B 01 02 give 0x4B50 and 0x0201, together 0x02014B50, the
// mark of a central header.
inline uint32_t Le32(const std::vector<uint8_t>& b, size_t o) { return Le16(b, o) | Le16(b, o + 2) << 16; }

// A file that cannot be opened gives an empty vector, which Open then refuses as too short.
inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Folded(std::string s) {
  for (char& c : s) {
    if (c == '\\') c = '/';
    // The cast matters because tolower is undefined for negative values, which bytes above 127 may
    // be in a plain char.
    c = char(std::tolower(static_cast<unsigned char>(c)));
  }
  return s;
}

// Filled from the central header, except for the last two fields, which hold the lengths the local
// header claims; those may differ and are not used to find the data.
struct ZipMember {
  std::string name;
  uint32_t versionMadeBy = 0, flags = 0, method = 0, crc = 0, packedSize = 0, size = 0;
  uint32_t nameLength = 0, extraLength = 0, commentLength = 0, localOffset = 0;
  uint32_t localNameLength = 0, localExtraLength = 0;
};

class DataArchive {
 public:
  // False with a reason when the bytes are no archive the game could open.
  bool Open(std::vector<uint8_t> bytes, std::string* why) {
    bytes_ = std::move(bytes);
    const size_t n = bytes_.size();
    if (n < 22) return Fail(why, "shorter than an end record");
    size_t end = n;
    bool found = false;
    // An end record is 22 bytes plus a comment of up to 65535, so the mark cannot lie further back
    // than this. The scan moves away from the end, and the match nearest the end wins.
    for (size_t back = 22; back <= n && back <= 65535 + 22; ++back) {
      const size_t o = n - back;
      if (bytes_[o] == 'P' && bytes_[o + 1] == 'K' && bytes_[o + 2] == 5 && bytes_[o + 3] == 6) {
        end = o;
        found = true;
        break;
      }
    }
    // A record at offset 0 has no directory before it, so an archive with no members is refused as
    // well.
    if (!found || end == 0) return Fail(why, "no end record");
    if (Le16(bytes_, end + 4) != 0 || Le16(bytes_, end + 6) != 0 || Le16(bytes_, end + 8) != Le16(bytes_, end + 10))
      return Fail(why, "multi-disk archive");
    const uint32_t count = Le16(bytes_, end + 10), dirSize = Le32(bytes_, end + 12), dirOffset = Le32(bytes_, end + 16);
    const uint32_t commentLength = Le16(bytes_, end + 20);
    // The sum is made in size_t, so on 64-bit builds two large 32-bit values cannot wrap round to
    // a small one.
    if (size_t(dirOffset) + dirSize > end) return Fail(why, "directory overlaps the end record");
    if (end + 22 + commentLength != n) return Fail(why, "comment length does not reach the end");
    comment_.assign(bytes_.begin() + long(end + 22), bytes_.end());
    size_t p = dirOffset;
    for (uint32_t i = 0; i < count; ++i) {
      // The 46 fixed bytes must lie inside the directory before any field is read.
      if (p + 46 > size_t(dirOffset) + dirSize || Le32(bytes_, p) != 0x02014b50u) return Fail(why, "bad central header");
      ZipMember m;
      m.versionMadeBy = Le16(bytes_, p + 4);
      m.flags = Le16(bytes_, p + 8);
      m.method = Le16(bytes_, p + 10);
      m.crc = Le32(bytes_, p + 16);
      m.packedSize = Le32(bytes_, p + 20);
      m.size = Le32(bytes_, p + 24);
      m.nameLength = Le16(bytes_, p + 28);
      m.extraLength = Le16(bytes_, p + 30);
      m.commentLength = Le16(bytes_, p + 32);
      m.localOffset = Le32(bytes_, p + 42);
      if (p + 46 + m.nameLength > bytes_.size()) return Fail(why, "name runs past the directory");
      m.name.assign(bytes_.begin() + long(p + 46), bytes_.begin() + long(p + 46 + m.nameLength));
      const size_t local = m.localOffset;
      if (local + 30 > bytes_.size() || Le32(bytes_, local) != 0x04034b50u) return Fail(why, "bad local header of " + m.name);
      m.localNameLength = Le16(bytes_, local + 26);
      m.localExtraLength = Le16(bytes_, local + 28);
      // Checked here once so that Read can point straight at the packed bytes without testing the
      // range again.
      if (local + 30 + m.nameLength + m.extraLength + m.packedSize > bytes_.size())
        return Fail(why, "data of " + m.name + " runs past the end");
      members_.push_back(m);
      // The name, extra field and comment follow the fixed 46 bytes, and the next header starts
      // after them.
      p += 46 + m.nameLength + m.extraLength + m.commentLength;
    }
    return true;
  }

  const std::vector<ZipMember>& members() const { return members_; }
  const std::string& comment() const { return comment_; }

  // Lookup as the game does it: without regard to case, '\' as '/', first wins.
  const ZipMember* Find(const std::string& name) const {
    const std::string want = Folded(name);
    for (const ZipMember& m : members_)
      if (Folded(m.name) == want) return &m;
    return nullptr;
  }

  // The member's bytes, found through the central header only; empty with a
  // reason when they cannot be had.
  bool Read(const ZipMember& m, std::vector<uint8_t>* out, std::string* why) const {
    const size_t data = size_t(m.localOffset) + 30 + m.nameLength + m.extraLength;
    const uint8_t* packed = bytes_.data() + data;
    if (m.method == 0) {
      if (m.packedSize != m.size) return Fail(why, m.name + ": stored sizes differ");
      out->assign(packed, packed + m.size);
      return true;
    }
    if (m.method != 8) return Fail(why, m.name + ": method " + std::to_string(m.method));
    // The output gets its full size at once, because inflate writes through a bare pointer and
    // cannot make it grow.
    out->assign(m.size, 0);
    z_stream s{};
    // The negative window size tells zlib to expect raw deflate data, without its own header and
    // checksum; 15 is the largest window.
    if (inflateInit2(&s, -15) != Z_OK) return Fail(why, "inflateInit2");
    s.next_in = const_cast<Bytef*>(packed);
    s.avail_in = m.packedSize;
    s.next_out = out->data();
    s.avail_out = m.size;
    // Everything is unpacked in a single call, so only Z_STREAM_END means the stream ended within
    // the given input and output.
    const int r = inflate(&s, Z_FINISH);
    const uLong produced = s.total_out;
    inflateEnd(&s);
    if (r != Z_STREAM_END || produced != m.size) return Fail(why, m.name + ": inflate failed");
    if (crc32(0, out->data(), uInt(out->size())) != m.crc) return Fail(why, m.name + ": CRC differs");
    return true;
  }

  std::vector<uint8_t> ReadOrEmpty(const std::string& name) const {
    std::vector<uint8_t> out;
    std::string why;
    const ZipMember* m = Find(name);
    // Read may fail after filling part of the buffer; clearing it means callers never see half a
    // member. An empty result can also be a member that is truly empty.
    if (!m || !Read(*m, &out, &why)) out.clear();
    return out;
  }

 private:
  static bool Fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
  }
  std::vector<uint8_t> bytes_;
  std::vector<ZipMember> members_;
  std::string comment_;
};

inline std::string Extension(const std::string& name) {
  // The last dot counts and stays in the result: "Hero.BMP" gives ".bmp", and a name without a dot
  // gives an empty string.
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : Folded(name.substr(dot));
}

}  // namespace datatest
