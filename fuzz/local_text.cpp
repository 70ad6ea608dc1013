// The localised text table ("local.txt") from arbitrary text: every line is
// an entry or is skipped, every escape and quote stays inside the line, and
// the table gives back everything it took. Seeds: fuzz/corpus/fuzz_local_text/.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/heap.h"
#include "engine/local_text.h"
#include "fuzz/heap_text.h"
#include "host/bound_module.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(16u << 20);
  char* text = HeapText(data, size);
  {
    LocalText table;  // no file system: empty until parsed
    table.Parse(text);
    size_t sum = 0;
    for (uint32_t i = 0; i < table.Count(); ++i) sum += strlen(table.TextAt(i));
    if (table.Count() > 0 && table.Find(table.IdAt(0), nullptr) == nullptr) __builtin_trap();
    if (sum > size) __builtin_trap();  // texts only shrink by their escapes
  }
  MemFree(text);
  if (HeapAllocated() != 0 || HeapVerify() != 0) __builtin_trap();
  return 0;
}
