// The binary record encoding shared by the module's RecordFile and the
// host's writers (tests, the data builder): one place for the bytes of every
// story, region and save file. A file is the magic '#', then fields back to
// back with no padding, lengths of records or end marker:
//
//   u8               1 byte
//   u16, count       2 bytes, lowest first
//   u32, i32         4 bytes, lowest first (two's complement)
//   text             u16 n, then n bytes; n counts the stored NUL:
//                    null is 00 00, empty is 01 00 00, "abc" 04 00 61 62 63 00
//   blob             u32 n, then n bytes
//   record header    one byte opening a record of the story package, split
//                    or region files (never in a save game); writers put
//                    the byte of the record's kind, readers never test it
//
// Header-only, with no engine includes: RecordWriter appends to a caller's
// sink and allocates nothing itself. A sink has one operation,
// `uint8_t* Grow(uint32_t n)` (n >= 1): n more bytes at the end, or null
// when it cannot grow. A writer whose sink refused, or that was given a text too
// long for its u16, is failed for good and writes nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr uint8_t kRecordMagic = '#';
// A text's u16 counts its NUL, so a text holds at most 65534 characters.
constexpr uint32_t kRecordTextMaxBytes = 0xFFFF;
constexpr uint32_t kRecordTextMaxChars = kRecordTextMaxBytes - 1;

// ---- record kinds ---------------------------------------------------------

// Every record kind with a header byte. The bytes are letters, so a hex dump
// shows where each record starts.
enum class RecordKind : uint8_t {
  kStory,           // MS_RPGSTORY, the story package
  kNpc,             // M_NPC
  kNpcTopic,        // M_NPCTOPIC
  kMonster,         // M_MONSTER
  kItemGroup,       // M_ITEMGROUP
  kItem,            // M_ITEM
  kQuest,           // M_QUEST
  kFlag,            // MS_FLAG
  kTrigger,         // MS_TRIGGER
  kExpression,      // M_EXPRESSION
  kCondition,       // M_CONDITION
  kAction,          // M_ACTION (after its u16 order key, which is no header)
  kRecipeCategory,  // RECIPECATEGORY
  kRecipeItem,      // RECIPEITEM
  kMapRegion,       // MS_MAPREGION, in the package and the region file
  kMap,             // MS_MAP
  kMapLevel,        // MS_MAPLEVEL
  kEncounter,       // M_ENCOUNTER
  kCount
};

struct RecordKindInfo {
  const char* tag;  // the keyword passed to the header calls
  uint8_t header;   // the byte writers put
};

constexpr RecordKindInfo kRecordKinds[size_t(RecordKind::kCount)] = {
    {"MS_RPGSTORY", 'S'},    {"M_NPC", 'N'},          {"M_NPCTOPIC", 't'},
    {"M_MONSTER", 'M'},      {"M_ITEMGROUP", 'G'},    {"M_ITEM", 'I'},
    {"M_QUEST", 'Q'},        {"MS_FLAG", 'F'},        {"MS_TRIGGER", 'T'},
    {"M_EXPRESSION", 'E'},   {"M_CONDITION", 'C'},    {"M_ACTION", 'A'},
    {"RECIPECATEGORY", 'K'}, {"RECIPEITEM", 'k'},     {"MS_MAPREGION", 'R'},
    {"MS_MAP", 'P'},         {"MS_MAPLEVEL", 'L'},    {"M_ENCOUNTER", 'e'},
};

constexpr const char* RecordTag(RecordKind kind) { return kRecordKinds[size_t(kind)].tag; }
constexpr uint8_t RecordHeaderByte(RecordKind kind) { return kRecordKinds[size_t(kind)].header; }

// ---- little-endian stores -------------------------------------------------

inline void StoreRecordU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void StoreRecordU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

// ---- the writer -----------------------------------------------------------

template <class Sink>
class RecordWriter {
 public:
  explicit RecordWriter(Sink* sink) : sink_(sink) {}

  bool Failed() const { return failed_; }
  // Forgets an earlier failure, for a sink that starts over.
  void Reset() { failed_ = false; }

  void Magic() { U8(kRecordMagic); }
  void Header(uint8_t byte) { U8(byte); }
  void Header(RecordKind kind) { U8(RecordHeaderByte(kind)); }

  void U8(uint8_t v) {
    if (uint8_t* p = Take(1)) *p = v;
  }
  void U16(uint16_t v) {
    if (uint8_t* p = Take(2)) StoreRecordU16(p, v);
  }
  void U32(uint32_t v) {
    if (uint8_t* p = Take(4)) StoreRecordU32(p, v);
  }
  void I32(int32_t v) { U32(uint32_t(v)); }

  // Null writes a null text; 65535 characters or more fail the writer.
  void Text(const char* text) {
    if (text == nullptr) {
      U16(0);
      return;
    }
    const size_t chars = strlen(text);
    if (chars > kRecordTextMaxChars) {
      failed_ = true;
      return;
    }
    const uint32_t n = uint32_t(chars) + 1;
    if (uint8_t* p = Take(2 + n)) {
      StoreRecordU16(p, uint16_t(n));
      memcpy(p + 2, text, n);
    }
  }

  // n bytes of data behind a u32 length; null data with n > 0 fails.
  void Blob(const void* data, uint32_t n) {
    if (n > 0xFFFFFFFFu - 4 || (n > 0 && data == nullptr)) {
      failed_ = true;
      return;
    }
    if (uint8_t* p = Take(4 + n)) {
      StoreRecordU32(p, n);
      if (n > 0) memcpy(p + 4, data, n);
    }
  }

 private:
  // n bytes of the sink, or null once anything failed: a field is written
  // whole or not at all.
  uint8_t* Take(uint32_t n) {
    if (failed_) return nullptr;
    uint8_t* p = sink_->Grow(n);
    if (p == nullptr) failed_ = true;
    return p;
  }

  Sink* sink_;
  bool failed_ = false;
};
