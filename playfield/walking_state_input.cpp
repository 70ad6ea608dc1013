// The walking state's pen and keys: an open box takes them first; then a
// tap in front of the hero talks or acts there, a held pen steers, a quick
// tap sets a target with a click marker, and the HUD's commands and the
// hardware keys open the other screens.
#include <cstdlib>
#include <cstring>

#include "engine/input_map.h"
#include "engine/launcher.h"
#include "game/game.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "playfield/walk_forms.h"
#include "playfield/walking_rules.h"
#include "playfield/walking_state.h"
#include "sound/vt_sound.h"

namespace {

constexpr const char* kClickSound = "sfx\\switchon.wav";
constexpr int32_t kClickVolume = 190;
constexpr const char* kMarkerFile = "menus/main/click.spr";
constexpr int32_t kMarkerDepth = 20000;
constexpr int32_t kHudRows = 34;
constexpr int32_t kSteerFar = 10000;

// The click is skipped without a sound system, so callers need no check of their own.
void PlayClick() {
  if (gVtSound != nullptr) gVtSound->PlaySample(kClickSound, kClickVolume, -1, 0);
}

// A null command equals no name, so a missing form or a pen-up outside the buttons falls through
// every comparison.
bool Is(const char* command, const char* name) { return command != nullptr && strcmp(command, name) == 0; }

}  // namespace

// ---- the pen --------------------------------------------------------------

void WalkingState::OnPen(int32_t kind, int32_t x, int32_t y) {
  if (!Bound()) return;
  // The box comes before the scripted and fading checks, so a box opened during a scripted walk
  // can still be answered.
  if (messageForm != nullptr) return BoxPen(kind, x, y);
  Game* game = bound.game;
  if (scripted != 0 || game->CutsceneMode() || Fading()) return;
  // Taps arrive in view pixels; adding the view's origin gives level pixels, the space of the
  // hero's position and of the marker.
  const int32_t mx = OriginX() + x, my = OriginY() + y;
  if (kind == kPenDown) PenDown(x, y, mx, my);
  else if (kind == kPenMove) PenMove(x, y);
  else if (kind == kPenUp) PenUp(x, y, mx, my);
}

void WalkingState::BoxPen(int32_t kind, int32_t x, int32_t y) {
  WalkForms* forms = GetWalkForms();
  if (forms == nullptr) return;
  // The form is asked in pixels relative to the box's layer.
  const int32_t bx = x - messageLayer->x, by = y - messageLayer->y;
  if (kind == kPenMove || kind == kPenDown) {
    forms->BoxPen(messageForm, kind, bx, by);
    return;
  }
  if (kind != kPenUp) return;
  // A timed box is only set to 0 here, and StepBox closes it on the next tick. A box at -1 stays
  // until it is answered.
  if (messageFrames > 0) messageFrames = 0;
  const char* command = forms->BoxPen(messageForm, kind, bx, by);
  if (Is(command, "*YES") || Is(command, "*NO")) {
    PlayClick();
    Answer(command);
  }
}

// In front of the hero: talk, else act on that cell; otherwise (and after
// an action) the pen steers.
void WalkingState::PenDown(int32_t x, int32_t y, int32_t mx, int32_t my) {
  (void)x;
  // A press in the lowest rows belongs to the HUD and starts no steering; its command is looked up
  // when the pen is lifted.
  if (y > bound.game->GetView()->H() - kHudRows) return;
  const Hero* hero = bound.hero;
  const FrontStep d = FrontOf(hero->DrawDir);
  // The tap must fall less than 32 px from a point 16 px ahead of the hero's centre. With the hero
  // at (100, 100) and a step of (1, 0) that point is (148, 132), so mx from 117 to 179 and my from
  // 101 to 163 count.
  if (abs(hero->PosX + 32 + 16 * d.dx - mx) < 32 && abs(hero->PosY + 32 + 16 * d.dy - my) < 32) {
    if (TalkNear(mx - 16, my) != 0) return;
    // In the same example the cell is (132 / 32, 124 / 32) = (4, 3). The triggers' actions only
    // run on later ticks, so steering can still begin below.
    FireCellTriggers((hero->PosX + 16 + 16 * d.dx) / 32, (hero->PosY + 24 + 16 * d.dy) / 32, CellEvent::kAction);
  }
  dragState = 2;
  penDownTime = ClockMs();
  PenMove(x, y);
}

void WalkingState::PenMove(int32_t x, int32_t y) {
  if (dragState == 0) return;
  const View* view = bound.game->GetView();
  const Hero* hero = bound.hero;
  const Steer steer = SteerFor(x, y, view->W(), view->H());
  // Each blocked step adds 100 even while steering, and past 1500 PenTarget gives the target up,
  // so every pen move starts the count again.
  targetTicks = 0;
  if (steer.kind == kSteerHorizontal) {
    // The far value keeps the hero from arriving while the pen is held. The other axis gets his
    // own position, which PenTarget clears as reached.
    targetX = steer.sign * kSteerFar, targetY = hero->PosY;
  } else if (steer.kind == kSteerVertical) {
    targetY = steer.sign * kSteerFar, targetX = hero->PosX;
  } else {
    tapX = x, tapY = y;
    TargetFromTap();
    // This is the hero's position plus 100 times the distance to the tap: hero at 200 and target
    // at 210 give 21000 - 19800 = 1200. The direction stays, but he does not stop under the pen.
    targetX = 100 * targetX - 99 * hero->PosX;
    targetY = 100 * targetY - 99 * hero->PosY;
  }
}

void WalkingState::PenUp(int32_t x, int32_t y, int32_t mx, int32_t my) {
  WalkForms* forms = GetWalkForms();
  const char* command = forms != nullptr ? forms->HudTap(x, y) : nullptr;
  if (command != nullptr && command[0] != 0) return HudCommand(command);
  // Lifting after 499 ms is still a tap, after 500 ms it ends a steering.
  const bool tap = int32_t(ClockMs() - penDownTime) < kTapMs;
  dragState = 0;
  targetTicks = 0;
  if (!tap) {
    // Zero on both axes means no target, so the hero stops where the pen was lifted.
    targetX = targetY = 0;
    return;
  }
  // The tapped point itself replaces the far target that PenDown set through PenMove.
  tapX = x, tapY = y;
  TargetFromTap();
  PlaceClickMarker(mx, my);
}

void WalkingState::PlaceClickMarker(int32_t mx, int32_t my) {
  // Only one marker exists at a time; the old one must go before its pointer is overwritten.
  // StepClickMarker removes the new one when its animation ends or the hero comes near.
  DeleteClickMarker();
  clickMarker = new Sprite;
  clickMarker->Load(kMarkerFile, false);
  bound.game->ObjectLayer()->AddSprite(clickMarker, mx, my, kMarkerDepth, 0, 0, 0);
  clickMarker->SetAnimation("anim");
}

void WalkingState::HudCommand(const char* command) {
  Game* game = bound.game;
  if (Is(command, "*MENU")) {
    PlayClick();
    // Set before the switch, so the flag already holds when the menu opens.
    bound.world->Saves().continuePossible = 1;
    game->SwitchState("Menu", 0);
  } else if (Is(command, "*RUN")) {
    ToggleRun();
  } else if (Is(command, "*ZOOM")) {
    SwitchWithClick("Zoom", 0);
  } else if (Is(command, "*INV")) {
    SwitchWithClick("Inventory", 0);
  } else if (Is(command, "*SLEEP")) {
    game->SwitchState("Level", 0);
  } else if (Is(command, "*ACTION")) {
    DoAction();
  } else if (Is(command, "*SAVE")) {
    game->SwitchState("GameIO", 1);
  }
}

void WalkingState::SwitchWithClick(const char* state, intptr_t arg) {
  PlayClick();
  bound.game->SwitchState(state, arg);
}

// ---- keys -----------------------------------------------------------------

void WalkingState::OnKey(int32_t pressed, int32_t keyIndex, int32_t) {
  // Only presses count here; walking by held keys is read in the tick through HeldKeys.
  if (!Bound() || pressed != 1) return;
  if (messageForm != nullptr) {
    if (messageFrames > 0) messageFrames = 0;
    WalkForms* forms = GetWalkForms();
    const char* command = forms != nullptr ? forms->BoxKey(messageForm, keyIndex) : nullptr;
    if (Is(command, "*YES") || Is(command, "*NO")) {
      PlayClick();
      Answer(command);
    }
    // An open box swallows every key, so the key that answers it cannot open a screen as well.
    return;
  }
  if (scripted != 0 || bound.game->CutsceneMode() || Fading()) return;
  if (keyIndex == kKeyBack) {
    PlayClick();
    bound.world->Saves().continuePossible = 1;
    bound.game->SwitchState("Menu", 0);
  } else if (keyIndex == kKeyHotkey2) {
    SwitchWithClick("Inventory", 0);
  } else if (keyIndex == kKeyHotkey3) {
    SwitchWithClick("Zoom", 0);
  } else if (keyIndex == kKeySelect || keyIndex == kKeyHotkey1) {
    DoAction();
  }
}
