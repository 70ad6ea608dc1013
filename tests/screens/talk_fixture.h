// Fixture for the dialogue and story screens: the Game over the demo
// archive (build/data.zip: genfont, the talk pictures, the portrait parts,
// the story fonts), started on a level of its own with the real "Talking"
// and "Story" states and stand-ins for "Menu", "Walking" and "Item"
// (which takes its notice and goes back where it came from). People are
// made in code and owned by the World. The heap check of the World's
// fixture covers everything the states made.
#pragma once

#include <string>
#include <vector>

#include "game/action_arguments.h"
#include "game/game_states.h"
#include "gfx/layer.h"
#include "gfx/screen_tint.h"
#include "gfx/sprite.h"
#include "screens/story_state.h"
#include "screens/talking_state.h"
#include "tests/game/demo_game_fixture.h"
#include "tests/screens/talk_people.h"

// "Item": frees the notice and switches back to the state it names.
class NoticeState : public GameState {
 public:
  void Enter(intptr_t arg) override {
    ++enters;
    ItemNotice* notice = reinterpret_cast<ItemNotice*>(arg);
    back = notice != nullptr && notice->returnState != nullptr ? notice->returnState : "";
    delete notice;
  }
  void GoBack() { Owner()->SwitchState(back.c_str(), 0); }

  int enters = 0;
  std::string back;
};

// The real "Talking" and "Story" states and the calls the tests make.
class TalkGameTest : public DemoGameTest {
 protected:
  void SetUp() override {
    DemoGameTest::SetUp();
    world_->LoadGfxConfig();
    RegisterTalkingState();
    RegisterStoryState();
  }
  void TearDown() override {
    SetTalkingStateFactory(nullptr);
    SetStateFactory(5, nullptr);
    DemoGameTest::TearDown();
  }

  TalkingState* Talk() { return static_cast<TalkingState*>(game_->TalkingState()); }
  StoryState* Story() { return static_cast<StoryState*>(game_->FindState("Story")); }
  void Frames(int n) {
    for (int i = 0; i < n && game_->CurrentState() != nullptr; ++i) game_->CurrentState()->FrameTick();
  }
  std::vector<std::string> AnswerNames() {
    std::vector<std::string> names;
    for (int i = 0; i < Talk()->AnswerMenu()->Count(); ++i) names.push_back(Talk()->AnswerMenu()->At(i)->name);
    return names;
  }
};

// A level of its own, stand-ins for "Menu", "Walking" and "Item", and
// people made in code.
class TalkTest : public TalkGameTest {
 protected:
  static constexpr uint32_t kLevel = 0x41;

  void SetUp() override {
    TalkGameTest::SetUp();
    Region(0x40, "Vale", {{kLevel, 20, 20}, {kLevel + 1, 20, 20, "cave"}});
    MakeGame();
    AddState("Menu");
    walking_ = AddState("Walking");
    notice_ = new NoticeState;
    game_->AddState("Item", notice_);
    Start();
    game_->SwitchState("Walking", 0);
    HeroOf()->PosX = HeroOf()->PosY = 288;
    game_->SetCameraPosition(160, 160);
  }

  NpcRecord* AddPerson(uint32_t uid, const std::vector<TopicLine>& topics, const char* name = "Ada") {
    NpcRecord* person = MakePerson(name, topics);
    world_->Npcs().Add(person);
    world_->RegisterRecord(person, uid);
    return person;
  }
  void StartTalk(NpcRecord* person) { game_->SwitchState("Talking", intptr_t(person)); }
  // Pages shown until the last: key 6 on each.
  int PagesToEnd() {
    int pages = 1;
    while (Talk()->TextOffset() != -1) {
      Key(6);
      ++pages;
    }
    return pages;
  }
  int32_t PageLines(const Sprite* page) { return page == nullptr ? 0 : page->h / 10; }

  GameTestState* walking_ = nullptr;
  NoticeState* notice_ = nullptr;
};

// A reply of n lines "line 1" .. "line n".
inline std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
  return text;
}
