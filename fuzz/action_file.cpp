// Plays any action file on two fighters: the action is added with the
// input's wanted mask and pose, updated up to 2000 times with a combat
// round every 50 updates, a fighter deleted on the way when asked, and
// removed; every read and write stays in bounds, the fighters' layer holds
// what is left of it and the heap comes back as it was. Input: six option
// bytes (wanted mask, pose, the fighters' anchor flags, the removal update
// / 8, which fighter goes and when, the random seed), then the action file
// (the section [a]), a NUL, and up to four effect files, NUL between them,
// read as effects e0 to e3. Seeds: fuzz/corpus/fuzz_action_file/ (the demo
// actions with their effects).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/action_stage.h"

namespace {

constexpr size_t kOptionBytes = 6;
constexpr int kUpdates = 2000;
constexpr int kRoundEvery = 50;
constexpr int kEffectFiles = 4;

void Play(const uint8_t* data) {
  fuzzstage::Stage s =
      fuzzstage::Start(fuzzstage::AnchorFlags(data[2]), fuzzstage::AnchorFlags(data[2] >> 4), data[5]);
  const int32_t id = s.player->AddAction("a", s.layer, s.sprites[1], s.sprites[2], data[0] & 7, int8_t(data[1]) % 8);
  const int removeAt = data[3] * 8;
  const int gone = data[4] & 3;  // 0: none, else the fighter's slot
  const int goneAt = (data[4] >> 2) * 32;
  int fighters = 2;
  for (int u = 0; u < kUpdates && s.player->Count() > 0; ++u) {
    if (u == removeAt) s.player->RemoveAction(s.player->FindAction(id));
    if (gone != 0 && gone < 3 && u == goneAt && s.sprites[gone] != nullptr) {
      s.layer->DeleteSprite(s.sprites[gone]);
      s.sprites[gone] = nullptr;
      --fighters;
    }
    s.player->Update();
    s.player->IsResultFrame(id);
    s.player->IsFinished(id);
    if (u % kRoundEvery == kRoundEvery - 1) s.player->TickWaits();
  }
  fuzzstage::Stop(s, fighters);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kOptionBytes) return 0;
  fuzzstage::SetUpModule();
  const uint8_t* p = data + kOptionBytes;
  const uint8_t* end = data + size;
  fuzzstage::WritePool("actions/a.txt", fuzzstage::TakePart(&p, end));
  for (int i = 0; i < kEffectFiles; ++i) fuzzstage::WritePool("effects/e" + std::to_string(i) + ".txt", fuzzstage::TakePart(&p, end));

  fuzzstage::Play([data] { Play(data); });
  return 0;
}
