#include "host/desktop/frame_pacer.h"

#include <algorithm>

namespace desktop {

FramePacer::FramePacer(uint32_t framesPerSecond) : fps_(std::max(framesPerSecond, 1u)) {}

void FramePacer::Start(uint64_t nowUs) {
  base_ = nowUs;
  frames_ = 0;
  next_ = nowUs;
}

uint32_t FramePacer::MsUntilDue(uint64_t nowUs) const {
  if (nowUs >= next_) return 0;
  return uint32_t((next_ - nowUs + 999) / 1000);
}

void FramePacer::FrameRan(uint64_t nowUs) {
  ++frames_;
  next_ = FrameTime(frames_);
  if (nowUs > FrameTime(frames_ + kMaxLagFrames)) {
    // Stalled (a long command, a dragged window): start again from now
    // instead of sending a burst of frames that show nothing new.
    base_ = nowUs;
    frames_ = 0;
    next_ = FrameTime(1);
  }
}

}  // namespace desktop
