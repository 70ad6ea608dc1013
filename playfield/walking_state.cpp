/*
 * Runs the game while the hero walks a map. Entering builds the action button and resets the walk,
 * and leaving takes button, boxes and click marker down again. UpdateActionButton lights the
 * button when something is in reach; DoAction then stores a goal in actX and actY, turning a
 * distant one into a tap, and ActAtTarget talks or fires triggers there. Fades report back through
 * OnTransition, which travels, quits or starts combat. A random encounter's monster is owned here
 * until combat takes it.
 */
#include "playfield/walking_state.h"

#include <cstdlib>
#include <cstring>

#include "engine/launcher.h"
#include "engine/random.h"
#include "game/expression.h"
#include "game/game.h"
#include "game/game_states.h"
#include "game/trigger.h"
#include "game/walk_hud.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "playfield/npc.h"
#include "playfield/walk_forms.h"
#include "playfield/walking_rules.h"

namespace {

constexpr const char* kButtonFile = "menus\\walk\\action.spr";
constexpr const char* kMessageFile = "menus/io/message.def";
constexpr const char* kQuestionFile = "menus/io/confirm_reset.def";
constexpr const char* kRestText = "Your health is fully restored.";
constexpr const char* kArmorText = "Your armor is worn out.\nEquip another?";
constexpr const char* kShieldText = "Your shield is worn out.\nGrab another?";
constexpr int32_t kButtonZ = 9;
constexpr int32_t kButtonFrame = 1;
constexpr int32_t kLitAlpha = 32;
constexpr int32_t kTalkReach = 32;
constexpr int32_t kActReach = 48;
constexpr int32_t kNearAction = 24;

int32_t Pixels(int32_t cell) { return cell * 32; }

WalkingStateBase* MakeWalkingState() { return new WalkingState; }

}  // namespace

void RegisterWalkingState() { SetWalkingStateFactory(MakeWalkingState); }

WalkingState::~WalkingState() { DropEncounterMonster(); }

bool WalkingState::Bound() const {
  return bound.game != nullptr && bound.world != nullptr && bound.hero != nullptr;
}

// ---- enter and leave ------------------------------------------------------

void WalkingState::Enter(intptr_t arg) {
  WalkingStateBase::Enter(arg);
  returnToTalk = false;
  if (!Bound()) return;
  Game* game = bound.game;
  game->RequestMapRefresh();
  clickMarker = nullptr;
  game->SetHeldKeys(0);
  scripted = arg == kEnterScripted ? 1 : 0;
  if (scripted == 0) game->PlayRegionMusic();
  eventX = eventY = 0;
  eventLevel = 0;
  level = bound.world->CurrentLevel();
  // From 500 to 999, given a Rand() that is not negative.
  encounterCountdown = 500 + Rand() % 500;
  ClearTarget();
  actX = actY = -1;
  // Has to precede UpdateActionButton, which can only show a button that exists.
  PlaceButton();
  game->SetPlayTimeRunning(1);
  pendingAction = 0;
  game->RefreshHud();
  // In a scripted walk or a cutscene the button keeps the alpha 0 that PlaceButton gave it.
  if (scripted == 0 && !game->CutsceneMode()) UpdateActionButton();
  messageFrames = -1;
  restMessagePending = 0;
  // The question about worn-out gear takes precedence: a hero who comes back rested with worn
  // armor gets no rest message.
  if (bound.hero->armorWornOut != 0 || bound.hero->shieldWornOut != 0) AskWornOut();
  else if (arg == kEnterRested) restMessagePending = 1;
}

void WalkingState::PlaceButton() {
  View* view = bound.game->GetView();
  buttonLayer = new Layer;
  view->AddDrawable(buttonLayer, kButtonDepth);
  actionButton = new Sprite;
  actionButton->Load(kButtonFile, false);
  const ButtonPlace at = ActionButtonPlace(view->W(), view->H());
  buttonLayer->AddSprite(actionButton, at.x, at.y, kButtonZ, kButtonFrame, SpriteFlags::ALPHA_LAYER, 0);
  actionButton->SetAlpha(0);
}

// A monster met at random stays while its fight's fade runs: the fade's
// end hands it to "Combat" (or, reported elsewhere, leaves it to the next
// encounter or the destructor).
void WalkingState::Leave(const char* nextName) {
  // A script walk that follows one begun in the talk is marked as begun
  // here: it still returns to the talk.
  keepTalk_ = returnToTalk && nextName != nullptr && strcmp(nextName, "Walking") == 0;
  // Closed before the message layer is deleted below, because CloseBox still clears that layer.
  CloseBox();
  DeleteClickMarker();
  if (!Bound() || bound.game->TransitionModeNow() != kFadeOutToWhite) DropEncounterMonster();
  if (!Bound()) return;
  View* view = bound.game->GetView();
  if (messageLayer != nullptr) view->DeleteDrawable(messageLayer);
  messageLayer = nullptr;
  if (buttonLayer != nullptr) {
    // The sprite goes through its layer while the layer still exists.
    buttonLayer->DeleteSprite(actionButton);
    view->DeleteDrawable(buttonLayer);
  }
  buttonLayer = nullptr;
  // ShowButton and OnTransition test this pointer, so it must not outlive the sprite.
  actionButton = nullptr;
  GameState::Leave(nextName);
}

// ---- boxes ----------------------------------------------------------------

void WalkingState::OpenBox(const char* file, const char* control, const char* text, int32_t frames) {
  WalkForms* forms = GetWalkForms();
  if (forms == nullptr || !Bound()) return;
  // One box at a time: the old form is released and the layer emptied before the new form is drawn
  // on it.
  CloseBox();
  View* view = bound.game->GetView();
  // Made for the first box and reused by later ones until Leave deletes it.
  if (messageLayer == nullptr) {
    messageLayer = new Layer;
    // In a 480 x 320 view the box starts at (140, 80).
    view->AddDrawableAt(messageLayer, view->W() / 2 - 100, view->H() / 2 - 80, kBoxW, kBoxH, kBoxDepth);
  }
  messageForm = forms->OpenBox(messageLayer, file, control, text);
  messageFrames = frames;
  // Compares the pointers, not the text, so a question must be opened with kQuestionFile itself; a
  // copy of the same path would count as a message.
  boxIsQuestion = file == kQuestionFile ? 1 : 0;
}

void WalkingState::CloseBox() {
  // Makes repeated calls harmless, and guarantees a layer below, since a form is only ever opened
  // on messageLayer.
  if (messageForm == nullptr) return;
  if (WalkForms* forms = GetWalkForms()) forms->CloseBox(messageForm);
  messageForm = nullptr;
  // The forms leave the layer as it is, so the box's picture is removed here.
  messageLayer->Clear();
  messageLayer->Invalidate();
}

void WalkingState::ShowRestMessage() { OpenBox(kMessageFile, "message", kRestText, kRestMessageTicks); }

void WalkingState::AskWornOut() {
  Hero* hero = bound.hero;
  const char* text = hero->armorWornOut != 0 ? kArmorText : kShieldText;
  // Both flags are cleared together, so when both are set the armor's question is the only one
  // asked.
  hero->armorWornOut = hero->shieldWornOut = 0;
  OpenBox(kQuestionFile, "question", text, -1);
}

void WalkingState::Answer(const char* command) {
  // A plain message ignores commands; a question stays open for anything but *YES and *NO.
  if (command == nullptr || boxIsQuestion == 0) return;
  if (strcmp(command, "*YES") == 0) {
    CloseBox();
    bound.game->SwitchState("Inventory", 1);
  } else if (strcmp(command, "*NO") == 0) {
    CloseBox();
  }
}

// ---- triggers, talk and actions -------------------------------------------

void WalkingState::FireCellTriggers(int32_t x, int32_t y, uint32_t actionFlag) {
  if (!Bound()) return;
  // The event is the World's shared record, so it must be filled completely before the triggers
  // run and read it.
  CellEvent& event = bound.world->LastCellEvent();
  event.kind = actionFlag;
  event.x = uint32_t(x);
  event.y = uint32_t(y);
  event.levelUid = bound.hero->level != nullptr ? bound.hero->level->Uid() : 0;
  RunMapTriggers(bound.world, &bound.game->Queue());
}

int WalkingState::TalkNear(int32_t x, int32_t y) {
  if (level == nullptr) return 0;
  Npc* nearest = nullptr;
  int32_t best = kTalkReach;
  for (int i = 0; i < level->people.Count(); ++i) {
    Npc* person = level->people.At(i);
    const int32_t d = PixelDistance(person->PosX, person->PosY, x, y);
    // Strictly nearer: a person at exactly 32 is out of reach, and of two at the same distance the
    // first in the list is kept.
    if (d < best) best = d, nearest = person;
  }
  if (nearest == nullptr) return 0;
  bound.game->SwitchState("Talking", intptr_t(nearest->record));
  return 1;
}

// Relies on speed being 0 or 1; a 2 would turn into -1.
void WalkingState::ToggleRun() { bound.hero->speed = 1 - bound.hero->speed; }

const Trigger* WalkingState::TriggerAt(int32_t index) const {
  PtrArray<Trigger>& triggers = bound.world->Triggers();
  return index >= 0 && index < triggers.Count() ? triggers.At(index) : nullptr;
}

// A cell-event condition for an action on this level at (hx, hy) or a
// neighbour, the trigger's other conditions holding; its cell.
bool WalkingState::ActionCell(const Trigger* trigger, int32_t hx, int32_t hy, int32_t* cx, int32_t* cy) const {
  // A trigger that has fired counts again only if it is repeatable.
  if (trigger == nullptr || (trigger->fired != 0 && trigger->repeatable == 0)) return false;
  const Expression& e = trigger->expression;
  int found = -1;
  for (int i = 0; i < e.Count() && found < 0; ++i) {
    const Condition& c = e.At(i);
    // The cell is packed with x in the low and y in the high 16 bits: 0x00050003 is x 3, y 5.
    const int32_t x = int32_t(c.b & 0xFFFF), y = int32_t(c.b >> 16);
    if (c.kind == kConditionCellEvent && (c.flags & 1) != 0 && c.a == level->Uid() &&
        abs(x - hx) + abs(y - hy) <= 1) {
      found = i, *cx = x, *cy = y;
    }
  }
  // cx and cy may be written even when the result is false, so callers use them only after true.
  if (found < 0) return false;
  for (int i = 0; i < e.Count(); ++i) {
    // The cell event itself is skipped, as it is what the action would bring about; the others
    // must hold already.
    if (i != found && e.At(i).Evaluate(bound.world) == 0) return false;
  }
  return true;
}

void WalkingState::UpdateActionButton() {
  if (!Bound() || level == nullptr) return;
  const Hero* hero = bound.hero;
  // The cell under the figure's feet, taken at the middle of its 32-pixel width: PosX 100, PosY
  // 100 gives 116 / 32 = 3 and 128 / 32 = 4.
  const int32_t hx = (hero->PosX + 16) / 32, hy = (hero->PosY + 28) / 32;
  int32_t lit = 0, cx = 0, cy = 0;
  for (int i = 0; i < level->triggerIndexes.Count() && lit == 0; ++i) {
    if (ActionCell(TriggerAt(level->triggerIndexes.At(i)), hx, hy, &cx, &cy)) lit = 1;
  }
  for (int i = 0; i < level->people.Count() && lit == 0; ++i) {
    if (hero->DistanceTo(level->people.At(i)) < kTalkReach) lit = 1;
  }
  ShowButton(lit);
}

void WalkingState::ShowButton(int32_t lit) {
  // Recorded even without a sprite, because DoAction goes by actionLit and not by what is shown.
  actionLit = lit;
  if (actionButton == nullptr) return;
  actionButton->SetAlpha(lit != 0 ? kLitAlpha : 0);
  actionButton->SetVisible(lit);
}

// Looks at trigger cells as well as people; whichever is nearest to a point in front of the hero
// becomes the goal. With nothing closer than 48, actX and actY stay untouched.
void WalkingState::FindNearestNpc() {
  const Hero* hero = bound.hero;
  const FrontStep d = FrontOf(hero->DrawDir);
  // Half a cell ahead: facing right at PosX 100 measures from 116, which favours what the hero
  // looks at.
  const int32_t fx = hero->PosX + 16 * d.dx, fy = hero->PosY + 16 * d.dy;
  int32_t best = kActReach;
  auto consider = [&](int32_t x, int32_t y) {
    // Both loops share best, so a cell must be strictly nearer than the nearest person to replace
    // them.
    const int32_t dist = PixelDistance(x, y, fx, fy);
    if (dist < best) best = dist, actX = x, actY = y;
  };
  for (int i = 0; i < level->people.Count(); ++i) consider(level->people.At(i)->PosX, level->people.At(i)->PosY);
  const int32_t hx = (hero->PosX + 16) / 32, hy = (hero->PosY + 28) / 32;
  int32_t cx = 0, cy = 0;
  for (int i = 0; i < level->triggerIndexes.Count(); ++i) {
    if (ActionCell(TriggerAt(level->triggerIndexes.At(i)), hx, hy, &cx, &cy)) consider(Pixels(cx), Pixels(cy));
  }
}

// Catches cells that FindNearestNpc finds too far off, such as one behind the hero: at x 96 facing
// right the point in front is 112, and the cell to the left at 64 is 48 away, not under 48. The
// first matching trigger wins, whatever its distance.
void WalkingState::FindActionTrigger() {
  const Hero* hero = bound.hero;
  const int32_t hx = (hero->PosX + 16) / 32, hy = (hero->PosY + 28) / 32;
  int32_t cx = 0, cy = 0;
  for (int i = 0; i < level->triggerIndexes.Count(); ++i) {
    if (!ActionCell(TriggerAt(level->triggerIndexes.At(i)), hx, hy, &cx, &cy)) continue;
    actX = Pixels(cx), actY = Pixels(cy);
    return;
  }
}

void WalkingState::DoAction() {
  if (actionLit == 0 || !Bound() || level == nullptr) return;
  // -1 stands for no goal; the searches write only on success, so an old goal would otherwise
  // survive.
  actX = actY = -1;
  FindNearestNpc();
  if (actX < 0) FindActionTrigger();
  if (actX < 0) return;
  const Hero* hero = bound.hero;
  if (abs(actX - hero->PosX) + abs(actY - hero->PosY) > kNearAction) {
    // Level pixels become view pixels, and TargetFromTap undoes this: with actX 320 and origin
    // 200, tapX is 136 and the target 320 again. Vertically the target ends 8 pixels below actY.
    tapX = actX - OriginX() + 16;
    tapY = actY - OriginY() + 24;
    dragState = 1;
  }
  // Set for near and distant goals alike; ActAtTarget clears it.
  pendingAction = 1;
}

void WalkingState::ActAtTarget() {
  // People come first: the cell's triggers fire only when nobody stands within talking reach of
  // the goal.
  if (TalkNear(actX, actY) == 0) FireCellTriggers(actX / 32, actY / 32, CellEvent::kAction);
  pendingAction = 0;
  // Read again in case the action changed the current level.
  level = bound.world->CurrentLevel();
  dragState = 0;
}

// ---- transitions ----------------------------------------------------------

int32_t WalkingState::OnTransition(int32_t phase, intptr_t a, intptr_t b, intptr_t c) {
  if (!Bound()) return 1;
  // Hidden as the fade begins; the rest waits until the screen has faded out.
  if (phase == kPhaseFadingOut && actionButton != nullptr) actionButton->SetAlpha(0);
  if (phase != kPhaseFadedOut) return 1;
  // Only code 4 carries a monster on into combat, so the others drop it first.
  if (a != 4) DropEncounterMonster();
  if (a == 1) Travel(b, c);
  else if (a == 3) RequestQuit();
  else if (a == 4) EnterCombat(reinterpret_cast<Monster*>(b));
  return 1;
}

void WalkingState::Travel(intptr_t levelUid, intptr_t cell) {
  Game* game = bound.game;
  Hero* hero = bound.hero;
  // The old target is in pixels of the level being left and would mean another place on the new
  // one.
  ClearTarget();
  followed = nullptr;
  const uint32_t c = uint32_t(cell);
  // The cell has x in its low 15 bits and y from bit 16 up: 0x00040003 is cell (3, 4), pixel (96,
  // 128).
  game->GoToLevel(uint32_t(levelUid), int32_t(c & 0x7fff) * 32, int32_t(c >> 16) * 32, hero->DrawDir);
  game->RefreshHud();
  game->StartTransition(kFadeInFromBlack, 1, 0, 0);
  // Must follow GoToLevel, as the cell event below is recorded for the new level.
  level = bound.world->CurrentLevel();
  game->PlayRegionMusic();
  game->savedMusicOrder = 0;
  // The arrival cell counts as reported, so the first tick does not fire it again.
  eventX = (hero->PosX + 16) / 32;
  eventY = (hero->PosY + 26) / 32;
  eventLevel = level != nullptr ? level->Uid() : 0;
  FireCellTriggers(eventX, eventY, CellEvent::kEntered);
}

// "Combat" deletes a monster made for an encounter; when nothing takes it
// here, it is deleted at once.
void WalkingState::EnterCombat(Monster* monster) {
  Game* game = bound.game;
  const bool owned = monster != nullptr && monster == encounterMonster;
  // Let go before the switch, because a Leave during it could otherwise delete the monster that
  // combat is about to use.
  if (owned) encounterMonster = nullptr;
  const bool taken = game->FindState("Combat") != nullptr;
  game->SwitchState("Combat", intptr_t(monster));
  // A monster that was not made for an encounter is not owned here and is left alone.
  if (owned && !taken) delete monster;
}

void WalkingState::DropEncounterMonster() {
  delete encounterMonster;
  // Nulled so that Leave, OnTransition and the destructor can each call this without deleting
  // twice.
  encounterMonster = nullptr;
}

// ---- shared ---------------------------------------------------------------

int32_t WalkingState::OriginX() const { return bound.game->ObjectLayer()->originX; }
int32_t WalkingState::OriginY() const { return bound.game->ObjectLayer()->originY; }

bool WalkingState::FreeWalking() const { return scripted == 0; }
bool WalkingState::Fading() const { return bound.game->TransitionModeNow() != kTransitionNone; }
bool WalkingState::StillWalking() const { return bound.game->CurrentState() == this; }

void WalkingState::ClearTarget() {
  targetX = targetY = 0;
  tapX = tapY = 0;
  dragState = 0;
  targetTicks = 0;
}

void WalkingState::TargetFromTap() {
  // The 16 puts the middle of the figure, not its left edge, on the tapped point.
  targetX = OriginX() + tapX - 16;
  targetY = OriginY() + tapY - 16;
}

void WalkingState::DeleteClickMarker() {
  // The marker belongs to the object layer and is deleted through it.
  if (clickMarker != nullptr && bound.game != nullptr) bound.game->ObjectLayer()->DeleteSprite(clickMarker);
  clickMarker = nullptr;
}
