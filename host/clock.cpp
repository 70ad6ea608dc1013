#include "host/clock.h"

namespace host {

SteadyClock::SteadyClock() : start_(std::chrono::steady_clock::now()) {}

uint32_t SteadyClock::NowMs() {
  const auto elapsed = std::chrono::steady_clock::now() - start_;
  return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace host
