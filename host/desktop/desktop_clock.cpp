/*
 * Ties the module's clock to real time: both clocks sleep a few milliseconds, then read the real
 * clock again until the moment has come.
 */
#include "host/desktop/desktop_clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace desktop {

namespace {
constexpr uint32_t kMsPerTick = 10;

void SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
}  // namespace

void DesktopClock::BeginCommand() {
  Catch(real_.NowMs());
  readInCommand_ = false;
}

void DesktopClock::OnTickRead() {
  uint32_t ms = real_.NowMs();
  if (readInCommand_ && ms / kMsPerTick <= now_ / kMsPerTick) {
    // With now_ at 1234, a read at 1238 is still tick 123, so it sleeps until 1240.
    const uint32_t next = (now_ / kMsPerTick + 1) * kMsPerTick;
    while ((ms = real_.NowMs()) < next) SleepMs(next - ms);
  }
  Catch(ms);
  readInCommand_ = true;
  if (observer_) observer_(now_);
}

void PacedClock::Moved() {
  const uint32_t recorded = NowMs();
  if (!based_) {
    based_ = true;
    baseMs_ = recorded;
    baseRealMs_ = real_.NowMs();
    return;
  }
  const uint32_t due = baseRealMs_ + (recorded - baseMs_);
  // The signed difference stays right when the 32-bit milliseconds wrap.
  for (uint32_t ms = real_.NowMs(); int32_t(due - ms) > 0; ms = real_.NowMs()) {
    SleepMs(std::min<uint32_t>(due - ms, kWaitSliceMs));
    if (waiting_) waiting_();
  }
}

}  // namespace desktop
