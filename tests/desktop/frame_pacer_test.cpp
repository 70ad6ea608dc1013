#include "host/desktop/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using desktop::FramePacer;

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

}  // namespace
