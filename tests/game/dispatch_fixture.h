// Fixture for the script action dispatcher: a started game walking on the
// middle of a map of three levels (and a level of another map), with items,
// a flag, a person, a monster and a quest; the game's own walking and
// talking states (ScriptWalking, ScriptTalking) and stand-ins for screens
// (TargetState) record what each switch hands them. Actions made by a test
// live until it ends; WorldTest's heap check covers every notice.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/heap.h"
#include "engine/input_map.h"
#include "game/game_states.h"
#include "game/monster_record.h"
#include "game/screen_state.h"
#include "gfx/layer.h"
#include "playfield/creature_spawn.h"
#include "playfield/monster.h"
#include "playfield/npc.h"
#include "game/action_dispatch.h"
#include "tests/game/game_fixture.h"

// A stand-in for a screen: counts its entries and keeps the last argument;
// the item state takes the notice it is handed, as the real one does.
class TargetState : public GameState {
 public:
  explicit TargetState(bool takesNotice = false) : takesNotice_(takesNotice) {}
  void Enter(intptr_t arg) override {
    ++enters;
    this->arg = arg;
    if (!takesNotice_ || arg == 0) return;
    ItemNotice* notice = reinterpret_cast<ItemNotice*>(arg);
    returnState = notice->returnState != nullptr ? notice->returnState : "(null)";
    item = notice->itemUid;
    amount = notice->amount;
    delete notice;
  }

  int enters = 0;
  intptr_t arg = 0;
  std::string returnState;
  uint32_t item = 0;
  int32_t amount = 0;

 private:
  bool takesNotice_;
};

struct ScriptWalking : WalkingStateBase {
  void Enter(intptr_t a) override {
    WalkingStateBase::Enter(a);
    ++enters;
    arg = a;
  }
  int32_t OnTransition(int32_t, intptr_t a, intptr_t b, intptr_t c) override {
    travel = {int64_t(a), int64_t(b), int64_t(c)};
    return 0;
  }
  int enters = 0;
  intptr_t arg = 0;
  std::vector<int64_t> travel;  // the arguments of the last fade heard
};

struct ScriptTalking : TalkingStateBase {
  void Enter(intptr_t a) override {
    TalkingStateBase::Enter(a);
    arg = a;
  }
  intptr_t arg = 0;
  void SetPortraitPart(uint32_t part, uint32_t value) override {
    ++calls;
    this->part = part;
    this->value = value;
  }
  int calls = 0;
  uint32_t part = 0, value = 0;
};

class ActionDispatchTest : public GameTest {
 protected:
  static constexpr uint32_t kRegion = 0x40;
  static constexpr uint32_t kWest = 0x41, kMiddle = 0x42, kEast = 0x43;  // the map's levels, in order
  static constexpr uint32_t kElsewhere = 0x51;                          // a level of another map
  static constexpr uint32_t kSword = 0x200, kShield = 0x201;
  static constexpr uint32_t kFlag = 0x300;
  static constexpr uint32_t kPerson = 0x400, kStranger = 0x401;
  static constexpr uint32_t kBeast = 0x500;
  static constexpr uint32_t kQuest = 0x600;
  static constexpr int32_t kSide = 12;

  void TearDown() override {
    actions_.clear();
    SetWalkingStateFactory(nullptr);
    SetTalkingStateFactory(nullptr);
    GameTest::TearDown();
  }

  // The map, the records, a game walking on the middle level with the
  // game's own walking and talking states (typed = false: none, and no
  // state is current).
  void Play(bool typed = true) {
    Region(kRegion, "Meadows", {{kWest, kSide, kSide}, {kMiddle, kSide, kSide}, {kEast, kSide, kSide}});
    Region(0x50, "Hills", {{kElsewhere, kSide, kSide}});
    AddItem(kSword, "sword");
    AddItem(kShield, "shield");
    AddFlag(kFlag, 0);
    NpcRecord* person = AddNpc(kPerson);
    person->walkPremade = 3;
    person->walkBody = 4;
    person->walkHead = 5;
    person->walkHair = 6;
    MonsterRecord* beast = new MonsterRecord;
    world_->Monsters().Add(beast);
    world_->RegisterRecord(beast, kBeast);
    AddQuest(kQuest, "the lost ring");
    if (typed) {
      SetWalkingStateFactory([]() -> WalkingStateBase* { return new ScriptWalking; });
      SetTalkingStateFactory([]() -> TalkingStateBase* { return new ScriptTalking; });
    }
    MakeGame();
    Start();
    game_->GoToLevel(kMiddle, 5 * 32, 5 * 32, kFacingDown);
    game_->SwitchState("Walking", 0);
    HeroOf()->nMoney = 100;
    HeroOf()->nHth = 50;
    HeroOf()->nHthMax = 100;
  }
  ScriptWalking* Walking() { return static_cast<ScriptWalking*>(game_->WalkingState()); }
  ScriptTalking* Talking() { return static_cast<ScriptTalking*>(game_->TalkingState()); }

  TargetState* Target(const char* name, bool takesNotice = false) {
    TargetState* state = new TargetState(takesNotice);
    game_->AddState(name, state);
    return state;
  }
  // A cut-scene skipped by the pen.
  void Skip() {
    game_->SetCutsceneMode(1);
    game_->OnPen(kPenUp, 200, 310);
    ASSERT_TRUE(game_->Skipping());
  }

  Action* Make(uint16_t code, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0) {
    actions_.push_back(std::make_unique<Action>());
    Action* action = actions_.back().get();
    action->code = code;
    action->a = a;
    action->b = b;
    action->c = c;
    return action;
  }
  Action* WithText(Action* action, const char* text) {
    action->AdoptText(text != nullptr ? DupString(text) : nullptr);
    return action;
  }
  Action* WithExpression(Action* action, uint8_t kind, uint32_t b) {
    Expression* expression = new Expression;
    Condition condition;
    condition.kind = kind;
    condition.b = b;
    expression->Add(condition);
    action->AdoptExpression(expression);
    return action;
  }
  void Run(Action* action) { EXPECT_EQ(game_->ExecuteAction(action), 0); }
  void Run(uint16_t code, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0) { Run(Make(code, a, b, c)); }

  bool CurrentIs(const char* name) const {
    const GameState* state = game_->CurrentState();
    return state != nullptr && strcmp(state->Name(), name) == 0;
  }
  MapLevel* Level(uint32_t uid) { return world_->GetLevel(uid); }

  std::vector<std::unique_ptr<Action>> actions_;
};
