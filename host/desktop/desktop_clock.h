// The clocks the desktop window gives the module, in milliseconds.
//
// DesktopClock, for play: real time, taken once at the start of each command
// (every look at the clock inside it sees one value) and again at each tick
// read, never going back. A tick read that would give the same tick as the
// read before it in the same command waits for the next tick instead, so a
// module that busy-waits on the ticks (a pause) sleeps rather than spins,
// and a recording holds one value a tick.
//
// PacedClock, for --replay: the recorded clock (a host::VirtualClock the
// script player sets), held back to the real time it was recorded at: every
// move waits until as much real time has passed since the first value as
// the recording says, calling `waiting` now and then so the window stays
// alive.
#pragma once

#include <cstdint>
#include <functional>

#include "host/clock.h"

namespace desktop {

class DesktopClock : public host::Clock {
 public:
  explicit DesktopClock(uint32_t startMs) : real_(startMs), now_(startMs) {}
  uint32_t NowMs() override { return now_; }
  void OnTickRead() override;
  // A command begins: the clock is read again.
  void BeginCommand();
  // Sees the value of every tick read (a recording).
  void SetReadObserver(std::function<void(uint32_t ms)> observer) { observer_ = std::move(observer); }

 private:
  void Catch(uint32_t ms) { now_ = ms > now_ ? ms : now_; }

  host::SteadyClock real_;
  uint32_t now_;
  bool readInCommand_ = false;
  std::function<void(uint32_t)> observer_;
};

class PacedClock : public host::VirtualClock {
 public:
  // At most this long between two calls of `waiting` while a move waits.
  static constexpr uint32_t kWaitSliceMs = 8;

  explicit PacedClock(std::function<void()> waiting) : waiting_(std::move(waiting)) {}

 protected:
  void Moved() override;

 private:
  std::function<void()> waiting_;
  host::SteadyClock real_;
  bool based_ = false;
  uint32_t baseMs_ = 0;      // the first value
  uint32_t baseRealMs_ = 0;  // the real time it was reached at
};

}  // namespace desktop
