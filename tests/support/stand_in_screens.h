// Stand-in screens for the game's states not built yet (test code only):
// one is registered under every name of the game's state list that the
// Game left unregistered, each recording how it was entered (name,
// argument) and acting as the real screen would toward the walk:
// "Item" copies and frees its
// notice and returns to the notice's state with 0; "Sleep" returns with 2;
// "Combat" keeps its monster, returns to "Walking" 0 when told (EndFight)
// and deletes a monster made for an encounter when it leaves; the others
// return to "Walking" 0 at their first tick.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "game/action_arguments.h"
#include "game/game.h"
#include "game/game_states.h"
#include "playfield/monster.h"

struct StandInEntry {
  std::string name;
  intptr_t arg = 0;
  // The notice an "Item" was entered with, copied before it is freed.
  std::string noticeState;
  uint32_t noticeItem = 0;
  int32_t noticeAmount = 0;
};

class StandInScreen : public GameState {
 public:
  StandInScreen(std::vector<StandInEntry>* log, const char* name) : log_(log), name_(name) {}

  void Enter(intptr_t arg) override {
    StandInEntry entry;
    entry.name = name_;
    entry.arg = arg;
    if (name_ == "Item" && arg != 0) TakeNotice(reinterpret_cast<ItemNotice*>(arg), &entry);
    if (name_ == "Combat") monster_ = reinterpret_cast<Monster*>(arg);
    log_->push_back(entry);
    ticked_ = false;
  }
  void Leave(const char*) override {
    if (monster_ != nullptr && monster_->fromEncounter != 0) delete monster_;
    monster_ = nullptr;
  }
  void Tick() override {
    if (ticked_ || name_ == "Combat") return;
    ticked_ = true;
    gGame->SwitchState(back_.c_str(), name_ == "Sleep" ? 2 : 0);
  }
  // "Combat" only: the fight is over.
  void EndFight() { gGame->SwitchState("Walking", 0); }

 private:
  void TakeNotice(ItemNotice* notice, StandInEntry* entry) {
    entry->noticeState = notice->returnState != nullptr ? notice->returnState : "";
    entry->noticeItem = notice->itemUid;
    entry->noticeAmount = notice->amount;
    back_ = entry->noticeState.empty() ? "Walking" : entry->noticeState;
    delete notice;
  }

  std::vector<StandInEntry>* log_;
  std::string name_;
  std::string back_ = "Walking";
  Monster* monster_ = nullptr;
  bool ticked_ = false;
};

// Registers a stand-in under each name the game lacks.
inline void RegisterStandIns(Game* game, std::vector<StandInEntry>* log) {
  for (const char* name : kGameStateNames) {
    if (game->FindState(name) == nullptr) game->AddState(name, new StandInScreen(log, name));
  }
}
