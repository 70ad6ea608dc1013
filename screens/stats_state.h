// StatsState ("Stats"): the trainer's screen, entered by a script action.
// It charges a fee (10 x level, at most the money), frees Dex, Str and Knw
// down to 1 and lets the player spend the freed points one at a time by
// key (8, 9, 10, on press) or by the form's "*INCDEX", "*INCSTR",
// "*INCKNW"; after the last point it fades out to "Walking" 0.
//
// The screen works on pending values, which it shows: the hero keeps its
// statistics and money until the last point is spent, when fee and
// statistics are written into it at once, so that a game saved while the
// screen shows (at shutdown) holds the hero as it was. A hero without
// points pays nothing, keeps its values, and the first choice closes the
// screen.
#pragma once

#include <cstdint>

#include "engine/game_state.h"
#include "game/screen_state.h"
#include "screens/stat_panel.h"

class StatsState : public GameState {
 public:
  StatsState() = default;
  ~StatsState() override;

  void Enter(intptr_t arg) override;  // binds; the argument is not used
  void Leave(const char* nextName) override;
  void Tick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;

  void ShowStats();
  void AddDex();
  void AddStr();
  void AddKnw();

  StateBinding bound;

  // ---- what tests look at ----
  int32_t Step() const { return step_; }
  int32_t Points() const { return points_; }
  int32_t Fee() const { return fee_; }
  // The pending Dex, Str and Knw (index by StatChoice).
  int32_t Pending(StatChoice stat) const { return SpentStat(spent_[stat]); }
  const StatPanel& Panel() const { return panel_; }

 private:
  bool Choosing() const;
  void Spend(StatChoice stat);
  void WriteHero();
  void StartFadeOut();

  int32_t step_ = 0;  // 0 choosing, 1 fading out
  int32_t actionId_ = -1;
  int32_t points_ = 0;
  StatPanel panel_;
  int32_t fee_ = 0;
  bool reset_ = false;      // the entry had points: the statistics start from 1
  int64_t spent_[3] = {};  // points spent on Dex, Str, Knw
};

// Sets the factory of "Stats" (before the Game is made).
void RegisterStatsState();
