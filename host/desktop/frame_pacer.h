// Pacing of the desktop launcher's frames. The module spreads a frame over
// seven frame-step commands (logic, five drawing bands, present); the
// launcher sends them as one burst per frame at a fixed rate by the real
// clock, up to the present (host::PhaseMirror). Between frames it waits (for
// input or the next frame), so an idle game sleeps. Times in microseconds of
// a steady clock.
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

}  // namespace desktop
