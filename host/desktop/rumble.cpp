/*
 * Keeps the list of open SDL controllers in step with device events and sends a timed rumble to
 * those on it; the destructor closes what is left.
 */
#include "host/desktop/rumble.h"

#include <algorithm>

namespace desktop {

Rumble::~Rumble() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

void Rumble::OnEvent(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    // A removal event carries an instance ID, while the added event above carries a device index.
    SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
    const auto it = std::find(pads_.begin(), pads_.end(), gone);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(*it);
    pads_.erase(it);
  }
}

void Rumble::Hit() {
  // Controllers without a motor answer -1; nothing more to do for them.
  for (SDL_GameController* pad : pads_) SDL_GameControllerRumble(pad, 0x6000, 0xC000, kHitMs);
}

}  // namespace desktop
