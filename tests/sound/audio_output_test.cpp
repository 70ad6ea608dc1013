// The way out to the launcher: the driver's ring handed out first in, first
// out, the poll of sound mode 1, the stream callback of sound mode 2, the
// kit's lock, its thread flag and its load figure.
#include "sound/audio_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/host_addr.h"
#include "engine/host_hooks.h"
#include "host/audio_feed.h"
#include "sound/sound_kit.h"
#include "sound/sound_port.h"
#include "tests/sound/kit_fixture.h"
#include "sound/vt_sound.h"
#include "tests/support/demo_module.h"

namespace {

// Differs from silence (0) and from kDcMixed, so an untouched sample cannot pass for a written
// one.
constexpr int16_t kSentinel = 0x5555;
constexpr int16_t kDcValue = 8192;
// 8192 x 16 x 255 = 33423360, and shifted right by 12 that is 8160.
constexpr int16_t kDcMixed = (kDcValue * 16 * 255) >> 12;  // a voice at volume 255

// The kit started in a sound mode with the module's output registered, over a
// sound block the launcher laid.
class OutputTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    // The feed must exist before the restart, because the output takes the sound block's address
    // when the kit starts.
    feed_ = std::make_unique<host::AudioFeed>(*launcher_);
    Restart(kSoundModePolled);
  }
  void TearDown() override {
    // Closing comes before the output is detached and before the base class compares the heap with
    // its baseline; a ring still allocated would fail that comparison.
    SoundKit::Close();  // the output frees its ring
    SoundKit::SetOutput(nullptr);
    KitTest::TearDown();
  }

  // With running false the kit is started and closed again, so the tests see an output that has
  // been stopped, not one that was never set up.
  void Restart(uint32_t mode, bool running = true) {
    SoundKit::Close();
    // The mode is in place before Init, so the kit starts under the mode being tested.
    launcher_->SetGlobalU32(eg::kSoundMode, mode);
    SoundKit::SetOutput(&AudioOutput());
    ASSERT_TRUE(SoundKit::Init(22050, SoundKit::kChannels, 0));
    if (!running) SoundKit::Close();
  }
  // 100000 frames last about 4.5 seconds at 22050 Hz, longer than the requests made here, so the
  // constant does not run out in mid-test.
  void PlayDc() { Play(MakeSample(std::vector<int16_t>(100000, kDcValue))); }
  void PlayRamp() {
    std::vector<int16_t> frames(30000);
    // Runs from -10000 to 9999 in steps of 7, so a lost, repeated or swapped piece of the stream
    // changes the values.
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = int16_t(i * 7 % 20000 - 10000);
    Play(MakeSample(frames, 17000));  // not 22050 Hz: every sample interpolates
  }

  // The launcher's side of a request: the block's samples set to the
  // sentinel, the count, the flag.
  void Ask(uint32_t count, uint32_t flag = 1) {
    for (uint32_t i = 0; i < sb::kMaxSamples; ++i) Samples()[i] = kSentinel;
    // The count is stored big-endian but the request flag little-endian; mixing them up would turn
    // 512 into another number.
    StoreBE32(feed_->block() + sb::kCountBE, count);
    StoreLE32(feed_->block() + sb::kRequest, flag);
  }
  uint32_t Flag() const { return LoadLE32(feed_->block() + sb::kRequest); }
  int16_t* Samples() const { return reinterpret_cast<int16_t*>(feed_->block() + sb::kSamples); }
  // Counts the leading samples equal to value and stops at the first other one. It hides the
  // fixture's static Mixed, so tests that want the kit's own mix must write KitTest::Mixed.
  uint32_t Mixed(int16_t value) const {
    uint32_t n = 0;
    while (n < sb::kMaxSamples && Samples()[n] == value) ++n;
    return n;
  }
  static std::vector<int16_t> Callback(uint32_t frames, uint32_t guard = 64) {
    // The buffer is longer than the request by guard samples, which must still hold the sentinel
    // after the call; they are cut off before the result is returned.
    std::vector<int16_t> out(frames + guard, kSentinel);
    EXPECT_EQ(SoundStreamCallback(nullptr, nullptr, out.data(), frames), 0);
    for (uint32_t i = frames; i < out.size(); ++i) EXPECT_EQ(out[i], kSentinel) << "past the buffer";
    out.resize(frames);
    return out;
  }

  std::unique_ptr<host::AudioFeed> feed_;
};

TEST_F(OutputTest, TheDriverIsPalmQalOutputWithARingOfTwoBlocks) {
  EXPECT_STREQ(AudioOutput().Name(), "PalmQAL output");
  EXPECT_TRUE(AudioOutput().Running());
  EXPECT_TRUE(AudioOutput().Playing());
  // 4096 samples are the whole ring, two blocks of 2048, so a lock from 0 needs no second region.
  const PalmQalOutput::Regions whole = AudioOutput().LockBuffer(0, 4096);
  EXPECT_EQ(whole.firstCount, 4096u);
  EXPECT_EQ(whole.secondCount, 0u);
  for (uint32_t i = 0; i < whole.firstCount; ++i) ASSERT_EQ(whole.first[i], 0) << "cleared";
  // 3000 + 2048 runs past 4096: 1096 samples fit before the end and the other 952 continue at the
  // ring's start.
  const PalmQalOutput::Regions wrap = AudioOutput().LockBuffer(3000, 2048);
  EXPECT_EQ(wrap.first, whole.first + 3000);
  EXPECT_EQ(wrap.firstCount, 1096u);
  EXPECT_EQ(wrap.second, whole.first);
  EXPECT_EQ(wrap.secondCount, 952u);
  SoundKit::Close();
  EXPECT_FALSE(AudioOutput().Running());
  EXPECT_FALSE(AudioOutput().Playing());
}

TEST_F(OutputTest, ThePollAnswersOnlyARaisedRequestInMode1WhileTheKitRuns) {
  for (uint32_t mode : {0u, 1u, 2u}) {
    for (uint32_t flag : {0u, 1u}) {
      for (bool running : {false, true}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " flag " << flag << " running " << running);
        Restart(mode, running);
        if (running) PlayDc();
        Ask(512, flag);
        SoundPoll();
        // Of the twelve combinations one is answered; in the others the flag and the samples must
        // stay as Ask left them.
        const bool answered = mode == 1 && flag == 1 && running;
        EXPECT_EQ(Flag(), answered ? 0u : flag);
        EXPECT_EQ(Mixed(kDcMixed), answered ? 512u : 0u);
      }
    }
  }
}

TEST_F(OutputTest, ThePollWritesTheCountAskedForAtMostABlock) {
  PlayDc();
  struct Case { uint32_t count, written; };
  // A count of 0 is still a request: its flag is lowered though nothing is written. 5000 is cut to
  // the 2048 samples a block holds.
  for (const Case& c : {Case{512, 512}, Case{2048, 2048}, Case{0, 0}, Case{5000, 2048}}) {
    Ask(c.count);
    SoundPoll();
    EXPECT_EQ(Flag(), 0u) << c.count;
    EXPECT_EQ(Mixed(kDcMixed), c.written) << c.count;
    // With a full block there is no sample after the last one to look at.
    if (c.written < sb::kMaxSamples) {
      EXPECT_EQ(Samples()[c.written], kSentinel) << c.count;
    }
  }
}

TEST_F(OutputTest, ABlockAt0OrOutsideTheAddressSpaceMeansNoOutput) {
  const uint32_t good = launcher_->GlobalU32(eg::kSoundBlock);
  // The last address leaves 2048 bytes below 4 GiB, fewer than the 4096 that 2048 samples take, so
  // the block would run past the end.
  for (uint32_t bad : {0u, 100u, kHostBlockOffset - 1, 0xFFFFF800u}) {
    SCOPED_TRACE(bad);
    launcher_->SetGlobalU32(eg::kSoundBlock, bad);
    Restart(kSoundModePolled);
    EXPECT_EQ(AudioOutput().Block(), nullptr);
    // A voice is playing, so the silence below comes from the missing block and not from an idle
    // kit.
    PlayDc();
    Ask(512);
    SoundPoll();
    EXPECT_EQ(Flag(), 1u) << "nobody answers";
    Restart(kSoundModeStream);
    EXPECT_EQ(Callback(300), std::vector<int16_t>(300, 0));
  }
  // With the good address back, a restart finds the block again: an earlier refusal is not
  // remembered.
  launcher_->SetGlobalU32(eg::kSoundBlock, good);
  Restart(kSoundModePolled);
  EXPECT_EQ(AudioOutput().Block(), feed_->block());
}

// One stream however it is asked for: the kit's own mix of the same voices.
TEST_F(OutputTest, TheStreamIsTheSameHoweverTheRequestsAreSplit) {
  // Each split adds up to 2048, for example 882 + 882 + 284, so the rounds are equally long.
  const std::vector<std::vector<uint32_t>> splits = {{2048}, {512, 512, 512, 512}, {882, 882, 284}, {1, 2047}};
  Restart(kSoundModePolled);
  PlayRamp();
  // Mixed by the kit directly, without the ring. The restart before each split sets the voice back
  // to its first frame, or the streams could not be compared.
  const std::vector<int16_t> expected = KitTest::Mixed(3 * 2048);
  for (const std::vector<uint32_t>& split : splits) {
    Restart(kSoundModePolled);
    PlayRamp();
    std::vector<int16_t> got;
    // Three rounds take 6144 samples from a ring of 4096.
    for (int round = 0; round < 3; ++round) {  // across the ring's wrap
      for (uint32_t n : split) {
        std::vector<int16_t> piece(n);
        AudioOutput().Mix(piece.data(), n);
        got.insert(got.end(), piece.begin(), piece.end());
      }
    }
    EXPECT_TRUE(got == expected) << split.size() << " pieces";
  }
}

TEST_F(OutputTest, AFirstRequestOf512MixesOneBlockAndKeepsTheRest) {
  PlayDc();
  Ask(512);
  SoundPoll();
  // A whole block of 2048 is mixed for the first request, and 2048 - 512 = 1536 wait in the ring.
  EXPECT_EQ(AudioOutput().Available(), 1536u);
  Ask(1536);
  SoundPoll();
  EXPECT_EQ(AudioOutput().Available(), 0u) << "the rest of the same block";
  EXPECT_EQ(Mixed(kDcMixed), 1536u);
}

TEST_F(OutputTest, TheCallbackWritesExactlyTheFramesAskedFor) {
  // Started and closed again: the callback must still fill the buffer, with zeros.
  Restart(kSoundModeStream, false);
  EXPECT_EQ(Callback(3000), std::vector<int16_t>(3000, 0)) << "silence while the kit is stopped";
  Restart(kSoundModeStream);
  PlayDc();
  // 3000 is more than a block, so it takes at least two pieces, such as 2048 + 952, with no gap
  // between them.
  EXPECT_EQ(Callback(3000), std::vector<int16_t>(3000, kDcMixed)) << "in pieces of at most 2048";
  EXPECT_EQ(Flag(), 1u) << "the callback raises the request flag";
  EXPECT_EQ(Callback(0, 8).size(), 0u);
  Restart(kSoundModePolled);
  PlayDc();
  EXPECT_EQ(Callback(100), std::vector<int16_t>(100, 0)) << "not in sound mode 1";
}

TEST_F(OutputTest, TheCallbackStreamIsTheKitsStream) {
  Restart(kSoundModeStream);
  PlayRamp();
  const std::vector<int16_t> expected = KitTest::Mixed(5000);
  Restart(kSoundModeStream);
  PlayRamp();
  // 4500 ends inside a block (two blocks are 4096), so the second call must go on exactly where
  // the first stopped.
  std::vector<int16_t> got = Callback(4500);
  const std::vector<int16_t> rest = Callback(500);
  got.insert(got.end(), rest.begin(), rest.end());
  EXPECT_TRUE(got == expected);
}

// A song that looks, from inside the mixer, at which context runs.
class WatchingSong : public SoundSong {
 public:
  WatchingSong() : SoundSong(kTypeXm, 1) {}
  void Mix(int32_t*, uint32_t) override {
    // Runs on the audio thread. It records what it sees, raises inside, then holds the callback
    // open until the main thread has looked and sets checked.
    seen = SoundPortCurrentThread();
    { SoundKitLock lock; }  // inside the callback the lock takes nothing
    depthInside = SoundPortLockDepth();
    inside = true;
    while (!checked) std::this_thread::yield();
  }
  std::atomic<uint32_t> seen{0};
  // Starts at 99, so the expected 0 must have been written by Mix.
  std::atomic<uint32_t> depthInside{99};
  std::atomic<bool> inside{false};
  std::atomic<bool> checked{false};
};

TEST_F(OutputTest, InsideTheCallbackOnlyItsThreadIsTheCallback) {
  Restart(kSoundModeStream);
  std::atomic<int> traps{0};
  launcher_->SetCallObserver([&traps](uint32_t) { ++traps; });
  WatchingSong* song = new WatchingSong;
  SoundKit::PlaySong(song);
  // Starting the song may itself call the launcher, so the count begins again just before the
  // callback runs.
  traps = 0;
  uint32_t afterwards = 0;
  std::thread audio([&] {
    std::vector<int16_t> out(64);
    // The test takes the audio lock around the callback, as the launcher's side does, so the
    // callback has no need to take it.
    launcher_->LockAudio();
    SoundStreamCallback(nullptr, nullptr, out.data(), 64);
    launcher_->UnlockAudio();
    // Read on the same thread once the callback has returned: the answer depends on being inside
    // the callback, not on which thread it is. The join below makes the plain variable readable.
    afterwards = SoundPortCurrentThread();
  });
  while (!song->inside) std::this_thread::yield();
  // Read while the other thread is still held inside the mixer; after the callback's end this
  // would show nothing.
  const uint32_t mainSees = SoundPortCurrentThread();
  song->checked = true;
  audio.join();
  EXPECT_EQ(song->seen, kSoundCallbackThread);
  EXPECT_EQ(mainSees, kSoundMainThread);
  EXPECT_EQ(afterwards, kSoundMainThread);
  EXPECT_EQ(song->depthInside, 0u);
  EXPECT_EQ(traps, 0) << "the callback calls no launcher";
  // The observer refers to the local counter, so it is removed before that goes out of scope.
  launcher_->SetCallObserver(nullptr);
  SoundKit::FreeSong(song);
}

TEST_F(OutputTest, NestedLocksTakeTheSemaphoreOnceAndOnlyInMode2) {
  struct Case { uint32_t mode; std::vector<uint32_t> traps; };
  // Mode 7 stands for an unknown value, which takes no lock, like 0 and 1.
  const Case cases[] = {{0, {}}, {1, {}}, {2, {kTrapMemSemaphoreReserve, kTrapMemSemaphoreRelease}}, {7, {}}};
  for (const Case& c : cases) {
    launcher_->SetGlobalU32(eg::kSoundMode, c.mode);
    std::vector<uint32_t> traps;
    launcher_->SetCallObserver([&traps](uint32_t selector) { traps.push_back(selector); });
    {
      // Three locks raise the depth to 3, but just the outermost reserves the semaphore. The
      // enclosing braces release them before the recorded calls are compared.
      SoundKitLock outer;
      SoundKitLock inner;
      SoundKitLock innermost;
      EXPECT_EQ(launcher_->LockDepth(), c.mode == 2 ? 1 : 0) << c.mode;
      EXPECT_EQ(SoundPortLockDepth(), c.mode == 2 ? 3u : 0u) << c.mode;
    }
    launcher_->SetCallObserver(nullptr);
    EXPECT_EQ(traps, c.traps) << "mode " << c.mode;
    EXPECT_EQ(launcher_->LockDepth(), 0);
  }
}

TEST_F(OutputTest, ALockTakenInMode2IsGivenBackWhateverTheModeBecomes) {
  launcher_->SetGlobalU32(eg::kSoundMode, kSoundModeStream);
  SoundPortEnterLock();
  // The mode changes while the lock is held. Leaving must go by what entering took; going by the
  // current mode would keep the semaphore reserved.
  launcher_->SetGlobalU32(eg::kSoundMode, kSoundModePolled);
  SoundPortLeaveLock();
  EXPECT_EQ(launcher_->LockDepth(), 0);
  SoundPortLeaveLock();  // one leave too many gives back nothing
  EXPECT_EQ(launcher_->LockDepth(), 0);
}

TEST_F(OutputTest, TheLoadFigureKeeps90PercentOfTheOldValue) {
  struct Case { int32_t old; uint32_t period, elapsed; int32_t load; };
  // The new figure is 90% of the old plus 10% of the current load, which is capped at 100: 1000 ms
  // in a period of 100 adds 10, not 100. In the last row 18 + 10 = 28.
  const Case cases[] = {{0, 100, 50, 5}, {50, 100, 0, 45}, {0, 100, 1000, 10}, {100, 93, 93, 100},
                        {20, 0, 5, 28}};  // a period of 0 counts as 1 ms
  for (const Case& c : cases) {
    SoundTimer timer{0, c.period, c.old};
    // Adding 50 wraps the clock to 34, yet the unsigned difference is still 50.
    launcher_->SetGlobalU32(eg::kClockMs, 0xFFFFFFF0u);  // across the clock's wrap
    SoundPortTimerStart(&timer);
    launcher_->SetGlobalU32(eg::kClockMs, 0xFFFFFFF0u + c.elapsed);
    EXPECT_EQ(SoundPortTimerStopPercent(&timer, PalmQalOutput::kLoadKeep), c.load) << c.old << " " << c.elapsed;
  }
}

TEST_F(OutputTest, ThreadsEventsAndSleepAreDummies) {
  EXPECT_EQ(SoundPortCreateThread(nullptr, nullptr), 1234u);
  EXPECT_EQ(SoundPortCreateLock(), 12u);
  EXPECT_EQ(SoundPortCreateEvent(), 0u);
  launcher_->SetGlobalU32(eg::kClockMs, 12345);
  EXPECT_EQ(SoundPortGetTicks(), 12345u);
  // Whole seconds, rounded down from 12345 ms.
  EXPECT_EQ(SoundPortGetSeconds(), 12u);
}

// Through the module's own commands over the demo archive: the kit starts at
// command 1 and stops at command 4.
class PollCommandsTest : public DemoModuleTest {
 protected:
  void SetUp() override {
    host::LauncherOptions o = DemoOptions();
    o.soundMode = kSoundModePolled;
    launcher_ = std::make_unique<host::Launcher>(o, clock_);
    // The feed lays its block before the init command starts the kit, which looks the block up
    // then.
    feed_ = std::make_unique<host::AudioFeed>(*launcher_);
    launcher_->Send(kCmdQuery);
    launcher_->Send(kCmdInit);
    running_ = true;
  }
  uint32_t Answered(uint32_t command, uint32_t word1 = 0) {
    // The request is raised before the command and collected after it. Withdrawing it keeps an
    // unanswered one from being counted for the next command.
    feed_->BeforeCommand(1000);
    launcher_->Send(command, word1);
    const int16_t* samples = nullptr;
    const uint32_t n = feed_->TakeSamples(&samples);
    feed_->Withdraw();
    return n;
  }
  std::unique_ptr<host::AudioFeed> feed_;
};

TEST_F(PollCommandsTest, ARequestIsAnsweredAfterEveryCommandUntilTheShutdown) {
  EXPECT_EQ(Answered(kCmdFrameStep), 1000u);
  EXPECT_EQ(Answered(kCmdEvent, kEventRedraw), 1000u);
  EXPECT_EQ(Answered(kCmdReleasePool), 1000u);
  EXPECT_EQ(Answered(kCmdReloadPool), 1000u);
  // The shutdown command closes the kit before a request could be served, so not even this last
  // one gets samples.
  EXPECT_EQ(Answered(kCmdShutdown), 0u) << "the kit has closed";
  running_ = false;
}

TEST(StreamCommands, TheCallbackIsSilentBeforeCommand1AndAfterCommand4) {
  host::LauncherOptions o = DemoOptions();
  o.soundMode = kSoundModeStream;
  host::VirtualClock clock(1000);
  host::Launcher launcher(o, clock);
  host::AudioFeed feed(launcher);
  // Calls the callback under the audio lock and checks the 64 samples behind the buffer, so a
  // write past the request shows up in each phase of the module's life.
  auto pull = [&launcher](uint32_t frames) {
    std::vector<int16_t> out(frames + 64, kSentinel);
    launcher.LockAudio();
    SoundStreamCallback(nullptr, nullptr, out.data(), frames);
    launcher.UnlockAudio();
    for (uint32_t i = frames; i < out.size(); ++i) EXPECT_EQ(out[i], kSentinel) << "past the buffer";
    out.resize(frames);
    return out;
  };
  launcher.Send(kCmdQuery);
  EXPECT_EQ(launcher.SoundCallback(), &SoundStreamCallback) << "the query names the callback";
  // The query makes the callback known while the kit is not yet running, so an early call must
  // give silence.
  EXPECT_EQ(pull(3000), std::vector<int16_t>(3000, 0));
  launcher.Send(kCmdInit);
  ASSERT_GE(gVtSound->PlaySample("sfx\\switchon.wav", 190, -1, 0), 0);
  const std::vector<int16_t> heard = pull(3000);
  EXPECT_NE(heard, std::vector<int16_t>(3000, 0)) << "the click";
  // The sound command and the callback have both given back the lock they took.
  EXPECT_EQ(launcher.LockDepth(), 0);
  launcher.Send(kCmdShutdown);
  // The callback can still be called after the shutdown and must go on filling the buffer with
  // zeros.
  EXPECT_EQ(pull(3000), std::vector<int16_t>(3000, 0));
}

}  // namespace
