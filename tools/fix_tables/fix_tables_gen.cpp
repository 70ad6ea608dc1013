// Writes the fixed-point lookup tables of the module as a C++ source file.
// Run by the build (usage: fix_tables_gen OUTPUT.cpp); never part of the
// module. Each entry is its formula evaluated in double precision and
// truncated toward zero, then the few entries the shipped tables are known
// to hold differently are set by hand. The table checksums in the tests pin
// the result, so a C library whose sin or acos rounds differently shows up.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/fix_tables.h"
#include "tools/table_source.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

int SineEntry(int i) {
  if (i == 300) return 8192;
  if (i == 3300) return -8191;
  return static_cast<int>(16384.0 * std::sin((i / 10.0) * kPi / 180.0));
}

int SqrtEntry(int i) { return static_cast<int>(256.0 * std::sqrt(i + 0.5)); }

int ArcCosEntry(int i) {
  switch (i) {
    case 0: return 179;
    case 250: return 119;
    case 500: return 89;
    case 750: return 59;
    default: return static_cast<int>(std::acos((i - 500) / 500.0) * 180.0 / kPi);
  }
}

}  // namespace

int main(int argc, char** argv) {
  FILE* out = tables::OpenSource(argc, argv, "tools/fix_tables/fix_tables_gen.cpp", "engine/fix_tables.h");
  if (out == nullptr) return 2;
  tables::WriteTable(out, "const int16_t kSineTable", kSineEntries, SineEntry);
  tables::WriteTable(out, "const uint16_t kSqrtTable", kSqrtEntries, SqrtEntry);
  tables::WriteTable(out, "const uint8_t kArcCosTable", kArcCosEntries, ArcCosEntry);
  return tables::CloseSource(out);
}
