// The launcher's clock, in milliseconds: a virtual clock that tests step
// exactly, and the steady clock of real play. Tick reads (PalmOS ticks, 100
// per second) go through OnTickRead so a busy-waiting delay can advance a
// virtual clock instead of hanging.
#pragma once

#include <chrono>
#include <cstdint>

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
  void OnTickRead() override { now_ += step_; }
  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t ms) { now_ = ms; }

 private:
  uint32_t now_;
  uint32_t step_;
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
