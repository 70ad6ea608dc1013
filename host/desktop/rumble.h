// A short rumble on every connected game controller that has one, for the
// module's "hero was hit" request. Opens controllers as SDL reports them and
// closes them when they go; does nothing without SDL's controller subsystem.
#pragma once

#include <SDL.h>

#include <vector>

namespace desktop {

class Rumble {
 public:
  static constexpr Uint32 kHitMs = 150;

  Rumble() = default;
  Rumble(const Rumble&) = delete;
  Rumble& operator=(const Rumble&) = delete;
  ~Rumble();

  // Controller added and removed events; anything else is ignored.
  void OnEvent(const SDL_Event& e);
  void Hit();

 private:
  std::vector<SDL_GameController*> pads_;
};

}  // namespace desktop
