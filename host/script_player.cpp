/*
 * Replays a script by moving two cursors, one over its events and one over its recorded frame
 * clocks, forward as the frames go by. BeforeStart comes first, then RunFrame with frame numbers
 * rising by one, then BeforeShutdown. For each command the clock and the tick reads are put in
 * place before the sink sends it, and phase_ hears of it afterwards, because the mirror decides
 * how many steps the frame still needs.
 */
#include "host/script_player.h"

#include <algorithm>

#include "engine/launcher_abi.h"

namespace host {

namespace {
const std::vector<uint32_t> kNoReads;

uint32_t StepClock(const FrameClock& clock, int step) {
  const size_t last = clock.stepsMs.size() - 1;
  // A short list holds its last value: with stepsMs 100 and 140, step 0 runs at 100 and steps 1, 2
  // and 3 at 140. The list must hold at least one value.
  return clock.stepsMs[std::min(size_t(step), last)];
}
}  // namespace

ScriptPlayer::ScriptPlayer(const InputScript& script, VirtualClock& clock, CommandSink& sink,
                           ClockPace pace)
    : script_(script), clock_(clock), sink_(sink), pace_(pace) {}

void ScriptPlayer::BeforeStart() {
  if (script_.clocked) clock_.Set(script_.startMs);
  clock_.SetReads(script_.startReads);
}

bool ScriptPlayer::RunFrame(uint32_t frame, bool* entered) {
  *entered = false;
  if (sink_.Stopped()) return false;
  if (!script_.clocked) clock_.Advance(pace_.frameMs);
  const std::vector<ScriptEvent>& events = script_.events;
  // Only events of exactly this frame are taken, so a frame number the caller skipped would leave
  // the cursor standing on its events for good.
  for (; nextEvent_ < events.size() && events[nextEvent_].frame == frame; ++nextEvent_) {
    // After a stop the frame's other events are passed over unsent, yet the cursor still moves.
    if (sink_.Stopped()) continue;
    Deliver(events[nextEvent_]);
    *entered = true;
  }
  // The end frame still delivers its events; only its steps are left out.
  if (sink_.Stopped() || (script_.ends && script_.end.frame == frame)) return false;
  RunSteps(frame);
  *entered = true;
  return !sink_.Stopped();
}

void ScriptPlayer::Deliver(const ScriptEvent& e) {
  if (e.clocked) clock_.SetForward(e.clockMs);
  clock_.SetReads(e.reads);
  phase_.AfterEvent(sink_.SendCommand(kCmdEvent, e.eventWord, e.point));
}

void ScriptPlayer::RunSteps(uint32_t frame) {
  const FrameClock* recorded = ClockOf(frame);
  // Handed over once for the whole frame, not per step.
  clock_.SetReads(recorded != nullptr ? recorded->reads : kNoReads);
  // The step count is taken once, before AfterFrameStep changes the mirror it comes from.
  for (int step = 0, steps = phase_.StepsToFrameEnd(); step < steps && !sink_.Stopped(); ++step) {
    if (recorded != nullptr) clock_.SetForward(StepClock(*recorded, step));
    sink_.SendCommand(kCmdFrameStep, 0, 0);
    phase_.AfterFrameStep();
    if (!script_.clocked) clock_.Advance(pace_.stepMs);
  }
}

const FrameClock* ScriptPlayer::ClockOf(uint32_t frame) {
  const std::vector<FrameClock>& clocks = script_.frameClocks;
  while (nextFrameClock_ < clocks.size() && clocks[nextFrameClock_].frame < frame) ++nextFrameClock_;
  if (nextFrameClock_ < clocks.size() && clocks[nextFrameClock_].frame == frame) {
    return &clocks[nextFrameClock_];
  }
  return nullptr;
}

void ScriptPlayer::BeforeShutdown() {
  if (script_.ends && script_.end.clocked) clock_.SetForward(script_.end.clockMs);
  clock_.SetReads(script_.ends ? script_.end.reads : kNoReads);
}

}  // namespace host
