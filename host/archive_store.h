// The launcher's archive storage: the bytes of "data.zip" (a file the
// launcher loads, or an empty archive) and of "varnolt.exe" (the module
// image: a file, or a small stand-in) kept back to back, the two archive
// descriptors that describe them in EngineGlobals, and the answers of
// launcher routine 0 (bytes at a storage offset) and routine 1 (bytes of
// one 32 KB chunk). Answers are copied into one arena buffer of 32 KB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/arena.h"

namespace host {

// How the descriptors let the module reach the pages.
enum class ArchivePaging {
  kRoutine,              // every read through routine 0
  kChunks,               // chunked, every page through routine 1
  kChunksSomeResident,   // chunked, even pages resident in the arena
};

class ArchiveStore {
 public:
  // Empty paths give an empty archive and the stand-in image. A file that
  // is not a regular file, cannot be read, or has more than 220 pages is
  // reported on stderr and replaced the same way. A data archive whose end
  // record is missing, or that holds no member, is reported on stderr too
  // (and kept: the module then finds nothing in it).
  ArchiveStore(Arena& arena, uint8_t* globals, const std::string& dataPath,
               const std::string& modulePath, ArchivePaging paging);

  // Answer the request in the globals' request words: the answer address
  // at offset 10636, or 0 when the request is out of range.
  void AnswerArchive(uint8_t* globals);
  void AnswerChunk(uint8_t* globals);

  const std::vector<uint8_t>& DataBytes() const { return data_.bytes; }

 private:
  struct Archive {
    uint32_t id = 0;    // the handle routine 0 gets back
    uint32_t base = 0;  // offset in the storage
    std::vector<uint8_t> bytes;
  };

  void Describe(const Archive& archive, uint8_t* descriptor, ArchivePaging paging);
  const Archive* ById(uint32_t id) const;
  void Answer(uint8_t* globals, const Archive* archive, uint64_t offset, uint32_t count);

  Arena& arena_;
  Archive module_;
  Archive data_;
  uint32_t answer_ = 0;  // arena address of the answer buffer
};

}  // namespace host
