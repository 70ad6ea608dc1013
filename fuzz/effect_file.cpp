// Plays any effect file as one cue on a fighter: it starts at the first
// update, runs for the input's number of steps (up to 1000), finishes, and
// is stepped on until it is done (its own end or the watchdog); the action
// is then released. Every read and write stays in bounds, the fighters'
// layer holds its sprites again and the heap comes back as it was. Input:
// four option bytes (the target, the running steps / 4, the fighters'
// anchor flags, the random seed), then the effect file (section [e]).
// Seeds: fuzz/corpus/fuzz_effect_file/ (the demo effects).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/action_stage.h"

namespace {

constexpr size_t kOptionBytes = 4;
constexpr int kMostUpdates = 1000 + 700;  // running, then finishing up to the watchdog

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kOptionBytes) return 0;
  fuzzstage::SetUpModule();
  std::string effect(reinterpret_cast<const char*>(data + kOptionBytes), size - kOptionBytes);
  if (effect.size() > fuzzstage::kMaxFile) effect.resize(fuzzstage::kMaxFile);
  fuzzstage::WritePool("effects/e.txt", effect);
  const int steps = data[1] * 4;
  const char* target = data[0] & 1 ? "ON_SPRITE2" : "ON_SPRITE1";
  fuzzstage::WritePool("actions/a.txt", "[a]\nEffect = " + std::string(target) + ", 0, " + std::to_string(steps) + ", \"e\"\n");

  const uint32_t flags1 = fuzzstage::AnchorFlags(data[2]), flags2 = fuzzstage::AnchorFlags(data[2] >> 4);
  const uint8_t seed = data[3];
  fuzzstage::Play([flags1, flags2, seed] {
    fuzzstage::Stage s = fuzzstage::Start(flags1, flags2, seed);
    s.player->AddAction("a", s.layer, s.sprites[1], s.sprites[2], 0, -1);
    for (int u = 0; u < kMostUpdates && s.player->Count() > 0; ++u) s.player->Update();
    fuzzstage::Stop(s, 2);
  });
  return 0;
}
