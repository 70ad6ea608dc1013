#include <gtest/gtest.h>

#include "engine/launcher.h"
#include "engine/launcher_abi.h"
#include "tests/support/module_fixture.h"
#include "tests/support/temp_dir.h"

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

// The halt of a critical error inside command 1 (a saved pool file larger
// than the whole heap) is a callback made from inside a command: it must run
// on the launcher's stack, and a command sent from there must be refused.
TEST(EntryDeathTest, CommandsRunOnTheLauncherStackAndNeverNest) {
  TempDir saves;
  saves.Write("big", std::vector<uint8_t>(20000, 1));
  host::LauncherOptions o;
  o.arenaBytes = 16u << 20;
  o.heapRegions = {4096};
  o.saveDir = saves.path();
#if defined(VARNOLT_STACK_SWITCH)
  const int expected = 0x13;
#else
  const int expected = 0x12;  // sanitizer builds run on the caller's stack
#endif
  EXPECT_EXIT(
      {
        host::VirtualClock clock;
        host::Launcher launcher(o, clock);
        launcher.SetHaltHandler([&](int code, const char*, const char*) {
          volatile int local = code;
          const uint8_t* at = reinterpret_cast<const uint8_t*>(const_cast<int*>(&local));
          const bool onStack = at > launcher.arena().Ptr(launcher.StackBase()) &&
                               at < launcher.arena().Ptr(launcher.StackTop());
          uint32_t block[kHostBlockWords] = {kCmdQuery, 0, 0, 0, launcher.GlobalsAddr()};
          const bool refused = ModuleEntry(&launcher, block, nullptr) == 1;
          _exit(0x10 | (onStack ? 1 : 0) | (refused ? 2 : 0));
        });
        launcher.Send(kCmdInit);
        _exit(0);
      },
      ::testing::ExitedWithCode(expected), "");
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
