// The module's frame counter modulo 7, as a launcher sees it from outside:
// a launcher frame is the frame steps up to the module's present, so both
// launchers send the same commands for the same input (a recording replays
// exactly). An event finishes any frame in progress, starts a new one and
// runs its logic phase, unless it left a request in word 0.
#pragma once

#include <cstdint>

namespace host {

class PhaseMirror {
 public:
  static constexpr int kPhases = 7;
  static constexpr int kPresentPhase = 6;

  int phase() const { return phase_; }
  // Frame steps still to send for the present of the current frame to run.
  int StepsToFrameEnd() const { return kPhases - phase_; }
  // After a frame step; true when that step was the present.
  bool AfterFrameStep();
  // After an event: the module finished any frame in progress, started a
  // new one and ran its logic phase, unless it left a request (word 0).
  void AfterEvent(uint32_t word0);

 private:
  int phase_ = 0;
};

}  // namespace host
