/*
 * Moves virtual time on at each tick read, and derives real time from a monotonic start point.
 */
#include "host/clock.h"

namespace host {

void VirtualClock::OnTickRead() {
  if (reads_.empty()) return MoveTo(now_ + step_);
  const uint32_t next = reads_.front();
  reads_.pop_front();
  // At 50, a queued 40 keeps the clock at 50, but Moved still runs.
  MoveTo(next > now_ ? next : now_);
}

SteadyClock::SteadyClock(uint32_t startMs)
    : start_(std::chrono::steady_clock::now()), startMs_(startMs) {}

uint32_t SteadyClock::NowMs() {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return startMs_ +
         uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace host
