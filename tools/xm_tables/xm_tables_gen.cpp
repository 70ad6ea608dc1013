// Writes the XM replayer's tables as a C++ source file (usage:
// xm_tables_gen OUTPUT.cpp). Run by the build; never part of the module.
// Each entry is its formula in double precision, truncated toward zero.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "sound/xm_tables.h"
#include "tools/table_source.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

long long LinearStep(int i) { return (long long)(8363.0 * std::pow(2.0, i / 768.0) * 4294967296.0 / 22050.0); }
long long AmigaPeriod(int i) { return (long long)(1712.0 * 16.0 * 16.0 * 256.0 * std::pow(2.0, -i / 1536.0)); }
long long Vibrato(int i) { return (long long)(255.0 * std::sin(kPi * i / 32.0)); }
long long AutoVibrato(int i) { return (long long)(64.0 * std::sin(2.0 * kPi * i / 256.0)); }

}  // namespace

int main(int argc, char** argv) {
  FILE* out = tables::OpenSource(argc, argv, "tools/xm_tables/xm_tables_gen.cpp", "sound/xm_tables.h");
  if (out == nullptr) return 2;
  tables::WriteTable(out, "const uint32_t kXmLinearStepTable", kXmLinearSteps, LinearStep);
  tables::WriteTable(out, "const uint32_t kXmAmigaPeriodTable", kXmAmigaPeriods, AmigaPeriod);
  tables::WriteTable(out, "const uint8_t kXmVibratoTable", kXmVibratoEntries, Vibrato);
  tables::WriteTable(out, "const int8_t kXmAutoVibratoTable", kXmAutoVibratoEntries, AutoVibrato);
  return tables::CloseSource(out);
}
