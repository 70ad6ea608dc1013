// SleepState ("Sleep"): the short picture sequence of the hero's sleep.
// Over a black backdrop (depth 999) the night outline (layer 1000) fades
// in, the sleeping hero (layer 2000) fades in over it, stays, fades out,
// and both fade out; then the game goes back to "Walking" with 2, with
// which the walk announces the rest. Keys and the pen are ignored.
//
// Ticks run the table of SleepStep: the counter grows first, then the
// phase's step and its exit test. The state owns its backdrop and layers
// from Enter to Leave.
#pragma once

#include <cstdint>

#include "game/screen_state.h"

class Background;
class Layer;

class SleepState : public ScreenState {
 public:
  static constexpr uint32_t kBackdropZ = 999;
  static constexpr uint32_t kFirstZ = 1000;
  static constexpr uint32_t kSecondZ = 2000;
  static constexpr intptr_t kBackRested = 2;

  SleepState() = default;
  ~SleepState() override;

  void Enter(intptr_t arg) override;
  void Leave(const char* nextName) override;
  void Tick() override;

  // ---- what tests look at ----
  int32_t Phase() const { return phase_; }
  int32_t Counter() const { return counter_; }
  Layer* FirstLayer() const { return first_; }
  Layer* SecondLayer() const { return second_; }

 private:
  using Step = void (SleepState::*)();
  static const Step kSteps[];

  void FadeInFirst();
  void FadeInSecond();
  void Hold();
  void FadeOutSecond();
  void FadeOutBoth();
  void NextPhase(bool resetCounter);
  void Free();

  int32_t phase_ = 0;
  int32_t counter_ = 0;
  Layer* first_ = nullptr;
  Layer* second_ = nullptr;
  Background* backdrop_ = nullptr;
};

// Sets the factory of "Sleep" (before the Game is made).
void RegisterSleepState();
