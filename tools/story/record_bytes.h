// Host-side record files (tests, the data builder; not module code): the
// codec's RecordWriter over a std::vector. What these write, the module
// reads back through its own RecordFile; there is no second decoder. The
// writer of each record kind lives beside this, one per kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/record_codec.h"

namespace story {

// The most records a u16 count can announce.
constexpr size_t kMaxCount = 0xFFFF;

// An optional text as the writer takes it: none is a null text.
inline const char* TextOf(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

// Grows without limit below 4 GiB; the bytes are the vector's.
class VectorSink {
 public:
  uint8_t* Grow(uint32_t n);
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  void Clear() { bytes_.clear(); }

 private:
  std::vector<uint8_t> bytes_;
};

using Writer = RecordWriter<VectorSink>;

// One record file in memory: the magic, then whatever is written.
class FileBytes {
 public:
  FileBytes() : writer_(&sink_) { writer_.Magic(); }
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  Writer& Write() { return writer_; }
  bool Failed() const { return writer_.Failed(); }
  const std::vector<uint8_t>& Bytes() const { return sink_.Bytes(); }
  std::string String() const { return std::string(Bytes().begin(), Bytes().end()); }

 private:
  VectorSink sink_;
  Writer writer_;
};

}  // namespace story
