// Plays an input script into the module, frame by frame: the events a frame
// lists, then its frame steps up to the module's present (host::PhaseMirror),
// each command at the clock the script gives (a clocked script: a
// recording) or on the virtual clock's own steps (--frame-ms before each
// frame, --step-ms after each step), with the tick reads a line lists handed
// to the reads of its command. The launcher program sends the commands
// (CommandSink) and says when the run must stop. Used by the headless runner
// for every script and by the desktop window for --replay; lives for one run.
#pragma once

#include <cstdint>

#include "host/clock.h"
#include "host/input_script.h"
#include "host/phase_mirror.h"

namespace host {

class CommandSink {
 public:
  virtual ~CommandSink() = default;
  // Sends one command; word 0 afterwards (the command or a request).
  virtual uint32_t SendCommand(uint32_t command, uint32_t word1, uint32_t word2) = 0;
  // No further command but the shutdown (the module asked to quit, the
  // window was closed).
  virtual bool Stopped() const = 0;
};

struct ClockPace {
  uint32_t frameMs = 40;  // before each frame
  uint32_t stepMs = 0;    // after each frame step
};

class ScriptPlayer {
 public:
  // Keeps references to all three.
  ScriptPlayer(const InputScript& script, VirtualClock& clock, CommandSink& sink,
               ClockPace pace = ClockPace());

  // Before commands 0 and 1: their clock and the reads inside command 1.
  void BeforeStart();
  // Frame F: its events, then its steps unless the script ends the run in
  // this frame or the sink stopped. False when the run is over; *entered
  // tells whether any command of the frame was sent.
  bool RunFrame(uint32_t frame, bool* entered);
  // Before command 4: its clock and reads.
  void BeforeShutdown();

 private:
  void Deliver(const ScriptEvent& e);
  void RunSteps(uint32_t frame);
  const FrameClock* ClockOf(uint32_t frame);

  const InputScript& script_;
  VirtualClock& clock_;
  CommandSink& sink_;
  ClockPace pace_;
  PhaseMirror phase_;
  size_t nextEvent_ = 0;
  size_t nextFrameClock_ = 0;
};

}  // namespace host
