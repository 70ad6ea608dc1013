/*
 * Checks host::PhaseMirror, which counts frame steps round a cycle of seven and restarts the cycle
 * at phase 0 or 1 after an event.
 */
#include "host/phase_mirror.h"

#include <gtest/gtest.h>

namespace {

using host::PhaseMirror;

TEST(PhaseMirrorTest, SevenStepsMakeOneFrameEndingInThePresent) {
  PhaseMirror phase;
  EXPECT_EQ(phase.StepsToFrameEnd(), 7);
  int presents = 0;
  for (int step = 0; step < 14; ++step) {
    if (phase.AfterFrameStep()) {
      ++presents;
      EXPECT_EQ(step % 7, 6);
    }
  }
  EXPECT_EQ(presents, 2);
}

TEST(PhaseMirrorTest, AnEventRunsTheLogicPhaseUnlessItLeftARequest) {
  struct Case {
    int stepsBefore;
    uint32_t word0;
    int phaseAfter;
  };
  // The steps taken before the event do not matter. Word 3 after 6 steps gives phase 1, leaving 6
  // steps; 0x10002 gives phase 0, leaving 7. 0x10000 counts as no request.
  const Case cases[] = {
      {0, 3, 1}, {3, 3, 1}, {6, 3, 1}, {2, 0x10002, 0}, {5, 0x10001, 0}, {4, 0x10000, 1},
  };
  for (const Case& c : cases) {
    PhaseMirror phase;
    for (int i = 0; i < c.stepsBefore; ++i) phase.AfterFrameStep();
    phase.AfterEvent(c.word0);
    EXPECT_EQ(phase.phase(), c.phaseAfter) << c.stepsBefore << " " << c.word0;
    EXPECT_EQ(phase.StepsToFrameEnd(), 7 - c.phaseAfter);
  }
}

}  // namespace
