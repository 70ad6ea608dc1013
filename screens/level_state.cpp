/*
 * Runs the level-up screen as a chain of steps, from choosing through the action, the raise and
 * the result to the fade-out. Input does no more than record a choice and start the action; Tick
 * runs one step handler a call, so a new step takes effect on the following tick. The hero's stats
 * change only in Apply.
 */
#include "screens/level_state.h"

#include "engine/application.h"
#include "game/game.h"
#include "game/game_action_player.h"
#include "game/game_states.h"
#include "game/world.h"
#include "playfield/hero.h"
#include "screens/screen_layers.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"

namespace {

constexpr int kLevelStateIndex = 12;
constexpr int32_t kReleased = 2;
constexpr int32_t kPenDown = 4;

GameState* MakeLevelState() { return new LevelState; }

}  // namespace

LevelState::~LevelState() = default;

void LevelState::Enter(intptr_t arg) {
  ScreenState::Enter(arg);
  step_ = kLevelChoosing;
  actionId_ = -1;
  choice_ = kChooseNone;
  wait_ = 0;
  levelled_ = false;
  // Decided once on entry, so the raise itself cannot change what this visit offers.
  offered_ = bound.hero->nExp >= bound.hero->nLevExp;
  panel_.Build(bound.game, bound.world);
  ShowStats();
  panel_.SetFade(0);
}

void LevelState::Leave(const char*) {
  if (!panel_.Built()) return;
  // The action was added on the panel's action layer, so the player lets go of it before the panel
  // is torn down.
  if (GameActionPlayer* player = bound.game->ActionPlayer()) player->ReleaseLayer();
  panel_.TearDown();
}

void LevelState::ShowStats() { panel_.Show(StatValuesOf(*bound.hero), kStyleLevel, bound.hero); }

void LevelState::RaiseDex() { bound.hero->LevelUp(LevelUpFlag(kChooseDex)); }
void LevelState::RaiseStr() { bound.hero->LevelUp(LevelUpFlag(kChooseStr)); }
void LevelState::RaiseKnw() { bound.hero->LevelUp(LevelUpFlag(kChooseKnw)); }

// ---- the choice ----

bool LevelState::Choosing() const { return panel_.Built() && step_ == kLevelChoosing && offered_ && panel_.FadedIn(); }

void LevelState::OnKey(int32_t pressed, int32_t key, int32_t) {
  if (pressed != kReleased || !Choosing()) return;
  const char* command = "";
  const int result = panel_.Key(key, &command);
  // A command ends the handling here, so the same key is not also read as a direct choice below.
  if (result == kUiCommand) {
    Choose(ChoiceOfCommand(command));
    return;
  }
  UiForm* form = panel_.Form();
  // A key the form did not take gives focus to the first control when none has it.
  if (result == kUiNotHandled && form->CurrentPage() != nullptr && form->CurrentPage()->FocusedControl() == nullptr) {
    form->FocusFirst();
  }
  form->Draw();
  PlayClick();
  Choose(ChoiceOfKey(key));
}

void LevelState::OnPen(int32_t kind, int32_t x, int32_t y) {
  if (kind != kPenDown || !Choosing()) return;
  PlayClick();
  Choose(ChoiceOfCommand(panel_.Tap(x, y)));
}

// Other commands and keys choose nothing.
void LevelState::Choose(StatChoice choice) {
  if (choice == kChooseNone) return;
  choice_ = choice;
  // Leaving the choosing step makes Choosing() false, which keeps a second key or tap from
  // replacing the choice.
  step_ = kLevelPlaying;
  GameActionPlayer* player = bound.game->ActionPlayer();
  if (player != nullptr) actionId_ = player->AddAction("level_up", panel_.ActionLayer(), nullptr, nullptr, 0, -1);
}

// ---- ticks ----

void LevelState::Tick() {
  if (!panel_.Built()) return;
  // Updated ahead of the step, so that TickPlaying judges the frame reached on this tick.
  if (GameActionPlayer* player = bound.game->ActionPlayer()) player->Update();
  switch (step_) {
    case kLevelChoosing: TickChoosing(); break;
    case kLevelPlaying: TickPlaying(); break;
    case kLevelApply: Apply(); break;
    case kLevelShowing: TickShowing(); break;
    default: TickFadingOut(); break;
  }
}

// Without the experience for a level the values only show for a while.
void LevelState::TickChoosing() {
  panel_.Fade(1);
  // With a level on offer the screen stays in this step until Choose moves it on.
  if (offered_ || !panel_.FadedIn()) return;
  step_ = kLevelShowing;
  wait_ = kResultTicks;
}

// The action may never reach its result frame: it may be missing, or end
// before it; the level-up then follows at once.
void LevelState::TickPlaying() {
  const GameActionPlayer* player = bound.game->ActionPlayer();
  // The tests run in this order so that the result frame is asked for only while the action is
  // still known. With no player, or an id of -1, the wait ends at the first tick.
  const bool waiting = player != nullptr && actionId_ >= 0 && player->FindAction(actionId_) >= 0 &&
                       player->IsResultFrame(actionId_) == 0;
  if (!waiting) step_ = kLevelApply;
}

void LevelState::Apply() {
  if (choice_ == kChooseDex) RaiseDex();
  else if (choice_ == kChooseStr) RaiseStr();
  else RaiseKnw();
  levelled_ = true;
  // Must follow the raise, or the panel would go on showing the old values.
  ShowStats();
  panel_.SetFade(32);
  step_ = kLevelShowing;
  wait_ = kResultTicks;
}

void LevelState::TickShowing() {
  // From 150, ticks 1 to 150 count down to 0 and tick 151 changes the step, so the fade begins on
  // tick 152.
  if (wait_ == 0) step_ = kLevelFadingOut;
  else --wait_;
}

void LevelState::TickFadingOut() {
  if (panel_.Fade(-1) == 0) Finish();
}

void LevelState::Finish() {
  Game* game = bound.game;
  // Saves before the switch, and only after a raise: a visit that merely showed the values writes
  // nothing.
  if (levelled_ && game->Queue().Empty() && !game->CutsceneMode()) bound.world->Autosave();
  game->SwitchState("Walking", 0);
}

void RegisterLevelState() { SetStateFactory(kLevelStateIndex, MakeLevelState); }
