// Fuzzes IniFile::Parse with arbitrary text (cut at the first NUL, as a
// loaded file is), then asks the questions readers ask of every shape.
#include <cstdint>
#include <cstring>

#include "engine/heap.h"
#include "engine/ini_file.h"
#include "fuzz/heap_text.h"
#include "host/bound_module.h"

namespace {

IniSymbolEntry gSymbols[] = {
    {"RED", 1, kIniHashUnset}, {"BLUE", 4, kIniHashUnset}, {"A", 8, kIniHashUnset},
    {nullptr, 0, 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(64u << 20);
  char* text = HeapText(data, size);
  {
    IniFile ini;
    ini.DefineSymbol("k", 2);
    ini.SetSymbolTable(gSymbols);
    ini.Parse(text);
    for (int g = 0; g < ini.GroupCount(); ++g) {
      const IniSectionGroup* group = ini.GroupAt(g);
      for (int n = 0; n < group->OccurrenceCount(); ++n) {
        const IniSection* s = group->Occurrence(n);
        for (int k = 0; k < s->KeyCount(); ++k) {
          const IniKey* key = s->KeyAt(k);
          for (int v = 0; v <= key->ValueCount(); ++v) {
            ini.GetInt(0, key->Name(), group->Name(), n, v);
            ini.GetString("", key->Name(), group->Name(), n, v);
          }
        }
      }
    }
    ini.GetInt(0, "k", nullptr);
  }
  MemFree(text);
  if (HeapAllocated() != 0 || HeapVerify() != 0) __builtin_trap();
  return 0;
}
