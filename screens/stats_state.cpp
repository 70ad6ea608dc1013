/*
 * Lets the player hand out freed statistic points, first choosing and then fading out. Enter takes
 * fee and points from StatsEntryOf, key and pen input both end in Spend, and the counts gather in
 * spent_ until WriteHero copies the result into the hero. Tick raises the panel's fade while step_
 * is 0 and lowers it afterwards, switching state when it reaches zero.
 */
#include "screens/stats_state.h"

#include "engine/application.h"
#include "game/game.h"
#include "game/game_action_player.h"
#include "game/game_states.h"
#include "playfield/hero.h"
#include "screens/screen_layers.h"

namespace {

constexpr int kStatsStateIndex = 13;
constexpr int32_t kPressed = 1;
constexpr int32_t kPenDown = 4;

GameState* MakeStatsState() { return new StatsState; }

}  // namespace

StatsState::~StatsState() = default;

void StatsState::Enter(intptr_t) {
  bound.Bind();
  step_ = 0;
  actionId_ = -1;
  for (int64_t& s : spent_) s = 0;
  const Hero& hero = *bound.hero;
  const StatsEntry entry = StatsEntryOf(hero.nDex, hero.nStr, hero.nKnw, hero.nLev, hero.nMoney);
  fee_ = entry.fee;
  points_ = entry.points;
  reset_ = points_ > 0;
  panel_.Build(bound.game, bound.world);
  ShowStats();
  panel_.SetFade(0);
}

void StatsState::Leave(const char*) { panel_.TearDown(); }

// The pending values while points are left; the hero's own before a reset.
void StatsState::ShowStats() {
  const Hero& hero = *bound.hero;
  StatValues v = StatValuesOf(hero);
  // On the last point WriteHero has already run, so the hero's own values are the right ones;
  // taking fee_ off here again would show it charged twice.
  if (reset_ && points_ > 0) {
    v.dex = Pending(kChooseDex), v.str = Pending(kChooseStr), v.knw = Pending(kChooseKnw);
    v.money = hero.nMoney - fee_;
  }
  v.points = points_;
  panel_.Show(v, kStyleStats, &hero);
}

// These go straight to Spend, without the Choosing test and the click of key and pen input.
void StatsState::AddDex() { Spend(kChooseDex); }
void StatsState::AddStr() { Spend(kChooseStr); }
void StatsState::AddKnw() { Spend(kChooseKnw); }

// ---- spending ----

bool StatsState::Choosing() const { return panel_.Built() && step_ == 0 && panel_.FadedIn(); }

void StatsState::OnKey(int32_t pressed, int32_t key, int32_t) {
  if (pressed != kPressed || !Choosing()) return;
  // The click sounds before the key is looked up, so a key that chooses nothing clicks too.
  PlayClick();
  Spend(ChoiceOfKey(key));
}

void StatsState::OnPen(int32_t kind, int32_t x, int32_t y) {
  if (kind != kPenDown || !Choosing()) return;
  PlayClick();
  Spend(ChoiceOfCommand(panel_.Tap(x, y)));
}

// Without points the first choice only closes the screen.
void StatsState::Spend(StatChoice stat) {
  if (stat == kChooseNone) return;
  if (points_ == 0) {
    StartFadeOut();
    return;
  }
  // Pending adds the 1 every statistic starts from: four points spent on Dex show as 5.
  ++spent_[stat];
  --points_;
  // The hero is written before ShowStats, which reads the hero once no points are left.
  if (points_ == 0) WriteHero();
  ShowStats();
  if (points_ == 0) StartFadeOut();
}

void StatsState::WriteHero() {
  Hero* hero = bound.hero;
  hero->nMoney -= fee_;
  hero->nDex = Pending(kChooseDex);
  hero->nStr = Pending(kChooseStr);
  hero->nKnw = Pending(kChooseKnw);
}

void StatsState::StartFadeOut() {
  panel_.SetFade(32);
  step_ = 1;
}

// ---- ticks ----

void StatsState::Tick() {
  if (!panel_.Built()) return;
  if (GameActionPlayer* player = bound.game->ActionPlayer()) player->Update();
  if (step_ == 0) {
    panel_.Fade(1);
    return;
  }
  if (panel_.Fade(-1) == 0) bound.game->SwitchState("Walking", 0);
}

void RegisterStatsState() { SetStateFactory(kStatsStateIndex, MakeStatsState); }
