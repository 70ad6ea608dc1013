/*
 * Plays a timed sequence of picture fades as a table of five steps. Enter builds the backdrop and
 * both picture layers and restarts phase and counter; each Tick then grows the counter and runs
 * the current phase's step, which moves on through NextPhase. The last step switches the game to
 * another state instead, so the phase never runs past the table. Free runs on Leave, on re-entry
 * and on destruction.
 */
#include "screens/sleep_state.h"

#include "game/game.h"
#include "game/game_states.h"
#include "gfx/background.h"
#include "gfx/layer.h"
#include "gfx/view.h"
#include "screens/picture_screen.h"

namespace {

constexpr int kSleepStateIndex = 2;
constexpr int32_t kFirstDepth = 100, kSecondDepth = 200;
constexpr int32_t kFirstFadeTicks = 120;  // the outline stays at least this long
constexpr int32_t kHoldTicks = 120;
constexpr int32_t kFadeOutTicks = 200;   // phase 3 waits past this
constexpr int32_t kSlowEvery = 3;        // the hero fades on every third tick
constexpr int32_t kSlowStep = 2;

GameState* MakeSleepState() { return new SleepState; }

}  // namespace

const SleepState::Step SleepState::kSteps[] = {
    &SleepState::FadeInFirst, &SleepState::FadeInSecond, &SleepState::Hold,
    &SleepState::FadeOutSecond, &SleepState::FadeOutBoth,
};

SleepState::~SleepState() { Free(); }

void SleepState::Enter(intptr_t arg) {
  Free();
  ScreenState::Enter(arg);
  phase_ = 0;
  counter_ = 0;
  View* view = bound.game->GetView();
  backdrop_ = AddBlackBackdrop(view, kBackdropZ);
  first_ = AddPictureLayer(view, kFirstZ, "screens\\sleep01contur.bmp", kFirstDepth);
  second_ = AddPictureLayer(view, kSecondZ, "screens\\sleep02.bmp", kSecondDepth);
}

void SleepState::Tick() {
  if (first_ == nullptr) return;
  ++counter_;
  (this->*kSteps[phase_])();
}

void SleepState::NextPhase(bool resetCounter) {
  ++phase_;
  if (resetCounter) counter_ = 0;
}

void SleepState::FadeInFirst() {
  // Both tests must pass: the fade has nothing left to change and the counter is past 120, so tick
  // 121 is the earliest exit.
  if (first_->AddAlpha(1) == 0 && counter_ > kFirstFadeTicks) NextPhase(true);
}

void SleepState::FadeInSecond() {
  if (counter_ % kSlowEvery != 0) return;
  if (second_->AddAlpha(kSlowStep) == 0) NextPhase(true);
}

void SleepState::Hold() {
  if (counter_ >= kHoldTicks) NextPhase(true);
}

// Waits for its counter even when the picture has gone already.
void SleepState::FadeOutSecond() {
  if (counter_ % kSlowEvery != 0) return;
  // The counter must be a multiple of 3 above 200, so 201 is the earliest exit. It is not reset
  // because the last phase does not read it.
  if (second_->AddAlpha(-kSlowStep) == 0 && counter_ > kFadeOutTicks) NextPhase(false);
}

void SleepState::FadeOutBoth() {
  second_->AddAlpha(-1);
  // The switch stays last because Leave frees both layers.
  if (first_->AddAlpha(-1) == 0) bound.game->SwitchState("Walking", kBackRested);
}

void SleepState::Leave(const char*) { Free(); }

void SleepState::Free() {
  DeleteAndForget(&backdrop_);
  DeleteAndForget(&first_);
  DeleteAndForget(&second_);
}

void RegisterSleepState() { SetStateFactory(kSleepStateIndex, MakeSleepState); }
