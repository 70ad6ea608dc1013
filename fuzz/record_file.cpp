// Reads arbitrary bytes as a record file of the file pool through
// RecordFile: whatever lengths and counts it holds, every read stays inside
// the file, refused lengths allocate nothing, and closing gives back all
// that was taken. Input: one byte n (a schedule of n + 1 field types), the
// schedule, then the file. Seeds: fuzz/corpus/fuzz_record_file/, written by
// tools/story's varnolt_story_seeds.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/vfs.h"
#include "fuzz/pool_file.h"
#include "engine/vfs_abi.h"
#include "game/record_file.h"
#include "host/bound_module.h"

namespace {

constexpr int kMaxReads = 1 << 14;

// One read of the type a schedule byte names; frees what it got.
void ReadOne(RecordFile* file, uint8_t type) {
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  int32_t i32 = 0;
  char* text = nullptr;
  uint8_t* blob = nullptr;
  switch (type % 9) {
    case 0: file->ReadRecordHeader("TAG", &u8); break;
    case 1: file->ReadByte("U8", &u8); break;
    case 2: file->ReadU16("U16", &u16); break;
    case 3: file->ReadU32("U32", &u32); break;
    case 4: file->ReadInt("I32", &i32); break;
    case 5: file->ReadCount("Cnt", &u16); break;
    case 6: file->ReadString("Text", &text); break;
    case 7: file->SkipString(); break;
    case 8: file->ReadBlob("Blob", &u32, &blob); break;
  }
  if (text != nullptr && text[strlen(text)] != 0) __builtin_trap();
  MemFree(text);
  MemFree(blob);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(16u << 20);
  static FileSystem* fileSystem = [] {
    VfsMount();
    gFileSystem = new FileSystem;
    return gFileSystem;
  }();
  if (size < 2 || fileSystem == nullptr) return 0;
  const size_t steps = size_t(data[0]) + 1;
  if (size < 1 + steps) return 0;
  const uint8_t* schedule = data + 1;
  const size_t fileBytes = size - 1 - steps;
  WriteFuzzPoolFile("fuzz.rec", data + 1 + steps, fileBytes);
  const uint32_t before = HeapAllocated();
  {
    RecordFile file;
    if (file.OpenRead("fuzz.rec") == 1) {
      for (int i = 0; i < kMaxReads && !file.Failed() && file.BytesLeft() > 0; ++i) {
        ReadOne(&file, schedule[size_t(i) % steps]);
      }
      file.Close();
    }
  }
  if (HeapAllocated() != before || HeapVerify() != 0) __builtin_trap();
  return 0;
}
