/*
 * Pins down which memory measures BandOf turns on for a given free heap and quality, with table
 * rows on both sides of its limits.
 */
#include "game/memory_band.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoryBandTest, EachThresholdFromTheFreeHeap) {
  struct Case {
    int mb, quality;
    bool flush, eachSprite, eachRestore, release, afterRestore, prefetch;
    KeepRadii radii;
  };
  // The measures drop out one by one as memory grows: flushing ends at 1 MB, the purge per sprite
  // at 2, the one per restore at 3, releasing at 4 and the purge after a restore at 5. Prefetching
  // needs 9 MB and a quality above 0. A free heap of -1 counts like 0.
  const Case kCases[] = {
      {-1, 1, true, true, true, true, true, false, kKeepScreen},
      {0, 1, true, true, true, true, true, false, kKeepScreen},
      {1, 1, false, true, true, true, true, false, kKeepScreen},
      {2, 1, false, false, true, true, true, false, kKeepNear},
      {3, 1, false, false, false, true, true, false, kKeepNear},
      {4, 1, false, false, false, false, true, false, kKeepNear},
      {5, 1, false, false, false, false, false, false, kKeepFar},
      {8, 1, false, false, false, false, false, false, kKeepFar},
      {9, 1, false, false, false, false, false, true, kKeepFar},
      {9, 0, false, false, false, false, false, false, kKeepFar},
      {200, 2, false, false, false, false, false, true, kKeepFar},
  };
  for (const Case& c : kCases) {
    const MemoryBand b = BandOf(c.mb, c.quality);
    SCOPED_TRACE(testing::Message() << c.mb << " MB, quality " << c.quality);
    EXPECT_EQ(b.flushCaches, c.flush);
    EXPECT_EQ(b.purgeEachSprite, c.eachSprite);
    EXPECT_EQ(b.purgeEachRestore, c.eachRestore);
    EXPECT_EQ(b.releaseSprites, c.release);
    EXPECT_EQ(b.purgeAfterRestore, c.afterRestore);
    EXPECT_EQ(b.prefetch, c.prefetch);
    EXPECT_EQ(b.radii, c.radii);
  }
}

}  // namespace
