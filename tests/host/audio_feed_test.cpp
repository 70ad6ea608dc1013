/*
 * Checks the handshake by which the host gets sound samples from the module through one shared
 * block. BeforeCommand raises a request flag and writes the wanted count, the module mixes and
 * lowers the flag, and TakeSamples then hands the samples out once; Withdraw takes back a request
 * nobody answered. Most tests play the module's part themselves.
 */
#include "host/audio_feed.h"

#include <gtest/gtest.h>

#include "engine/host_addr.h"

namespace {

using host::AudioFeed;

class AudioFeedTest : public ::testing::Test {
 protected:
  static host::LauncherOptions Small() {
    host::LauncherOptions o;
    o.arenaBytes = 8u << 20;
    o.heapRegions = {1u << 20};
    o.soundMode = 1;
    return o;
  }

  // What the module does in sound mode 1 after a command: mixes `count`
  // samples (here a ramp from `first`) and clears the request flag.
  void ModuleAnswers(uint32_t count, int16_t first) {
    // The flag at offset 0 is little-endian and the count at offset 4 big-endian; the samples
    // follow the header in host order.
    uint8_t* block = feed_.block();
    ASSERT_EQ(LoadLE32(block), 1u);
    StoreBE32(block + 4, count);
    int16_t* samples = reinterpret_cast<int16_t*>(block + AudioFeed::kHeaderBytes);
    // Writing stops at the end of the block, but the count above is stored uncut, so a test can
    // claim far more samples than there are.
    for (uint32_t i = 0; i < count && i < AudioFeed::kBlockSamples; ++i) {
      samples[i] = int16_t(first + int(i));
    }
    StoreLE32(block, 0);
  }

  // Members are built in this order, and each one below needs the one above it.
  host::VirtualClock clock_;
  host::Launcher launcher_{Small(), clock_};
  AudioFeed feed_{launcher_};
};

TEST_F(AudioFeedTest, TheBlockIsNamedInEngineGlobalsAndAsksForFullBlocks) {
  EXPECT_EQ(launcher_.arena().Ptr(launcher_.GlobalU32(eg::kSoundBlock)), feed_.block());
  EXPECT_EQ(LoadLE32(feed_.block()), 0u);
  feed_.BeforeCommand(AudioFeed::kBlockSamples);
  EXPECT_EQ(LoadLE32(feed_.block()), 1u);
  EXPECT_EQ(LoadBE32(feed_.block() + 4), AudioFeed::kBlockSamples);
}

TEST_F(AudioFeedTest, SamplesAreTakenOnceWhenTheModuleAnswers) {
  const int16_t* samples = nullptr;
  feed_.BeforeCommand(AudioFeed::kBlockSamples);
  EXPECT_EQ(feed_.TakeSamples(&samples), 0u);  // not answered yet
  ModuleAnswers(2048, -1000);
  ASSERT_EQ(feed_.TakeSamples(&samples), 2048u);
  EXPECT_EQ(samples[0], -1000);
  // The ramp ends at -1000 + 2047 = 1047.
  EXPECT_EQ(samples[2047], 1047);
  EXPECT_EQ(feed_.TakeSamples(&samples), 0u);
  EXPECT_FALSE(feed_.pending());
}

TEST_F(AudioFeedTest, NoNewRequestWhilePendingOrNotWanted) {
  feed_.BeforeCommand(0);
  EXPECT_EQ(LoadLE32(feed_.block()), 0u);
  feed_.BeforeCommand(AudioFeed::kBlockSamples);
  // 77 is a marker no request here asks for: if it survives the next call, the pending request was
  // left alone.
  StoreBE32(feed_.block() + 4, 77);  // a second ask must not rewrite the count
  feed_.BeforeCommand(AudioFeed::kBlockSamples);
  EXPECT_EQ(LoadBE32(feed_.block() + 4), 77u);
}

TEST_F(AudioFeedTest, ACountPastTheBlockIsCutToTheBlock) {
  const int16_t* samples = nullptr;
  feed_.BeforeCommand(AudioFeed::kBlockSamples);
  ModuleAnswers(512, 0);
  EXPECT_EQ(feed_.TakeSamples(&samples), 512u);
  feed_.BeforeCommand(AudioFeed::kBlockSamples);
  ModuleAnswers(0x7FFFFFFF, 0);
  EXPECT_EQ(feed_.TakeSamples(&samples), AudioFeed::kBlockSamples);
}

TEST_F(AudioFeedTest, ARequestAsksForItsCountAndAnUnansweredOneIsWithdrawn) {
  feed_.BeforeCommand(882);
  EXPECT_EQ(LoadBE32(feed_.block() + 4), 882u);
  // Returns the count that was asked for, and 0 once nothing is pending.
  EXPECT_EQ(feed_.Withdraw(), 882u);
  EXPECT_EQ(LoadLE32(feed_.block()), 0u) << "the request is lowered";
  EXPECT_EQ(feed_.Withdraw(), 0u);
  feed_.BeforeCommand(5000);
  EXPECT_EQ(LoadBE32(feed_.block() + 4), AudioFeed::kBlockSamples) << "never more than a block";
}

TEST_F(AudioFeedTest, AModuleWithoutSoundIsNeverHeard) {
  const int16_t* samples = nullptr;
  for (int i = 0; i < 10; ++i) {
    feed_.BeforeCommand(AudioFeed::kBlockSamples);
    launcher_.Send(kCmdQuery);  // the module's sound poll follows every command
    EXPECT_EQ(feed_.TakeSamples(&samples), 0u);
  }
}

}  // namespace
