// LevelState ("Level"): the level-up screen, entered after a fight that
// took the hero to the next level (and by the walking HUD's rest button).
// The player picks Dex, Str or Knw by key (8, 9, 10, on release) or by the
// form's "*INCDEX", "*INCSTR", "*INCKNW"; the game's action player plays
// "level_up" over the action layer, the hero levels up at the action's
// result frame, the new values show for 150 ticks, the screen fades out,
// autosaves when no script action is queued and no cut-scene runs, and
// returns to "Walking" 0.
//
// Without the experience the next level needs, nothing is offered: once
// faded in the screen shows the values, fades out and changes nothing.
// Without an action player, or when the action cannot be added or is gone
// before its result frame, the level-up follows at once.
#pragma once

#include <cstdint>

#include "game/screen_state.h"
#include "screens/stat_panel.h"

enum LevelStep : int32_t {
  kLevelChoosing = 0,  // fading in, then waiting for the choice
  kLevelPlaying = 1,   // the action plays up to its result frame
  kLevelApply = 2,
  kLevelShowing = 3,   // the result holds
  kLevelFadingOut = 4,
};

class LevelState : public ScreenState {
 public:
  static constexpr int32_t kResultTicks = 150;

  LevelState() = default;
  ~LevelState() override;

  void Enter(intptr_t arg) override;
  void Leave(const char* nextName) override;
  void Tick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;

  void ShowStats();
  void RaiseDex();
  void RaiseStr();
  void RaiseKnw();

  // ---- what tests look at ----
  int32_t Step() const { return step_; }
  int32_t Choice() const { return choice_; }
  int32_t Wait() const { return wait_; }
  int32_t ActionId() const { return actionId_; }
  bool Offered() const { return offered_; }
  const StatPanel& Panel() const { return panel_; }

 private:
  bool Choosing() const;
  void Choose(StatChoice choice);
  void TickChoosing();
  void TickPlaying();
  void Apply();
  void TickShowing();
  void TickFadingOut();
  void Finish();

  int32_t wait_ = 0;
  int32_t choice_ = kChooseNone;
  int32_t step_ = kLevelChoosing;
  int32_t actionId_ = -1;
  bool offered_ = false;   // the hero has the experience for the next level
  bool levelled_ = false;  // the level-up happened
  StatPanel panel_;
};

// Sets the factory of "Level" (before the Game is made).
void RegisterLevelState();
