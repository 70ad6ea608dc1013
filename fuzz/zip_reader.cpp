// Opens arbitrary bytes as a zip archive and reads every member it lists,
// through the archive's own open member and through a file source (whole
// loads and handles): nothing may be read or written outside the buffers,
// nothing may hang, and everything taken is given back. A broken archive
// fails quietly; no input may end in a critical error. Seeds:
// fuzz/corpus/fuzz_zip_reader/ (the damaged archives of the zip tests and
// the demo data.zip), made by varnolt_fuzz_seeds.
#include <cstddef>
#include <cstdint>

#include "engine/heap.h"
#include "engine/zip_archive.h"
#include "engine/zip_source.h"
#include "fuzz/fuzz_module.h"

namespace {

constexpr uint32_t kMaxMembers = 64;
constexpr uint64_t kOutputBudget = 4u << 20;  // bytes inflated per input, to stay quick
constexpr uint32_t kMaxWholeLoad = 1u << 20;

void ReadEveryMember(ZipArchive* zip) {
  static uint8_t piece[8192];
  uint64_t budget = kOutputBudget;
  for (uint32_t i = 0; i < zip->EntryCount() && i < kMaxMembers; ++i) {
    if (zip->Locate(zip->NameAt(i)) != kZipOk || zip->OpenEntry() != kZipOk) continue;
    for (int32_t got; budget > 0 && (got = zip->ReadEntry(piece, sizeof piece)) > 0;) {
      budget -= uint64_t(got) < budget ? uint64_t(got) : budget;
    }
    zip->CloseEntry();
  }
}

// The paths FileSystem takes: whole loads (into the reserve when it fits)
// and a handle read in small steps.
void ThroughTheSource(const ZipArchive* zip) {
  ZipSource source("fuzz.zip");
  if (source.Mount(0) != 0) return;
  for (uint32_t i = 0; i < zip->EntryCount() && i < kMaxMembers; ++i) {
    const char* name = zip->NameAt(i);
    ZipArchive* own = source.archive();
    if (own->Locate(name) != kZipOk || own->CurrentSize() > kMaxWholeLoad) continue;
    void* buffer = nullptr;
    uint32_t size = 0;
    if (source.LoadFile(name, &buffer, &size) == 0) MemFree(buffer);
    if (FileHandle* handle = source.Open(name)) {
      uint8_t step[97];
      while (source.Read(handle, step, sizeof step) > 0) {
      }
      source.Close(handle);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzModule module(32u << 20);
  module.Start();
  MemCreateReserve(500000);
  FuzzModule::AddFile("fuzz.zip", data, size);
  const uint32_t before = HeapAllocated();
  const bool ended = module.Guarded([] {
    ZipArchive* zip = ZipArchive::Open("fuzz.zip");
    if (zip == nullptr) return;
    ReadEveryMember(zip);
    ThroughTheSource(zip);
    ZipArchive::Close(zip);
  });
  if (!ended || HeapAllocated() != before || HeapVerify() != 0) __builtin_trap();
  return 0;
}
