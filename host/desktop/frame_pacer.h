// Pacing of the desktop launcher's frames. The module spreads a frame over
// seven frame-step commands (logic, five drawing bands, present); the
// launcher sends them as one burst per frame at a fixed rate by the real
// clock, and mirrors the module's phase so that it knows when the present
// has run. Between frames it waits (for input or the next frame), so an idle
// game sleeps. Times in microseconds of a steady clock.
#pragma once

#include <cstdint>

namespace desktop {

class FramePacer {
 public:
  // More frames behind than this and the pacer stops catching up: the
  // module's timers catch up with the clock by themselves.
  static constexpr uint32_t kMaxLagFrames = 3;

  explicit FramePacer(uint32_t framesPerSecond);

  void Start(uint64_t nowUs);
  bool Due(uint64_t nowUs) const { return nowUs >= next_; }
  // Whole milliseconds to wait for the next frame, rounded up; 0 when due.
  uint32_t MsUntilDue(uint64_t nowUs) const;
  void FrameRan(uint64_t nowUs);
  uint64_t NextUs() const { return next_; }

 private:
  uint64_t FrameTime(uint64_t frame) const { return base_ + frame * 1000000u / fps_; }

  uint32_t fps_;
  uint64_t base_ = 0;
  uint64_t frames_ = 0;
  uint64_t next_ = 0;
};

// The module's frame counter modulo 7, as the launcher sees it from outside.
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

}  // namespace desktop
