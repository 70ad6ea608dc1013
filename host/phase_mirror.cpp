/*
 * Steps a modulo-7 phase counter, which an event resets to 0 or 1.
 */
#include "host/phase_mirror.h"

namespace host {

bool PhaseMirror::AfterFrameStep() {
  const bool present = phase_ == kPresentPhase;
  phase_ = (phase_ + 1) % kPhases;
  return present;
}

void PhaseMirror::AfterEvent(uint32_t word0) { phase_ = word0 > 0x10000 ? 0 : 1; }

}  // namespace host
