// RecordFile on a 60000-byte file of mixed fields, about the size of a
// late-game save (the pool's limit is 63000): records of headers, u8, u16
// and u32 values and short texts, as the story and save records mix them.
//
// Writing: RecordFile (geometric growth, saved at Close) next to the same
// fields through the codec's writer over a sink that grows by one
// MemRealloc per field, the literal growth rule, saved the same way.
// Reading: RecordFile from the pool (every field checked against the bytes
// left and the reader's refills) next to the same reads straight from a
// RecordReader with no checks at all: the floor.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/record_reader.h"
#include "game/record_codec.h"
#include "game/record_file.h"
#include "host/bound_module.h"

namespace {

constexpr uint32_t kFileBytes = 60000;
constexpr const char* kPath = "savegame\\bench.dat";

enum class Type : uint8_t { kHeader, kU8, kU16, kU32, kText };
struct Field {
  Type type;
  uint32_t value;
  std::string text;
};

// Records of one mixed layout, as story and save records are, with texts
// of varying length, adding up to kFileBytes with the magic.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = [] {
    static const Type kLayout[] = {Type::kHeader, Type::kU32, Type::kText, Type::kU8,
                                   Type::kU8,     Type::kU16, Type::kU32,  Type::kText,
                                   Type::kU16,    Type::kU32};
    std::vector<Field> out;
    uint32_t bytes = 1;
    uint32_t seed = 5;
    for (size_t i = 0;; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const uint32_t r = seed >> 8;
      Field f{kLayout[i % 10], r, ""};
      if (f.type == Type::kText) f.text.assign(4 + r % 24, char('a' + r % 26));
      const uint32_t size = f.type == Type::kText ? 3 + uint32_t(f.text.size())
                            : f.type == Type::kU32 ? 4 : f.type == Type::kU16 ? 2 : 1;
      if (bytes + size > kFileBytes) break;
      bytes += size;
      out.push_back(f);
    }
    for (; bytes < kFileBytes; ++bytes) out.push_back({Type::kU8, bytes, ""});
    return out;
  }();
  return fields;
}

// The bench's module: heap, file layer and FileSystem, once.
void BindModule() {
  static host::BoundModule module(32u << 20);
  static bool mounted = [] {
    VfsMount();
    gFileSystem = new FileSystem;
    return true;
  }();
  (void)mounted;
}

// ---- writing --------------------------------------------------------------

// Grows by exactly each field: one MemRealloc (a move) per field.
class LiteralSink {
 public:
  ~LiteralSink() { MemFree(data_); }
  uint8_t* Grow(uint32_t n) {
    data_ = static_cast<uint8_t*>(MemRealloc(data_, size_ + n));
    size_ += n;
    return data_ + size_ - n;
  }
  const uint8_t* Data() const { return data_; }
  uint32_t Size() const { return size_; }

 private:
  uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
};

void WriteField(RecordFile* file, const Field& f) {
  switch (f.type) {
    case Type::kHeader: return file->WriteHeader(RecordKind::kFlag);
    case Type::kU8: return file->WriteByte("B", uint8_t(f.value));
    case Type::kU16: return file->WriteU16("W", uint16_t(f.value));
    case Type::kU32: return file->WriteU32("D", f.value);
    case Type::kText: return file->WriteString("T", f.text.c_str());
  }
}

template <class Sink>
void WriteField(RecordWriter<Sink>* w, const Field& f) {
  switch (f.type) {
    case Type::kHeader: return w->Header(RecordKind::kFlag);
    case Type::kU8: return w->U8(uint8_t(f.value));
    case Type::kU16: return w->U16(uint16_t(f.value));
    case Type::kU32: return w->U32(f.value);
    case Type::kText: return w->Text(f.text.c_str());
  }
}

void BM_RecordFileWrite(benchmark::State& state) {
  BindModule();
  const std::vector<Field>& fields = Fields();
  for (auto _ : state) {
    RecordFile file;
    file.OpenWrite(kPath);
    for (const Field& f : fields) WriteField(&file, f);
    if (file.WriteSize() != kFileBytes || file.Close() != 1) state.SkipWithError("not saved");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_RecordFileWrite);

void BM_ReallocPerFieldWrite(benchmark::State& state) {
  BindModule();
  const std::vector<Field>& fields = Fields();
  for (auto _ : state) {
    LiteralSink sink;
    RecordWriter<LiteralSink> writer(&sink);
    writer.Magic();
    for (const Field& f : fields) WriteField(&writer, f);
    if (sink.Size() != kFileBytes ||
        gFileSystem->SaveFile(kPath, sink.Data(), sink.Size(), FileSystem::kNativeSource) != 0) {
      state.SkipWithError("not saved");
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_ReallocPerFieldWrite);

// ---- reading --------------------------------------------------------------

void SaveBenchFile() {
  RecordFile file;
  file.OpenWrite(kPath);
  for (const Field& f : Fields()) WriteField(&file, f);
  file.Close();
}

uint32_t ReadField(RecordFile* file, const Field& f) {
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  char* text = nullptr;
  switch (f.type) {
    case Type::kHeader: return file->ReadHeader(RecordKind::kFlag);
    case Type::kU8: file->ReadByte("B", &u8); return u8;
    case Type::kU16: file->ReadU16("W", &u16); return u16;
    case Type::kU32: file->ReadU32("D", &u32); return u32;
    case Type::kText:
      file->ReadString("T", &text);
      u32 = uint8_t(text[0]);
      MemFree(text);
      return u32;
  }
  return 0;
}

uint32_t ReadField(RecordReader* reader, const Field& f) {
  switch (f.type) {
    case Type::kHeader: case Type::kU8: return reader->ReadU8();
    case Type::kU16: return reader->ReadU16();
    case Type::kU32: return reader->ReadU32();
    case Type::kText: {
      const uint16_t n = reader->ReadU16();
      char* text = static_cast<char*>(MemAlloc(n));
      reader->ReadBytes(text, n);
      const uint32_t first = uint8_t(text[0]);
      MemFree(text);
      return first;
    }
  }
  return 0;
}

void BM_RecordFileRead(benchmark::State& state) {
  BindModule();
  SaveBenchFile();
  const std::vector<Field>& fields = Fields();
  for (auto _ : state) {
    RecordFile file;
    file.OpenRead(kPath);
    uint32_t sum = 0;
    for (const Field& f : fields) sum += ReadField(&file, f);
    if (file.Failed() || file.BytesLeft() != 0) state.SkipWithError("read failed");
    file.Close();
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_RecordFileRead);

void BM_RecordReaderUncheckedRead(benchmark::State& state) {
  BindModule();
  SaveBenchFile();
  const std::vector<Field>& fields = Fields();
  for (auto _ : state) {
    FileHandle* handle = gFileSystem->Open(kPath);
    RecordReader* reader = new RecordReader(handle, RecordFile::kReaderBytes);
    uint32_t sum = reader->ReadU8();
    for (const Field& f : fields) sum += ReadField(reader, f);
    delete reader;
    gFileSystem->Close(handle);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kFileBytes);
}
BENCHMARK(BM_RecordReaderUncheckedRead);

}  // namespace

BENCHMARK_MAIN();
