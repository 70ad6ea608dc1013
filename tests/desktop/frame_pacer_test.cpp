#include "host/desktop/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using desktop::FramePacer;
using desktop::PhaseMirror;

TEST(FramePacerTest, FramesFallDueAtTheRateWithoutDrift) {
  FramePacer pacer(60);
  pacer.Start(1000000);
  EXPECT_TRUE(pacer.Due(1000000));
  const uint64_t expected[] = {1016666, 1033333, 1050000, 1066666};
  uint64_t now = 1000000;
  for (uint64_t due : expected) {
    pacer.FrameRan(now);
    EXPECT_EQ(pacer.NextUs(), due);
    EXPECT_FALSE(pacer.Due(due - 1));
    EXPECT_TRUE(pacer.Due(due));
    now = due + 2000;  // each frame ran a little late
  }
}

TEST(FramePacerTest, WaitRoundsUpToWholeMilliseconds) {
  FramePacer pacer(50);  // 20 ms frames
  pacer.Start(0);
  pacer.FrameRan(0);
  EXPECT_EQ(pacer.MsUntilDue(0), 20u);
  EXPECT_EQ(pacer.MsUntilDue(19001), 1u);
  EXPECT_EQ(pacer.MsUntilDue(19999), 1u);
  EXPECT_EQ(pacer.MsUntilDue(20000), 0u);
  EXPECT_EQ(pacer.MsUntilDue(500000), 0u);
}

TEST(FramePacerTest, AStallRestartsFromNowInsteadOfABurst) {
  FramePacer pacer(100);  // 10 ms frames
  pacer.Start(0);
  pacer.FrameRan(35000);  // within three frames of frame 1: keep the schedule
  EXPECT_EQ(pacer.NextUs(), 10000u);
  pacer.FrameRan(500000);  // half a second late
  EXPECT_EQ(pacer.NextUs(), 510000u);
  EXPECT_FALSE(pacer.Due(505000));
}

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
