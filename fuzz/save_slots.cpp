// Fuzzes the save screens' reading of the player's slot index: any text as
// "savegame\io.ini" gives four slots whose labels fit their buffer, and the
// index written from them reads back to the same slots (a second write is
// byte for byte the first). Nothing is left on the heap.
#include <cstdint>
#include <cstring>

#include "engine/heap.h"
#include "engine/ini_file.h"
#include "host/bound_module.h"
#include "screens/save_slot.h"

namespace {

// The index of these slots, into out; traps when it does not fit.
size_t Written(const SaveSlot (&slots)[kSaveSlots], char (&out)[kSlotIndexBytes]) {
  const size_t n = FormatSlotIndex(slots, out, sizeof out);
  if (n + 1 >= sizeof out) __builtin_trap();
  return n;
}

void ReadSlots(const char* text, SaveSlot (&slots)[kSaveSlots]) {
  IniFile ini;
  ini.Parse(text);
  for (int i = 0; i < kSaveSlots; ++i) {
    ReadSaveSlot(&slots[i], i, ini, i);
    char label[3 * kSlotTextBytes];
    if (strlen(SlotLabel(slots[i], label, sizeof label)) + 1 >= sizeof label) __builtin_trap();
  }
  ini.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(16u << 20);
  char* text = static_cast<char*>(MemAlloc(size + 1));
  memcpy(text, data, size);
  text[size] = '\0';
  {
    SaveSlot slots[kSaveSlots], again[kSaveSlots];
    char first[kSlotIndexBytes], second[kSlotIndexBytes];
    ReadSlots(text, slots);
    const size_t n = Written(slots, first);
    ReadSlots(first, again);
    if (Written(again, second) != n || memcmp(first, second, n) != 0) __builtin_trap();
  }
  MemFree(text);
  if (HeapAllocated() != 0 || HeapVerify() != 0) __builtin_trap();
  return 0;
}
