// The handheld's pen and keys on a desktop: SDL mouse and keyboard events
// become the event words of command 3. The left mouse button is the pen
// (down, move while down, up) at the frame buffer pixel under it; keys map
// through one table to the launcher's key codes, the arrows to the direction
// codes that the module turns into the directions the player sees. Held keys
// are counted per code, so key repeat and a second key of the same code send
// no second press. Needs no window: tests feed it hand-made SDL events.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/desktop/screen_view.h"
#include "host/key_names.h"

namespace desktop {

// Word 1 and word 2 of one command 3.
struct LauncherInput {
  uint32_t event = 0;
  uint32_t point = 0;  // x in the low 16 bits, y in the high 16 bits
  bool operator==(const LauncherInput& o) const { return event == o.event && point == o.point; }
};

constexpr uint32_t kEventPen = 0x10000;
constexpr uint32_t kEventKey = 0x20000;
constexpr uint32_t kKeyPressedBit = 0x8000;
enum PenSubtype : uint32_t { kPenDown = 1, kPenUp = 2, kPenMove = 4 };

// The module's direction key indices (the arrows are bound to them) and the
// launcher key code that the module turns into direction d on a display.
using host::Direction;
using host::DirectionCode;

inline LauncherInput PenInput(PenSubtype subtype, uint32_t x, uint32_t y) {
  return {kEventPen | subtype, (x & 0xFFFF) | (y & 0xFFFF) << 16};
}
inline LauncherInput KeyInput(uint32_t code, bool pressed) {
  return {kEventKey | code | (pressed ? kKeyPressedBit : 0), 0};
}

// One row of the key table: a desktop key and the handheld key it plays.
struct KeyBinding {
  SDL_Keycode key;
  Direction direction;  // for the arrows; kNone otherwise
  uint32_t code;        // launcher key code, when not a direction
  const char* help;     // the --help line, or null for a key listed with another
};

const std::vector<KeyBinding>& KeyTable();
const KeyBinding* FindBinding(SDL_Keycode key);

// The launcher's own keys, which never reach the module.
enum class WindowKey { kNone, kFullscreen, kBigger, kSmaller, kScreenshot };
WindowKey WindowKeyFor(const SDL_Event& e);  // key presses only, no repeats

// The key and pen table of --help (and of the README).
std::string ControlsHelp();

class InputMapper {
 public:
  InputMapper(char mode, uint32_t screenHeight, bool rotated);

  // The command-3 words for one SDL event, when it makes one.
  bool Translate(const SDL_Event& e, const ScreenView& view, LauncherInput* out);
  // Releases of every held key and of a pen still down (focus went away).
  std::vector<LauncherInput> ReleaseAll();

 private:
  bool TranslateKey(const SDL_KeyboardEvent& k, LauncherInput* out);
  bool TranslateButton(const SDL_MouseButtonEvent& b, const ScreenView& view, LauncherInput* out);
  bool TranslateMotion(const SDL_MouseMotionEvent& m, const ScreenView& view, LauncherInput* out);
  uint32_t CodeOf(const KeyBinding& binding) const;

  char mode_;
  uint32_t screenHeight_;
  bool rotated_;
  uint8_t held_[16] = {};  // physical keys holding each launcher code
  bool penDown_ = false;
  uint32_t penX_ = 0, penY_ = 0;
};

// Appends `input`, merging it into a pen move just before it: the module
// needs only the latest point of a drag.
void QueueInput(std::vector<LauncherInput>* queue, const LauncherInput& input);

}  // namespace desktop
