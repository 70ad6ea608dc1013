#include <gtest/gtest.h>

#include "engine/launcher.h"
#include "engine/launcher_abi.h"
#include "tests/support/module_fixture.h"

extern "C" void VarnoltCallOnStack(void* top, void (*fn)(void*), void* arg);

namespace {

class EntryTest : public ModuleTest {};

TEST_F(EntryTest, QueryNeedsOnlyTheStackAndAnswersSizeAndCallbackToken) {
  host::VirtualClock clock;
  host::Launcher fresh(SmallOptions(), clock);
  // Everything but the stack top and the sound mode still unset.
  for (uint32_t off = 0; off < eg::kSize; off += 4) {
    if (off != eg::kStackTop && off != eg::kSoundMode) fresh.SetGlobalU32(off, 0);
  }
  EXPECT_EQ(fresh.Send(kCmdQuery), uint32_t(kCmdQuery));
  EXPECT_EQ(fresh.Word(kHostWordEvent), eg::kSize);
  EXPECT_EQ(fresh.Word(kHostWordPoint), __builtin_bswap32(kSoundCallbackToken));
}

TEST_F(EntryTest, CommandsWithoutRequestsLeaveTheirNumberAndUnknownOnesDoNothing) {
  for (uint32_t command : {2u, 3u, 5u, 6u, 7u, 99u, 0xFFFFFFFFu}) {
    EXPECT_EQ(launcher_->Send(command, 0, 1234), command);
    EXPECT_EQ(launcher_->Word(kHostWordPoint), 1234u) << command;
  }
}

struct StackProbe {
  uintptr_t local = 0;
};
void RecordLocal(void* arg) {
  volatile uint8_t here = 0;
  static_cast<StackProbe*>(arg)->local = reinterpret_cast<uintptr_t>(&here);
}

TEST_F(EntryTest, CallOnStackRunsOnTheGivenStack) {
  static uint8_t stack[64 * 1024] __attribute__((aligned(16)));
  StackProbe probe;
  VarnoltCallOnStack(stack + sizeof stack, RecordLocal, &probe);
  EXPECT_GT(probe.local, reinterpret_cast<uintptr_t>(stack));
  EXPECT_LT(probe.local, reinterpret_cast<uintptr_t>(stack + sizeof stack));
}

TEST_F(EntryTest, DelayWaitsOnTicksAndSurvivesClockWrap) {
  struct Case { uint32_t startMs; uint32_t delayMs; uint64_t tickReads; };
  const Case cases[] = {
      {1000, 0, 2},                 // one read at entry, exactly one more
      {1000, 800, 1 + 80},          // the virtual clock gains 10 ms per read
      {0xFFFFFF00u, 800, 1 + 81},   // ticks x 10 wraps past 2^32 and the
                                    // tick count restarts at 0
  };
  for (const Case& c : cases) {
    clock_.Set(c.startMs);
    const uint64_t before = launcher_->TickReads();
    DelayMs(c.delayMs);
    EXPECT_EQ(launcher_->TickReads() - before, c.tickReads) << c.startMs << " " << c.delayMs;
  }
}

TEST_F(EntryTest, QuitRequestIsLeftInWordZero) {
  RequestQuit();
  EXPECT_EQ(launcher_->Word(kHostWordCommand), uint32_t(kRequestQuit));
}

}  // namespace
