// CombatState ("Combat"): one turn-based fight between the hero and one
// monster. The walking state enters it with the Monster after fading the
// screen to white. The state builds its screen (backdrop, the two
// fighters, two health bars, a form with the two-line log and the tool
// panel, flying texts), runs its phase machine on the game's logic ticks,
// shows every move through the game's ActionPlayer, applies the combat
// rules and finally switches to "Walking", "Level" or "EndOfGame".
//
// Ownership, from Enter to Leave: the layers (owned by the game's view,
// deleted at Leave; the sprites belong to their layers), the form, the
// tool carousel, and a monster made for a random encounter (deleted when
// the fight removes it, or at Leave when it is still held). A monster of
// the map stays the World's. Every move's Item is a record that lives
// until shutdown, so a move keeps reading it after the entry is used up.
// View pixels; times are logic ticks.
#pragma once

#include <cstdint>

#include "combat/combat_layout.h"
#include "combat/combat_log.h"
#include "combat/combat_reward.h"
#include "combat/combat_rules.h"
#include "combat/combat_tools.h"
#include "game/screen_state.h"

class ActionPlayer;
class Item;
class Layer;
class Monster;
class Sprite;
class TextEffectLayer;
class UiForm;

enum CombatPhase : int32_t {
  kPhaseSetup = 1999,
  kPhaseFadeIn = 2000,
  kPhaseHeroTurn = 200,
  kPhaseWaitInput = 100,
  kPhaseHeroActs = 10,
  kPhaseHeroMove = 15,
  kPhaseHeroResult = 20,
  kPhaseWornOut = 22,
  kPhasePause = 25,
  kPhaseMonsterActs = 30,
  kPhaseMonsterMove = 35,
  kPhaseMonsterResult = 40,
  kPhaseDefeated = 80,
  kPhaseMonsterFades = 95,
  kPhaseHeroDied = 90,
  kPhaseReward = 150,
  kPhaseTimedWait = 3000,
  kPhaseLeave = 1000,
  kPhaseEndOfGame = 500,
};

// The events of the combat log; -1 none pending.
enum CombatEvent : int32_t {
  kEventNone = -1,
  kEventAppeared = 0,
  kEventHeroActs = 10,
  kEventCannotUse = 11,
  kEventHeroResult = 20,
  kEventWornOut = 22,
  kEventMonsterActs = 30,
  kEventMonsterResult = 40,
  kEventClear = 50,
  kEventDefeated = 80,
  kEventDied = 90,
  kEventExperience = 151,
  kEventFound = 152,
  kEventToolFacts = 900,
  kEventToolName = 901,
  kEventRunsAway = 4000,
  kEventNoHiding = 4001,
};

// HeroPose: -1 none, 0 sword, 1 spear, 2 mace, 3 wand.
constexpr int32_t kNoPose = -1;
constexpr int32_t kWandPose = 3;

class CombatState : public ScreenState {
 public:
  static constexpr int kLogChars = 199;

  CombatState() = default;
  ~CombatState() override = default;

  void Enter(intptr_t monster) override;  // a Monster*
  void Leave(const char* nextName) override;
  void Tick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t key, int32_t raw) override;

  // Writes the pending event's text into the log and the form; the event
  // becomes -1. An event not in the log's table changes nothing.
  void ShowEvent();
  void SetEvent(int32_t event) { event_ = event; }
  void ShowHealth(int32_t monsterHealth, int32_t heroHealth);
  void SetMaxHealth(int32_t monsterMax, int32_t heroMax);

  // ---- the player's commands ----
  void Act();
  void Flee();
  void Continue() { phase_ = nextPhase_; }

  // ---- what tests look at ----
  int32_t Phase() const { return phase_; }
  int32_t NextPhase() const { return nextPhase_; }
  int32_t Event() const { return event_; }
  int32_t InputEnabled() const { return inputEnabled_; }
  int32_t ContinueFlag() const { return continue_; }
  int32_t Fleeing() const { return fleeing_; }
  int32_t Wait() const { return wait_; }
  int32_t Pause() const { return pause_; }
  int32_t HeroPose() const { return heroPose_; }
  int32_t ActionId() const { return actionId_; }
  int32_t PresenceId() const { return presenceId_; }
  int32_t HalfRounds() const { return halfRounds_; }
  int32_t MonsterOffset() const { return monsterOffset_; }
  const CombatResult& Result() const { return result_; }
  const CombatReward& Reward() const { return reward_; }
  uint32_t Seed() const { return fight_.random.seed; }
  uint32_t StartSeed() const { return startSeed_; }
  const char* LogLine1() const { return log1_; }
  const char* LogLine2() const { return log2_; }
  const char* HeroSpriteFile() const { return heroFile_; }
  const Item* MoveItem() const { return moveItem_; }
  Monster* Fighting() const { return fight_.monster; }
  Sprite* HeroSprite() const { return heroSprite_; }
  Sprite* MonsterSprite() const { return monsterSprite_; }
  Sprite* FuneralSprite() const { return funeral_; }
  Sprite* LevelUpSprite() const { return levelUp_; }
  Sprite* DimPanel() const { return dimPanel_; }
  Sprite* Helper() const { return helper_; }
  Sprite* MonsterBar() const { return monsterBar_; }
  Sprite* HeroBar() const { return heroBar_; }
  Sprite* RewardIcon() const { return rewardIcon_; }
  Sprite* Backdrop() const { return backdrop_; }
  Layer* SpriteLayer() const { return spriteLayer_; }
  Layer* BarLayer() const { return barLayer_; }
  Layer* FormLayer() const { return formLayer_; }
  Layer* PanelLayer() const { return panelLayer_; }
  Layer* CoverLayer() const { return coverLayer_; }
  TextEffectLayer* Texts() const { return textLayer_; }
  UiForm* Form() const { return form_; }
  CombatTools& Tools() { return tools_; }
  const CombatLayout& Layout() const { return *layout_; }

  // Test seam: the generator's seed, as Enter would have taken it.
  void SetSeed(uint32_t seed) { fight_.random.seed = startSeed_ = seed; }

 private:
  using Step = void (CombatState::*)();
  struct PhaseStep {
    int32_t phase;
    Step step;
  };
  static const PhaseStep kSteps[];

  // ---- building and leaving (combat_state.cpp) ----
  void Setup();
  void HideMap(uint32_t visible);
  void MakeLayers();
  void PlayMonsterMusic();
  void BuildCovers();
  void BuildBackdrop();
  void BuildBars();
  void BuildMonster();
  void BuildDimPanel();
  void StartTools();
  void DeleteLayers();
  void DropMonster();
  void RemovePresence();
  void RemoveMonster();
  void RestoreGame();

  // ---- the hero's sprite (combat_hero.cpp) ----
  void ChooseHeroSprite(int32_t kind);
  void SetHeroSprite(const char* file);
  void PlaceHeroSprite();
  void AnimateHero();
  void SetHeroAnimKind();
  void DeleteHeroSprite();
  // The item in hand; during the hero's move, the move's item when the
  // entry was used up.
  const Item* HeroItem() const;

  // ---- the phases (combat_phases.cpp) ----
  void StepPhase();
  void StepFadeIn();
  void HeroActs();
  void HeroMove();
  void HeroResult();
  void WornOut();
  void Pause();
  void MonsterActs();
  void MonsterMove();
  void Defeated();
  void HeroDied();
  void RewardStep();
  void TimedWait();
  void LeaveToWalking();
  void LeaveToEndOfGame();
  void PlayMove(int32_t resultEvent, int32_t nextPhase);
  void ShowResultOnce(int32_t resultEvent);
  int32_t AddMove(const char* action, Sprite* sprite1, Sprite* sprite2, int32_t pose);
  void AfterHeroAction();
  void AfterMonsterAction();
  void CountHalfRound();
  void FadeHelper();
  void FadeMonster();
  void ShowReward();
  void ShowRewardIcon();
  void SetInputEnabled(int32_t enabled) { inputEnabled_ = enabled; }
  void GetAway();
  bool HeroCanAct() const;
  void EndWithoutVictor();

  // ---- the log (combat_log.cpp) ----
  void ShowEvent(int32_t event) {
    event_ = event;
    ShowEvent();
  }
  void LogLines(const char* const lines[2]);
  void AppendResult(const char* message);
  void ShowMoveResult(CombatMessage* m, bool heroMoved);
  void Fly(const char* text, CombatPoint at, int32_t dy);
  bool WriteEvent(int32_t event, CombatMessage* m);
  const char* MonsterName() const;
  bool WriteAppeared(CombatMessage* m);
  bool WriteWornOut(CombatMessage* m);
  bool WriteDefeated(CombatMessage* m);
  bool WriteDied(CombatMessage* m);
  bool WriteRunsAway(CombatMessage* m);
  bool WriteNoHiding(CombatMessage* m);
  bool WriteHeroActs(CombatMessage* m);
  bool WriteCannotUse(CombatMessage* m);
  bool WriteMonsterActs(CombatMessage* m);
  bool WriteExperience(CombatMessage* m);
  bool WriteFound(CombatMessage* m);
  bool WriteToolFacts(CombatMessage* m);
  bool WriteToolName(CombatMessage* m);

  // ---- input (combat_input.cpp) ----
  void HeroTurnKey(int32_t key);
  void PenCommand(int32_t kind, int result, const char* command);

  ActionPlayer* Player() const;
  int32_t ViewW() const;
  int32_t ViewH() const;

  CombatFight fight_;
  const CombatLayout* layout_ = nullptr;
  Layer* spriteLayer_ = nullptr;
  Layer* barLayer_ = nullptr;
  Layer* formLayer_ = nullptr;
  Layer* panelLayer_ = nullptr;
  Layer* coverLayer_ = nullptr;
  TextEffectLayer* textLayer_ = nullptr;
  Sprite* heroSprite_ = nullptr;
  Sprite* monsterSprite_ = nullptr;
  Sprite* funeral_ = nullptr;
  Sprite* levelUp_ = nullptr;
  Sprite* backdrop_ = nullptr;
  Sprite* rewardIcon_ = nullptr;
  char heroFile_[64] = {};
  int32_t wait_ = 0;
  int32_t fleeing_ = 0;
  int32_t heroPose_ = kNoPose;
  CombatResult result_;
  CombatReward reward_;
  Sprite* dimPanel_ = nullptr;
  CombatTools tools_;
  UiForm* form_ = nullptr;
  char log1_[kLogChars + 1] = {};
  char log2_[kLogChars + 1] = {};
  int32_t phase_ = kPhaseSetup;
  int32_t nextPhase_ = kPhaseSetup;
  int32_t event_ = kEventNone;
  int32_t pause_ = 0;
  int32_t halfRounds_ = 0;
  int32_t actionId_ = 0;
  int32_t presenceId_ = 0;
  int32_t inputEnabled_ = 0;
  uint32_t startSeed_ = 0;
  Sprite* barFrame_ = nullptr;
  Sprite* monsterBar_ = nullptr;
  Sprite* monsterBarBack_ = nullptr;
  Sprite* heroBarBack_ = nullptr;
  Sprite* heroBar_ = nullptr;
  Sprite* helper_ = nullptr;
  int32_t monsterMax_ = 0;
  int32_t heroMax_ = 0;
  int32_t continue_ = 0;
  int32_t fadeDelay_ = 0;
  int32_t blinks_ = 0;
  int32_t fadingIn_ = 0;
  int32_t monsterOffset_ = 0;
  // The move being played: its item (read after the entry may be gone),
  // whether the hero made it, and whether its result was shown yet.
  const Item* moveItem_ = nullptr;
  int32_t heroMoved_ = 0;
  int32_t resultShown_ = 0;
  // A monster of a random encounter, owned until RemoveMonster deletes it.
  Monster* ownedMonster_ = nullptr;
};

// Sets the factory of "Combat" and the game's action player.
void RegisterCombatState();
