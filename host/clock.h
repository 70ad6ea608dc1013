// The launcher's clock, in milliseconds: a virtual clock that tests step
// exactly, and the steady clock of real play. Tick reads (PalmOS ticks, 100
// per second) go through OnTickRead so a busy-waiting delay can advance a
// virtual clock instead of hanging; a replay hands the reads the values a
// recording gives.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

namespace host {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t NowMs() = 0;
  virtual void OnTickRead() {}
};

class VirtualClock : public Clock {
 public:
  explicit VirtualClock(uint32_t startMs = 0, uint32_t msPerTickRead = 10)
      : now_(startMs), step_(msPerTickRead) {}
  uint32_t NowMs() override { return now_; }
  // Takes the next value SetReads gave (never going back), else gains
  // msPerTickRead.
  void OnTickRead() override;
  void Advance(uint32_t ms) { MoveTo(now_ + ms); }
  void Set(uint32_t ms) { MoveTo(ms); }
  // Set, unless that would turn the clock back.
  void SetForward(uint32_t ms) { MoveTo(ms > now_ ? ms : now_); }
  // The values of the next tick reads, in order, in place of any left over.
  void SetReads(const std::vector<uint32_t>& ms) { reads_.assign(ms.begin(), ms.end()); }

 protected:
  // After every change of the clock (a paced replay waits here for real
  // time to catch up).
  virtual void Moved() {}

 private:
  void MoveTo(uint32_t ms) {
    now_ = ms;
    Moved();
  }

  uint32_t now_;
  uint32_t step_;
  std::deque<uint32_t> reads_;
};

// Real time; reads startMs at construction.
class SteadyClock : public Clock {
 public:
  explicit SteadyClock(uint32_t startMs = 0);
  uint32_t NowMs() override;

 private:
  std::chrono::steady_clock::time_point start_;
  uint32_t startMs_;
};

}  // namespace host
