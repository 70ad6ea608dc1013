/*
 * Checks how a document looks up, switches and ends its applications, and how an application
 * switches states and tracks held keys. The fixture builds a document with two recording
 * applications, whose callbacks append lines such as "Game.Start 0" to log_, so an expected log
 * fixes both which calls happen and their order. Tests clear the log after their preparation
 * steps, and check gCurrentApp beside the document because a switch must change both.
 */
#include "engine/document.h"

#include <gtest/gtest.h>

#include "engine/application.h"
#include "gfx/view.h"
#include "tests/support/recording_app.h"

namespace {

class DocumentTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    doc_ = new Document();
    game_ = NewApp("Game");
    load_ = NewApp("Load");
    doc_->AddApp(game_);
    doc_->AddApp(load_);
    walking_ = AddState(game_, "Walking");
    combat_ = AddState(game_, "Combat");
  }
  void TearDown() override {
    // Only the document is deleted. The applications were handed over by AddApp and EndApp may
    // already have deleted them, so deleting game_ or load_ here could free them twice.
    delete doc_;
    AppTest::TearDown();
  }

  Document* doc_ = nullptr;
  RecordingApp* game_ = nullptr;
  RecordingApp* load_ = nullptr;
  RecordingState* walking_ = nullptr;
  RecordingState* combat_ = nullptr;
};

TEST_F(DocumentTest, ApplicationNamesIgnoreCaseStateNamesAreExact) {
  struct Case { const char* name; Application* app; GameState* state; };
  const Case cases[] = {
      {"Game", game_, nullptr}, {"game", game_, nullptr}, {"LOAD", load_, nullptr},
      {"Gam", nullptr, nullptr}, {nullptr, nullptr, nullptr},
      {"Walking", nullptr, walking_}, {"walking", nullptr, nullptr}, {"Combat", nullptr, combat_},
  };
  // Each name is tried both as an application and as a state: "Game" finds game_ but no state,
  // "Walking" the reverse, "walking" and null neither.
  for (const Case& c : cases) {
    EXPECT_EQ(doc_->FindApp(c.name), c.app) << (c.name ? c.name : "null");
    EXPECT_EQ(game_->FindState(c.name), c.state) << (c.name ? c.name : "null");
  }
  EXPECT_EQ(game_->GetDocument(), doc_);
  EXPECT_EQ(walking_->Owner(), game_);
  EXPECT_STREQ(combat_->Name(), "Combat");
}

TEST_F(DocumentTest, SwitchAppExitsStartsAndRestartsTimersEvenForTheCurrentOne) {
  SetClock(7000);
  ASSERT_EQ(doc_->SwitchApp("load", 5), 1);
  EXPECT_EQ(log_, (CallLog{"Load.Start 5"}));
  EXPECT_EQ(gCurrentApp, load_);

  log_.clear();
  game_->onStart = [this] { game_->SetInterval(kLogicTimer, 12); };
  ASSERT_EQ(doc_->SwitchApp("Game", 0), 1);
  SetClock(9000);
  game_->SetNextDue(kLogicTimer, 1);
  ASSERT_EQ(doc_->SwitchApp("GAME", 2), 1);
  EXPECT_EQ(log_, (CallLog{"Load.Exit", "Game.Start 0", "Game.Exit", "Game.Start 2"}));
  // The switch at 9000 replaces the due time 1 set above: 9000 + 12 for logic, 9000 + the default
  // 100 for frames.
  EXPECT_EQ(game_->NextDue(kLogicTimer), 9012u);  // the interval Start chose
  EXPECT_EQ(game_->NextDue(kFrameTimer), 9100u);
  EXPECT_EQ(doc_->Current(), game_);
  EXPECT_EQ(gCurrentApp, game_);
}

TEST_F(DocumentTest, SwitchAppToAnUnknownNameChangesNothing) {
  doc_->SwitchApp("Game", 0);
  log_.clear();
  EXPECT_EQ(doc_->SwitchApp("Nowhere", 0), 0);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(gCurrentApp, game_);
}

TEST_F(DocumentTest, EndAppLeavesTheStateExitsThenDeletesEveryApplication) {
  doc_->SwitchApp("Game", 0);
  game_->SwitchState("Walking", 0);
  log_.clear();
  doc_->EndApp();
  // The state is left first, with null because none follows, and then the application exits.
  // Deletion follows the order of AddApp, each application before its states. Load was not started
  // here, so it gets no Exit.
  EXPECT_EQ(log_, (CallLog{"Walking.Leave null", "Game.Exit", "Game.~", "Walking.~", "Combat.~",
                           "Load.~"}));
  EXPECT_EQ(gCurrentApp, nullptr);
  EXPECT_EQ(doc_->Current(), nullptr);
  EXPECT_EQ(doc_->AppCount(), 0);
}

TEST_F(DocumentTest, SwitchStateLeavesWithTheNextNameAndEntersOnlyAKnownState) {
  struct Case { const char* name; CallLog calls; GameState* current; };
  const Case cases[] = {
      {"Combat", {"Walking.Leave Combat", "Combat.Enter 3"}, combat_},
      {nullptr, {"Walking.Leave null"}, nullptr},
      {"combat", {"Walking.Leave combat"}, nullptr},
      {"Walking", {"Walking.Leave Walking", "Walking.Enter 3"}, walking_},
  };
  // Walking is current at the start of each case. The unknown name "combat" still makes Walking
  // leave, and then no state is current.
  for (const Case& c : cases) {
    game_->SwitchState("Walking", 0);
    log_.clear();
    game_->SwitchState(c.name, 3);
    EXPECT_EQ(log_, c.calls) << (c.name ? c.name : "null");
    EXPECT_EQ(game_->CurrentState(), c.current);
  }
  game_->SwitchState(nullptr, 0);
  log_.clear();
  game_->SwitchState("Combat", 1);  // nothing to leave
  EXPECT_EQ(log_, (CallLog{"Combat.Enter 1"}));
}

TEST_F(DocumentTest, SetKeyHeldSetsOnPressAndClearsOtherwise) {
  struct Case { uint32_t before; int32_t pressed; int32_t key; uint32_t after; };
  const Case cases[] = {
      {0, 1, 3, 1u << 3},  {0xF, 2, 3, 0x7},    {0, 1, 20, 0},        {0, 1, 21, 1u << 21},
      {0, 1, 24, 1u << 22}, {0, 1, 29, 1u << 27}, {0xFF, 0, 0, 0xFE}, {0xFF, 2, 20, 0xFF},
  };
  // Keys 3 and 21 use the bit of their own number, 24 and 29 the bit two lower, and 20 has none,
  // so the mask stays as it was. Pressed 1 sets the bit, 0 and 2 clear it: 0xF without bit 3 is
  // 0x7.
  for (const Case& c : cases) {
    game_->SetHeldKeys(c.before);
    game_->SetKeyHeld(c.pressed, c.key, 99);
    EXPECT_EQ(game_->HeldKeys(), c.after) << c.pressed << " " << c.key;
  }
}

TEST_F(DocumentTest, NewApplicationIsWhollyDirtyWithDefaultTimersAndMakesSurfaceSizedViews) {
  EXPECT_EQ(game_->Grid().DirtyArea(), 320u * 320u);
  EXPECT_EQ(game_->Interval(kLogicTimer), 100u);
  EXPECT_EQ(game_->Interval(kFrameTimer), 100u);
  EXPECT_EQ(game_->NextDue(kLogicTimer), 0u);
  View* view = game_->CreateView();
  ASSERT_EQ(game_->Views().Count(), 1);
  EXPECT_EQ(game_->Views().At(0), view);
  EXPECT_EQ(game_->Views().ZAt(0), 0u);
  EXPECT_EQ(view->GetApplication(), game_);
  EXPECT_EQ(view->W(), 320);
  EXPECT_EQ(view->H(), 320);
  EXPECT_EQ(view->X(), 0);
  EXPECT_EQ(view->OriginY(), 0);
}

TEST_F(DocumentTest, DeletingTheCurrentApplicationLeavesNoneCurrent) {
  RecordingApp* loading = NewApp("Load");
  gCurrentApp = loading;  // as the start-up does, outside any document
  delete loading;
  EXPECT_EQ(gCurrentApp, nullptr);
}

}  // namespace
