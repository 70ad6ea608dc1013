// Builds zip archives in memory for tests and benchmarks: stored and
// deflated members, extra fields that differ between the local and the
// central header (as common tools write them), an archive comment. Build()
// also records where each record landed, so tests can damage one field.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testzip {

// 13:45:30 on 15 June 2024.
constexpr uint16_t kDosTime = (13 << 11) | (45 << 5) | (30 / 2);
// Years count from 1980, so 2024 is stored as 44: 44 << 9 | 6 << 5 | 15 = 0x58CF.
constexpr uint16_t kDosDate = ((2024 - 1980) << 9) | (6 << 5) | 15;

// The window bits of -15 ask zlib for a bare deflate stream without its own header and checksum,
// which is the form a zip member holds. The output starts at deflateBound's worst case, so one
// Z_FINISH call can complete the stream, and is then cut to the bytes written.
inline std::string RawDeflate(const std::string& data, int level = Z_DEFAULT_COMPRESSION) {
  z_stream s{};
  deflateInit2(&s, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&s, uLong(data.size())), '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  s.avail_in = uInt(data.size());
  s.next_out = reinterpret_cast<Bytef*>(&out[0]);
  s.avail_out = uInt(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// Text-like bytes that compress, from a fixed seed.
inline std::string SampleText(size_t n, uint32_t seed = 1) {
  static const char* const kWords[] = {"grass ", "water ", "wall ", "the hero ", "shop\n",
                                       "quest ", "[main]\n", "sword=12 ", "potion "};
  std::string out;
  while (out.size() < n) {
    // Unsigned overflow wraps, so a seed gives the same text on every machine. The word is picked
    // from the upper half because the low bits of such a generator repeat after few steps.
    seed = seed * 1664525u + 1013904223u;
    out += kWords[(seed >> 16) % 9];
  }
  // The last word may overshoot n; this cuts it, so the text is exactly n bytes.
  out.resize(n);
  return out;
}

struct Member {
  std::string name;
  std::string data;
  bool deflate = false;
  // Both extras are written as given, so they must already hold their own field headers, and each
  // length must fit 16 bits.
  std::string localExtra;
  std::string centralExtra;
};

class ZipBuilder {
 public:
  ZipBuilder& Stored(const std::string& name, const std::string& data) {
    return Add(Member{name, data, false, {}, {}});
  }
  ZipBuilder& Deflated(const std::string& name, const std::string& data) {
    return Add(Member{name, data, true, {}, {}});
  }
  ZipBuilder& Add(const Member& m) {
    members_.push_back(m);
    return *this;
  }
  ZipBuilder& Comment(const std::string& text) {
    comment_ = text;
    return *this;
  }

  // Starts afresh on each call, so the public offsets describe the latest build. The result is a
  // copy: damaging it leaves the builder unchanged.
  std::vector<uint8_t> Build() {
    out_.clear();
    localOffsets.clear();
    centralOffsets.clear();
    // Kept for the second loop, since the central header repeats each member's packed size.
    std::vector<std::string> packed;
    for (const Member& m : members_) {
      packed.push_back(m.deflate ? RawDeflate(m.data) : m.data);
      localOffsets.push_back(uint32_t(out_.size()));
      Header(0x04034B50, m, packed.back(), /*central=*/false, 0);
      Put(packed.back());
    }
    centralOffset = uint32_t(out_.size());
    for (size_t i = 0; i < members_.size(); ++i) {
      centralOffsets.push_back(uint32_t(out_.size()));
      Header(0x02014B50, members_[i], packed[i], /*central=*/true, localOffsets[i]);
    }
    endOffset = uint32_t(out_.size());
    U32(0x06054B50);
    U16(0);
    U16(0);
    U16(uint16_t(members_.size()));
    U16(uint16_t(members_.size()));
    // One stored member "a" holding "hi" takes 30 + 1 + 2 = 33 bytes, and its central header 46 +
    // 1, so centralOffset is 33, endOffset 80 and this size 47.
    U32(endOffset - centralOffset);
    U32(centralOffset);
    U16(uint16_t(comment_.size()));
    Put(comment_);
    return out_;
  }

  uint32_t centralOffset = 0;
  uint32_t endOffset = 0;
  std::vector<uint32_t> localOffsets;
  std::vector<uint32_t> centralOffsets;

 private:
  // Writes either kind of header, as they share most fields in the same order; the central one
  // adds the fields under `central`, and localOffset is ignored otherwise.
  void Header(uint32_t signature, const Member& m, const std::string& packed, bool central,
              uint32_t localOffset) {
    const std::string& extra = central ? m.centralExtra : m.localExtra;
    U32(signature);
    if (central) U16(20);  // version made by
    U16(20);               // version needed
    U16(0);                // flags
    U16(m.deflate ? 8 : 0);
    U16(kDosTime);
    U16(kDosDate);
    // The checksum covers the unpacked data, even for a deflated member.
    U32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(m.data.data()), uInt(m.data.size()))));
    U32(uint32_t(packed.size()));
    U32(uint32_t(m.data.size()));
    U16(uint16_t(m.name.size()));
    U16(uint16_t(extra.size()));
    if (central) {
      U16(0);  // comment
      U16(0);  // disk
      U16(0);  // internal attributes
      U32(0);  // external attributes
      U32(localOffset);
    }
    Put(m.name);
    Put(extra);
  }
  void U16(uint16_t v) {
    // Low byte first, as zip wants: 0x04034B50 comes out as 50 4B 03 04.
    out_.push_back(uint8_t(v));
    out_.push_back(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  void Put(const std::string& s) { out_.insert(out_.end(), s.begin(), s.end()); }

  std::vector<Member> members_;
  std::string comment_;
  std::vector<uint8_t> out_;
};

// Little-endian stores into a built archive, for damaging it.
inline void Poke16(std::vector<uint8_t>& z, uint32_t at, uint16_t v) {
  z[at] = uint8_t(v);
  z[at + 1] = uint8_t(v >> 8);
}
// The caller keeps at + 3 inside the archive, as operator[] does not check. For example,
// centralOffsets[i] + 42 is where that member's local header offset stands.
inline void Poke32(std::vector<uint8_t>& z, uint32_t at, uint32_t v) {
  Poke16(z, at, uint16_t(v));
  Poke16(z, at + 2, uint16_t(v >> 16));
}

}  // namespace testzip
