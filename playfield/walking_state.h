// WalkingState: the game state "Walking", in which the player leads the
// hero over the map. Each logic tick it runs queued script actions, lets
// people and monsters walk, starts fights with monsters that touch the hero
// and random encounters, moves the hero by the held keys or toward a pen
// target, leaves the level at its exits and reports each new cell of the
// hero to the triggers. While a script walks the hero, a person or the
// camera it runs scripted, and the player has no control.
//
// The Game owns the one instance (made through the factory that
// RegisterWalkingState sets). Between Enter and Leave it owns its button
// layer, the action button, the click marker and the layer of an open box;
// a monster made for a random encounter is its own until "Combat" is
// entered with it. Pixels are level pixels (the hero's top-left), taps
// are view pixels, times are logic ticks unless said otherwise.
#pragma once

#include <cstdint>

#include "game/screen_state.h"

class Layer;
class MapLevel;
class Encounter;
class Monster;
class MonsterRecord;
class Sprite;
class Trigger;
class UiForm;

class WalkingState : public WalkingStateBase {
 public:
  static constexpr intptr_t kEnterScripted = 1;
  static constexpr intptr_t kEnterRested = 2;
  static constexpr uint32_t kButtonDepth = 1010;
  static constexpr uint32_t kBoxDepth = 8654;
  static constexpr int32_t kBoxW = 203, kBoxH = 106;
  static constexpr int32_t kRestMessageTicks = 300;
  static constexpr int32_t kTapMs = 500;
  static constexpr int32_t kFightDistance = 20;

  WalkingState() = default;
  ~WalkingState() override;

  // 1 continues scripted (no music restart), 2 comes back from sleep (or,
  // when the script marks it, walks for the talk); else free walking.
  void Enter(intptr_t arg) override;
  void Leave(const char* nextName) override;
  void Tick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;
  // Phase 1 faded in, 2 faded out (a: 1 travel to level b at cell c, 3 the
  // end of the application, 4 "Combat" with monster b), 4 fading out; 1.
  int32_t OnTransition(int32_t phase, intptr_t a, intptr_t b, intptr_t c) override;

  // Stores the world's last cell event {actionFlag, x, y, the hero's level}
  // and runs the level's triggers (their actions run on later ticks).
  void FireCellTriggers(int32_t x, int32_t y, uint32_t actionFlag);
  // Talks to the nearest person closer than 32 px to (x, y); 1 when it
  // switched to "Talking".
  int TalkNear(int32_t x, int32_t y);
  void ToggleRun();
  // Lights the action button when an action trigger or a person is near.
  void UpdateActionButton();
  // Finds what to act on and walks the hero there (only while lit).
  void DoAction();
  void FindNearestNpc();
  void FindActionTrigger();
  void ActAtTarget();
  // Asks which worn-out piece to replace; clears both flags.
  void AskWornOut();
  // A box of that form file with text in control, open for frames ticks
  // (-1: until answered).
  void OpenBox(const char* file, const char* control, const char* text, int32_t frames);
  void CloseBox();

  // ---- the fields ----
  Layer* buttonLayer = nullptr;
  Sprite* actionButton = nullptr;
  Sprite* clickMarker = nullptr;
  Layer* messageLayer = nullptr;
  UiForm* messageForm = nullptr;
  int32_t messageFrames = -1;
  MapLevel* level = nullptr;
  int32_t eventX = 0, eventY = 0;
  uint32_t eventLevel = 0;
  int32_t encounterCountdown = 0;
  int32_t targetX = 0, targetY = 0;  // 0 on an axis: no target there
  int32_t tapX = 0, tapY = 0;
  int32_t actX = -1, actY = -1;
  int32_t actionLit = 0;
  int32_t pendingAction = 0;
  uint32_t penDownTime = 0;  // launcher milliseconds
  int32_t dragState = 0;     // 0 none, 1 recompute from the tap, 2 steering
  int32_t targetTicks = 0;
  int32_t waitTicks = 0;
  int32_t scripted = 0;
  // The box asks a question ("*YES" / "*NO" answer it).
  int32_t boxIsQuestion = 0;
  // The health message waits for the first tick: a walk the script starts
  // from the talk is marked only after Enter.
  int32_t restMessagePending = 0;
  // Made for a random encounter and not handed to "Combat" yet.
  Monster* encounterMonster = nullptr;

 private:
  bool Bound() const;
  void PlaceButton();
  void ShowRestMessage();
  bool StepBox();
  void StepClickMarker();
  void TakeScriptTarget();
  bool RunQueuedActions();
  bool WalkFigures();
  bool TouchesHero(Monster* monster);
  void StartFight(Monster* monster, int32_t fromEncounter);
  bool MoveHero(bool* moved);
  void HeroTarget(int32_t* tx, int32_t* ty);
  void KeysTarget(int32_t* tx, int32_t* ty);
  void PenTarget(int32_t* tx, int32_t* ty);
  bool TakeExit(int32_t tx, int32_t ty);
  void Unstick();
  void ReportCell();
  void TryEncounter();
  Monster* PickEncounter();
  MonsterRecord* Candidate(const Encounter* encounter) const;
  void EndTick();
  void RunScriptWalk();
  void TargetFromTap();
  void ClearTarget();
  int32_t OriginX() const;
  int32_t OriginY() const;
  bool FreeWalking() const;
  bool Fading() const;
  bool StillWalking() const;
  void Answer(const char* command);
  void BoxPen(int32_t kind, int32_t x, int32_t y);
  void PenDown(int32_t x, int32_t y, int32_t mx, int32_t my);
  void PenMove(int32_t x, int32_t y);
  void PenUp(int32_t x, int32_t y, int32_t mx, int32_t my);
  void HudCommand(const char* command);
  void PlaceClickMarker(int32_t mx, int32_t my);
  void DeleteClickMarker();
  void ShowButton(int32_t lit);
  void Travel(intptr_t levelUid, intptr_t cell);
  void EnterCombat(Monster* monster);
  void DropEncounterMonster();
  const Trigger* TriggerAt(int32_t index) const;
  bool keepTalk_ = false;
  bool ActionCell(const Trigger* trigger, int32_t hx, int32_t hy, int32_t* cx, int32_t* cy) const;
  void SwitchWithClick(const char* state, intptr_t arg);
};

// Sets the factory of the walking state for the Game to come.
void RegisterWalkingState();
