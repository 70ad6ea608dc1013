// The soak's dice and fingers (test code only): a generator of its own
// (splitmix64: the same numbers on every machine and library, unlike the
// standard distributions), the seeds a fight derives from the base seed and
// its index, and the gestures a player makes on the launcher: a key pressed
// and let go, a tap anywhere on the screen, a drag, an idle stretch. Each
// gesture's events go in at once, every one with the frame steps up to the
// present of the frame it began, as a launcher sends them, so the runner's
// own frames stay whole.
#pragma once

#include <cstdint>

#include "engine/launcher_abi.h"
#include "host/key_names.h"
#include "host/launcher.h"
#include "host/phase_mirror.h"

class SoakRandom {
 public:
  explicit SoakRandom(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1 (n > 0).
  uint32_t Below(uint32_t n) { return uint32_t(Next() % n); }

 private:
  uint64_t state_;
};

// The streams of one fight: each a seed of its own, from the base and the
// fight's index only, so a fight runs alone with the seeds it had.
enum SoakStream : uint64_t { kSoakClock = 1, kSoakMonster = 2, kSoakInput = 3, kSoakGame = 4 };

inline uint64_t SoakSeed(uint64_t base, uint32_t index, SoakStream stream) {
  SoakRandom r(base ^ (uint64_t(index) << 20) ^ (uint64_t(stream) << 56));
  r.Next();
  return r.Next();
}

// One event, then the frame steps up to the present of the frame it began.
inline void SoakEvent(host::Launcher& l, uint32_t word1, uint32_t word2) {
  host::PhaseMirror phase;
  phase.AfterEvent(l.Send(kCmdEvent, word1, word2));
  for (int n = phase.StepsToFrameEnd(); n > 0; --n) l.Send(kCmdFrameStep);
}

inline void SoakKey(host::Launcher& l, uint32_t code, bool down) {
  SoakEvent(l, uint32_t(kEventKey) | code | (down ? uint32_t(kEventKeyPressed) : 0u), 0);
}

inline void SoakPen(host::Launcher& l, uint32_t subtype, uint32_t x, uint32_t y) {
  SoakEvent(l, kEventPen | subtype, x | y << 16);
}

// Plays the player's next gesture on a screen of w x h; returns the frames
// to stay idle before the next one (0: the next frame).
class SoakFingers {
 public:
  SoakFingers(uint64_t seed, const host::KeyLayout& keys, uint32_t w, uint32_t h)
      : dice_(seed), w_(w), h_(h) {
    using host::Direction;
    const Direction ways[] = {Direction::kLeft, Direction::kRight, Direction::kUp, Direction::kDown};
    for (int i = 0; i < 4; ++i) keys_[i] = host::DirectionCode(ways[i], keys.mode, keys.screenHeight, keys.rotated);
    const uint32_t others[] = {host::kKeyCodeSelect, host::kKeyCodeAction, host::kKeyCodeInventory, host::kKeyCodeMap};
    for (int i = 0; i < 4; ++i) keys_[4 + i] = others[i];
  }

  uint32_t Play(host::Launcher& l) {
    const uint32_t roll = dice_.Below(100);
    if (roll < 45) Key(l);
    else if (roll < 75) Tap(l);
    else if (roll < 85) Drag(l);
    else return 1 + dice_.Below(40);  // an idle stretch
    return dice_.Below(4);
  }

 private:
  static constexpr int kKeys = 8;
  static constexpr uint32_t kFleeOdds = 40;

  // The menu key (in a fight: flee) comes one time in kFleeOdds, so most
  // fights are fought out.
  void Key(host::Launcher& l) {
    const uint32_t code = dice_.Below(kFleeOdds) == 0 ? host::kKeyCodeMenu : keys_[dice_.Below(kKeys)];
    SoakKey(l, code, true);
    SoakKey(l, code, false);
  }
  void Tap(host::Launcher& l) {
    const uint32_t x = dice_.Below(w_), y = dice_.Below(h_);
    SoakPen(l, kPenSubtypeDown, x, y);
    SoakPen(l, kPenSubtypeUp, x, y);
  }
  void Drag(host::Launcher& l) {
    uint32_t x = dice_.Below(w_), y = dice_.Below(h_);
    SoakPen(l, kPenSubtypeDown, x, y);
    for (uint32_t n = 1 + dice_.Below(6); n > 0; --n) {
      x = dice_.Below(w_), y = dice_.Below(h_);
      SoakPen(l, kPenSubtypeMove, x, y);
    }
    SoakPen(l, kPenSubtypeUp, x, y);
  }

  SoakRandom dice_;
  uint32_t w_, h_;
  uint32_t keys_[kKeys] = {};
};
