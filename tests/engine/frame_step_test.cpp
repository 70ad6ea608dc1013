/*
 * Drives the frame loop through launcher commands and checks which callbacks run, in what order
 * and how often. Seven step commands make a frame: a logic phase that runs the due timer ticks,
 * drawing in bands, and one present. An event command first finishes a frame that an earlier event
 * started, then delivers pen, key or redraw input and runs a logic phase itself. Both timers and
 * the phase counter carry over between commands, so tests first align to a frame start and then
 * set the clock and due times.
 */
#include <gtest/gtest.h>

#include "engine/document.h"
#include "engine/launcher.h"
#include "gfx/render_frame.h"
#include "gfx/view.h"
#include "tests/support/recording_app.h"

namespace {

// An event word has its kind in the high bits; the low bits hold the pen subtype or key code, and
// kPressed tells a key press from a release. For pen events the second word packs y above x.
constexpr uint32_t kPen = 0x10000, kKey = 0x20000, kRedraw = 0x40000, kPressed = 0x8000;

class FrameStepTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app_ = NewApp("Rec");
    walking_ = AddState(app_, "Walking");
    AddState(app_, "Combat");
    app_->SwitchState("Walking", 0);
    view_ = app_->CreateView();
    // No document is involved here, so the test makes the application current by hand and TearDown
    // must delete it.
    gCurrentApp = app_;
    AlignToFrameStart();
  }
  void TearDown() override {
    delete app_;
    AppTest::TearDown();
  }

  // Whatever earlier commands left, an event followed by six steps ends a
  // frame: the next step is a logic phase and no frame is in progress.
  void AlignToFrameStart() {
    // The event runs the logic phase itself, so six steps cover the remaining phases. Those phases
    // may tick and log, which is why the log is cleared last.
    launcher_->Send(kCmdEvent, 0, 0);
    for (int i = 0; i < 6; ++i) launcher_->Send(kCmdFrameStep);
    log_.clear();
  }
  // The next logic phase at `now` runs exactly `ticks` logic ticks and no
  // frame tick.
  void DueTicks(uint32_t now, uint32_t ticks) {
    SetClock(now);
    // With period 100, now 5000 and 4 ticks the timer is due at 4600 and runs for 4600 to 4900;
    // 5000 itself is not yet due. Keep ticks small, as a timer too far behind runs just once.
    app_->SetNextDue(kLogicTimer, now - ticks * app_->Interval(kLogicTimer));
    app_->SetNextDue(kFrameTimer, now);
  }
  bool Presented() const { return app_->Grid().DirtyArea() == 0 && view_->Grid().DirtyArea() == 0; }

  RecordingApp* app_ = nullptr;
  RecordingState* walking_ = nullptr;
  View* view_ = nullptr;
};

TEST_F(FrameStepTest, SevenStepsMakeOneFrameLogicBandsAndOnePresent) {
  const char* const kExpected[7] = {
      "Rec.Tick Walking.Tick Rec.FrameTick Walking.FrameTick", "Rec.PreDraw 1", "", "", "",
      "Rec.PostDraw 5", "present"};
  SetClock(10000);
  app_->SetNextDue(kLogicTimer, 10000 - 100);
  app_->SetNextDue(kFrameTimer, 10000 - 100);
  const uint32_t framesBefore = FrameCounter;
  for (int step = 0; step < 14; ++step) {
    // Everything is made dirty before each step, so Presented() can hold only if that very step
    // cleared both grids.
    view_->InvalidateAll();
    log_.clear();
    launcher_->Send(kCmdFrameStep);
    clock_.Advance(10);  // the second frame is 70 ms on: the tick due at 10000
    std::string seen;
    for (const std::string& call : log_) seen += (seen.empty() ? "" : " ") + call;
    if (Presented()) seen += seen.empty() ? "present" : " present";
    EXPECT_EQ(seen, kExpected[step % 7]) << "step " << step;
  }
  EXPECT_EQ(FrameCounter - framesBefore, 2u);
}

TEST_F(FrameStepTest, TimersCatchUpWithinOnePhaseAndResyncWhenFarBehindOrNeverRun) {
  struct Case { AppTimer timer; uint32_t interval, now, next, ticks, nextAfter; };
  const Case cases[] = {
      {kLogicTimer, 12, 5000, 0, 1, 5000},              // never ran
      {kLogicTimer, 12, 5000, 5000 - 601, 1, 5000},     // too far behind
      {kLogicTimer, 12, 5000, 5000 - 600, 50, 5000},    // catches up
      {kLogicTimer, 12, 5000, 5000, 0, 5000},           // due now is not yet
      {kLogicTimer, 12, 5000, 4995, 1, 5007},
      {kFrameTimer, 10, 5000, 4970, 3, 5000},
      {kLogicTimer, 12, 5, 0, 1, 5},                    // clock below a period
      {kLogicTimer, 12, 300, 100, 17, 304},             // behind, but not 600
      {kLogicTimer, 12, 0x10, 0xFFFFFFF8u, 2, 0x10},    // across the clock's wrap
      {kLogicTimer, 0, 5000, 4900, 1, 5000},            // no period: once a phase
  };
  // Due times advance by whole periods until they reach the clock: 100 + 17 x 12 = 304 passes 300,
  // and 0xFFFFFFF8 + 24 wraps to 0x10. After a resync the next due time is simply the current
  // time.
  for (const Case& c : cases) {
    // Aligning runs a logic phase that moves the due times, so it has to come before they are set.
    AlignToFrameStart();
    SetClock(c.now);
    const AppTimer other = c.timer == kLogicTimer ? kFrameTimer : kLogicTimer;
    app_->SetInterval(c.timer, c.interval);
    app_->SetNextDue(c.timer, c.next);
    // A timer due exactly now does not run, which keeps the other timer's calls out of the log;
    // the size check below relies on it.
    app_->SetNextDue(other, c.now);
    launcher_->Send(kCmdFrameStep);
    const std::string tick = c.timer == kLogicTimer ? "Rec.Tick" : "Rec.FrameTick";
    const std::string stateTick = c.timer == kLogicTimer ? "Walking.Tick" : "Walking.FrameTick";
    EXPECT_EQ(uint32_t(std::count(log_.begin(), log_.end(), tick)), c.ticks) << c.now << " " << c.next;
    EXPECT_EQ(uint32_t(std::count(log_.begin(), log_.end(), stateTick)), c.ticks);
    EXPECT_EQ(log_.size(), 2 * c.ticks);
    EXPECT_EQ(app_->NextDue(c.timer), c.nextAfter) << c.now << " " << c.next;
    // Back to the default period, so that the next case starts with its other timer unchanged.
    app_->SetInterval(c.timer, 100);
  }
}

TEST_F(FrameStepTest, StateSwitchedInsideATickGetsTheRemainingTicks) {
  int calls = 0;
  walking_->onTick = [&] {
    // The switch comes in the second of four ticks. The current state is looked up again for each
    // tick, so Combat gets the last two.
    if (++calls == 2) app_->SwitchState("Combat", 7);
  };
  DueTicks(5000, 4);
  launcher_->Send(kCmdFrameStep);
  EXPECT_EQ(log_, (CallLog{"Rec.Tick", "Walking.Tick", "Rec.Tick", "Walking.Tick",
                           "Walking.Leave Combat", "Combat.Enter 7", "Rec.Tick", "Combat.Tick",
                           "Rec.Tick", "Combat.Tick"}));
}

TEST_F(FrameStepTest, ApplicationSwitchedInsideATickTakesOverItsOwnTimers) {
  Document doc;
  RecordingApp* one = NewApp("One");
  RecordingApp* two = NewApp("Two");
  doc.AddApp(one);
  doc.AddApp(two);
  AddState(one, "Walking");
  one->SwitchState("Walking", 0);
  SetClock(5000);
  doc.SwitchApp("One", 0);
  one->onTick = [&] { doc.SwitchApp("Two", 0); };
  one->SetNextDue(kLogicTimer, 5000 - 36);
  log_.clear();
  launcher_->Send(kCmdFrameStep);
  // Once One has switched away, the phase gives nothing more to it: its state gets no tick, and no
  // frame tick follows. The switch itself does not make Walking leave.
  EXPECT_EQ(log_, (CallLog{"One.Tick", "One.Exit", "Two.Start 0"}));

  log_.clear();
  clock_.Advance(101);  // due one period after the switch, run once past it
  // Six steps finish the frame begun above, and the seventh is the next logic phase. Two's timers
  // were set to 5100 by the switch and the clock is at 5101, so each runs once.
  for (int i = 0; i < 7; ++i) launcher_->Send(kCmdFrameStep);
  EXPECT_EQ(log_, (CallLog{"Two.PreDraw 1", "Two.PostDraw 5", "Two.Tick", "Two.FrameTick"}));
  // Deletes One and Two; app_ was never added to this document and stays with the fixture.
  doc.EndApp();
}

TEST_F(FrameStepTest, PenEventsGoToTheApplicationThenTheStateThenALogicPhase) {
  struct Case { uint32_t subtype; CallLog calls; };
  const Case cases[] = {
      {1, {"Rec.OnPen 4 10 20", "Walking.OnPen 4 10 20", "Rec.Tick", "Walking.Tick"}},
      {2, {"Rec.OnPen 5 10 20", "Walking.OnPen 5 10 20", "Rec.Tick", "Walking.Tick"}},
      {4, {"Rec.OnPen 3 10 20", "Walking.OnPen 3 10 20", "Rec.Tick", "Walking.Tick"}},
      {3, {"Rec.Tick", "Walking.Tick"}},
      {0, {"Rec.Tick", "Walking.Tick"}},
  };
  // Subtypes 1, 2 and 4 arrive as 4, 5 and 3. Subtypes 0 and 3 reach nobody, yet the logic phase
  // still follows.
  for (const Case& c : cases) {
    AlignToFrameStart();
    DueTicks(5000, 1);
    launcher_->Send(kCmdEvent, kPen | c.subtype, 20u << 16 | 10u);
    EXPECT_EQ(log_, c.calls) << "subtype " << c.subtype;
  }
}

TEST_F(FrameStepTest, KeyEventsMarkHeldKeysAndReachApplicationThenState) {
  struct Case { uint32_t word; CallLog calls; uint32_t held; };
  const Case cases[] = {
      {kKey | kPressed | 1, {"Rec.OnKey 1 2 1", "Walking.OnKey 1 2 1"}, 1u << 2},
      {kKey | 1, {"Rec.OnKey 2 2 1", "Walking.OnKey 2 2 1"}, 0},
      {kKey | kPressed | 10, {"Rec.OnKey 1 11 10", "Walking.OnKey 1 11 10"}, 1u << 11},
      {kKey | kPressed | 6, {}, 0},  // code 6 has no key
      {kKey | kPressed | 12, {}, 0},
  };
  // Codes map to key numbers, 1 to 2 and 10 to 11, and the held bit is that of the key, not of the
  // code. With no ticks due, the log holds key calls alone.
  for (const Case& c : cases) {
    AlignToFrameStart();
    DueTicks(5000, 0);
    app_->SetHeldKeys(0);
    launcher_->Send(kCmdEvent, c.word);
    EXPECT_EQ(log_, c.calls) << std::hex << c.word;
    EXPECT_EQ(app_->HeldKeys(), c.held) << std::hex << c.word;
  }
}

TEST_F(FrameStepTest, RedrawInvalidatesEveryViewAndRendersAWholeFrame) {
  // Both grids start clean, so any dirty area seen in PreDraw comes from the redraw event, before
  // drawing begins.
  view_->ResetDirty();
  app_->Grid().Clear();
  uint32_t viewDirtyAtDraw = 0;
  app_->onPreDraw = [&] { viewDirtyAtDraw = view_->Grid().DirtyArea(); };
  DueTicks(5000, 1);
  launcher_->Send(kCmdEvent, kRedraw);
  // A whole-frame redraw passes 0 to both draw callbacks, where stepped frames pass 1 and 5, and
  // the logic phase comes after it.
  EXPECT_EQ(log_, (CallLog{"Rec.PreDraw 0", "Rec.PostDraw 0", "Rec.Tick", "Walking.Tick"}));
  EXPECT_GT(viewDirtyAtDraw, 0u);
  EXPECT_TRUE(Presented());
}

TEST_F(FrameStepTest, EventFinishesTheFrameInProgressBeforeItIsDelivered) {
  launcher_->Send(kCmdEvent, 0);  // starts a frame: logic phase, counter 1
  launcher_->Send(kCmdFrameStep);
  launcher_->Send(kCmdFrameStep);  // counter 3
  view_->InvalidateAll();
  bool presentedFirst = false;
  // Records whether the unfinished frame was already on screen at the moment the pen event
  // arrived.
  app_->onPen = [&] { presentedFirst = Presented(); };
  DueTicks(5000, 1);
  log_.clear();
  launcher_->Send(kCmdEvent, kPen | 1, 0);
  EXPECT_EQ(log_, (CallLog{"Rec.PostDraw 5", "Rec.OnPen 4 0 0", "Walking.OnPen 4 0 0", "Rec.Tick",
                           "Walking.Tick"}));
  EXPECT_TRUE(presentedFirst);
  log_.clear();
  // The event's own logic phase was the first phase of a new frame, so the next step goes straight
  // on to drawing.
  launcher_->Send(kCmdFrameStep);
  EXPECT_EQ(log_, (CallLog{"Rec.PreDraw 1"}));
}

TEST_F(FrameStepTest, EventWithoutAFrameInProgressRestartsAtTheLogicPhase) {
  for (int i = 0; i < 3; ++i) launcher_->Send(kCmdFrameStep);  // phases 0-2, no flag
  DueTicks(5000, 1);
  log_.clear();
  launcher_->Send(kCmdEvent, 0);
  // Steps alone do not mark a frame as in progress, so the event drops the rest of the drawing: no
  // PostDraw appears, and the frame starts over.
  launcher_->Send(kCmdFrameStep);
  EXPECT_EQ(log_, (CallLog{"Rec.Tick", "Walking.Tick", "Rec.PreDraw 1"}));
}

TEST_F(FrameStepTest, ARequestLeftDuringTheEventSuppressesTheLogicPhase) {
  struct Case { uint32_t request; bool logic; };
  const Case cases[] = {{0, true}, {kRequestQuit, false}, {kRequestFileClosed, false},
                        {0x10000, true}};
  for (const Case& c : cases) {
    AlignToFrameStart();
    DueTicks(5000, 1);
    walking_->onKey = [&] {
      if (c.request != 0) LeaveRequest(c.request);
    };
    // Send returns word 0, which holds the request if one was left and otherwise the command
    // number. The value 0x10000 stays there too, but does not stop the logic phase.
    const uint32_t word0 = launcher_->Send(kCmdEvent, kKey | kPressed | 5);
    const bool ticked = std::count(log_.begin(), log_.end(), "Rec.Tick") == 1;
    EXPECT_EQ(ticked, c.logic) << std::hex << c.request;
    EXPECT_EQ(word0, c.request != 0 ? c.request : uint32_t(kCmdEvent));
  }
}

TEST_F(FrameStepTest, NothingHappensWithoutACurrentApplication) {
  gCurrentApp = nullptr;
  launcher_->Send(kCmdEvent, kPen | 1, 0);
  for (int i = 0; i < 7; ++i) launcher_->Send(kCmdFrameStep);
  EXPECT_TRUE(log_.empty());
}

}  // namespace
