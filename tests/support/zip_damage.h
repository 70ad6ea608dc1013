// The damaged-archive table: a good archive of three members (deflated,
// stored, deflated) and damage done to its bytes, each with whether the
// reader still opens the result. Those that open must still fail cleanly
// in OpenEntry or ReadEntry. Shared by the zip reader's tests and the fuzz
// seeds made from them (varnolt_fuzz_seeds).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/zip_builder.h"

namespace testzip {

struct Damage {
  const char* what;
  std::function<void(std::vector<uint8_t>&, const ZipBuilder&)> apply;
  bool opens;
};

inline ZipBuilder GoodThreeMembers() {
  ZipBuilder builder;
  builder.Deflated("one.txt", SampleText(20000)).Stored("two.txt", "second member")
      .Deflated("three.txt", "third");
  return builder;
}

// The damage, for a builder that has built its archive (the offsets it
// recorded say where each record landed).
inline std::vector<Damage> Damages(const ZipBuilder& built) {
  const uint32_t c0 = built.centralOffsets[0];
  const uint32_t c1 = built.centralOffsets[1];
  const uint32_t end = built.endOffset;
  return {
      {"empty file", [](auto& z, auto&) { z.clear(); }, false},
      {"only a signature", [](auto& z, auto&) { z.assign({'P', 'K', 5, 6}); }, false},
      {"end record alone", [](auto& z, auto&) { z = ZipBuilder().Build(); }, false},
      {"cut in half", [](auto& z, auto&) { z.resize(z.size() / 2); }, false},
      {"end record cut short", [](auto& z, auto&) { z.resize(z.size() - 3); }, false},
      {"second disk", [end](auto& z, auto&) { Poke16(z, end + 4, 1); }, false},
      {"entries differ", [end](auto& z, auto&) { Poke16(z, end + 8, 2); }, false},
      {"more entries than headers",
       [end](auto& z, auto&) { Poke16(z, end + 8, 9), Poke16(z, end + 10, 9); }, false},
      {"directory offset wraps", [end](auto& z, auto&) { Poke32(z, end + 16, 0xFFFFFFF0u); },
       false},
      {"directory too big", [end](auto& z, auto&) { Poke32(z, end + 12, 0x7FFFFFFFu); }, false},
      {"central signature", [c1](auto& z, auto&) { z[c1 + 2] = 9; }, false},
      {"name runs past directory", [c1](auto& z, auto&) { Poke16(z, c1 + 28, 0xFFFF); }, false},
      {"comment runs past directory", [c1](auto& z, auto&) { Poke16(z, c1 + 32, 2000); }, false},
      {"compressed size past archive",
       [c0](auto& z, auto&) { Poke32(z, c0 + 20, 0x7FFFFFFFu); }, false},
      {"size that wraps a buffer", [c0](auto& z, auto&) { Poke32(z, c0 + 24, 0xFFFFFFFEu); },
       false},
      {"local header past archive", [c1](auto& z, auto&) { Poke32(z, c1 + 42, 0xFFFFFF00u); },
       false},
      {"local signature", [](auto& z, auto& b) { z[b.localOffsets[0] + 3] = 0; }, true},
      {"local extra past archive",
       [](auto& z, auto& b) { Poke16(z, b.localOffsets[0] + 28, 0xFFFF); }, true},
      {"deflate data garbled",
       [](auto& z, auto& b) {
         for (uint32_t i = 40; i < 400; ++i) z[b.localOffsets[0] + i] ^= 0x5A;
       },
       true},
      {"stored data shorter than stated", [c1](auto& z, auto&) { Poke32(z, c1 + 20, 5); }, true},
      {"deflated size larger than stream",
       [](auto& z, auto& b) { Poke32(z, b.centralOffsets[2] + 24, 500); }, true},
  };
}

}  // namespace testzip
