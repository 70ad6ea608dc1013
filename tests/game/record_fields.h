// Fields of record files as the record tests describe them: one table entry
// per field, written the same way through the module's RecordFile and the
// host's RecordWriter, and read back through RecordFile as text that tests
// compare ("7", "\"abc\"", "null", "blob:xyz").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/heap.h"
#include "game/record_file.h"
#include "tools/story/record_bytes.h"

namespace recordtest {

// kSkip is written like a text but read by stepping over it. kCount takes two bytes like kU16 but
// goes through RecordFile's own calls for counts.
enum class Type { kHeader, kU8, kU16, kU32, kI32, kCount, kText, kSkip, kBlob };

// The helpers below fill this by position, so the order of the members matters. value holds every
// number in 32 bits, a signed one by its bit pattern.
struct Field {
  Type type;
  uint32_t value = 0;
  std::string text;   // a text's characters, a blob's bytes
  bool null = false;  // a null text
};

inline Field Header(uint8_t byte) { return {Type::kHeader, byte, "", false}; }
inline Field U8(uint8_t v) { return {Type::kU8, v, "", false}; }
inline Field U16(uint16_t v) { return {Type::kU16, v, "", false}; }
inline Field U32(uint32_t v) { return {Type::kU32, v, "", false}; }
// -2 is kept as 0xFFFFFFFE and cast back wherever it is written or expected.
inline Field I32(int32_t v) { return {Type::kI32, uint32_t(v), "", false}; }
inline Field Count(uint16_t v) { return {Type::kCount, v, "", false}; }
inline Field Text(const std::string& s) { return {Type::kText, 0, s, false}; }
inline Field NullText() { return {Type::kText, 0, "", true}; }
inline Field Skipped(const std::string& s) { return {Type::kSkip, 0, s, false}; }
inline Field Blob(const std::string& bytes) { return {Type::kBlob, 0, bytes, false}; }

// Bytes the field takes in a file.
inline uint32_t SizeOf(const Field& f) {
  switch (f.type) {
    case Type::kHeader: case Type::kU8: return 1;
    case Type::kU16: case Type::kCount: return 2;
    case Type::kU32: case Type::kI32: return 4;
    // A null text is just a zero length. Any other has two bytes of length, its characters and a
    // terminator, so "abc" takes 6 bytes and an empty text 3.
    case Type::kText: case Type::kSkip: return f.null ? 2 : 3 + uint32_t(f.text.size());
    // Four bytes of length and no terminator: "xyz" takes 7 bytes.
    case Type::kBlob: return 4 + uint32_t(f.text.size());
  }
  return 0;
}

// The strings passed along with the values do not end up in the file's bytes.
inline void Write(RecordFile* file, const Field& f) {
  const char* text = f.null ? nullptr : f.text.c_str();
  switch (f.type) {
    case Type::kHeader: return file->WriteRecordHeader("TAG", uint8_t(f.value));
    case Type::kU8: return file->WriteByte("U8", uint8_t(f.value));
    case Type::kU16: return file->WriteU16("U16", uint16_t(f.value));
    case Type::kU32: return file->WriteU32("U32", f.value);
    case Type::kI32: return file->WriteInt("I32", int32_t(f.value));
    case Type::kCount: return file->WriteCount("Cnt", uint16_t(f.value));
    case Type::kText: case Type::kSkip: return file->WriteString("Text", text);
    case Type::kBlob: return file->WriteBlob("Blob", uint32_t(f.text.size()), f.text.data());
  }
}

// Has to give the same bytes as the overload for RecordFile, since tests compare the two.
inline void Write(story::Writer* w, const Field& f) {
  switch (f.type) {
    case Type::kHeader: return w->Header(uint8_t(f.value));
    case Type::kU8: return w->U8(uint8_t(f.value));
    case Type::kU16: case Type::kCount: return w->U16(uint16_t(f.value));
    case Type::kU32: return w->U32(f.value);
    case Type::kI32: return w->I32(int32_t(f.value));
    case Type::kText: case Type::kSkip: return w->Text(f.null ? nullptr : f.text.c_str());
    case Type::kBlob: return w->Blob(f.text.data(), uint32_t(f.text.size()));
  }
}

// What reading the field should give, or what a failed file gives.
inline std::string Expected(const Field& f) {
  switch (f.type) {
    // Without the cast -5 would be expected as 4294967291.
    case Type::kI32: return std::to_string(int32_t(f.value));
    case Type::kText: return f.null ? "null" : "\"" + f.text + "\"";
    case Type::kSkip: return "skipped";
    // An empty blob is read as a null pointer, which looks just like a failed read, so tests need
    // Failed to tell them apart.
    case Type::kBlob: return f.text.empty() ? "blob:null" : "blob:" + f.text;
    default: return std::to_string(f.value);
  }
}
// A failed read has to overwrite the caller's variable with zero or null, so the odd starting
// values in Read never show up here.
inline std::string Nothing(const Field& f) {
  switch (f.type) {
    case Type::kText: return "null";
    case Type::kSkip: return "skipped";
    case Type::kBlob: return "blob:null";
    default: return "0";
  }
}

// Reads the field through the module's reader and frees what it allocated.
inline std::string Read(RecordFile* file, const Field& f) {
  switch (f.type) {
    // The header's byte comes back as the return value, 0 on failure, and that is what gets
    // compared.
    case Type::kHeader: { uint8_t v = 0xEE; return std::to_string(file->ReadRecordHeader("TAG", &v)); }
    // The starting value shows up in the result if the reader leaves its output untouched: 0xEE
    // would come out as 238.
    case Type::kU8: { uint8_t v = 0xEE; file->ReadByte("U8", &v); return std::to_string(v); }
    case Type::kU16: { uint16_t v = 0xEEEE; file->ReadU16("U16", &v); return std::to_string(v); }
    case Type::kU32: { uint32_t v = 0xEEEE; file->ReadU32("U32", &v); return std::to_string(v); }
    case Type::kI32: { int32_t v = -99; file->ReadInt("I32", &v); return std::to_string(v); }
    case Type::kCount: { uint16_t v = 0xEEEE; file->ReadCount("Cnt", &v); return std::to_string(v); }
    case Type::kSkip: file->SkipString(); return "skipped";
    case Type::kText: {
      // This is no usable address but not null either, so a reader that forgets to set the pointer
      // cannot pass for one that returned null.
      char* text = reinterpret_cast<char*>(1);
      file->ReadString("Text", &text);
      if (text == nullptr) return "null";
      // The text is copied out first because its block is freed before the return.
      const std::string out = "\"" + std::string(text) + "\"";
      MemFree(text);
      return out;
    }
    case Type::kBlob: {
      uint32_t n = 0xEEEE;
      uint8_t* data = reinterpret_cast<uint8_t*>(1);
      file->ReadBlob("Blob", &n, &data);
      // A null pointer with a length left over gets a text of its own, which matches no expected
      // value.
      if (data == nullptr) return n == 0 ? "blob:null" : "blob:null but length " + std::to_string(n);
      const std::string out = "blob:" + std::string(reinterpret_cast<char*>(data), n);
      MemFree(data);
      return out;
    }
  }
  return "?";
}

// The whole file, magic first, written by the host.
inline std::string HostBytes(const std::vector<Field>& fields) {
  // FileBytes puts the magic in by itself, so the loop adds only the fields.
  story::FileBytes file;
  for (const Field& f : fields) Write(&file.Write(), f);
  return file.String();
}

}  // namespace recordtest
