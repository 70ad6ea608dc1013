/*
 * Turns SDL events into command 3 words while keeping enough state to pair presses with releases.
 * Translate sends a key through KeyTable to a launcher code and its count in held_, and the left
 * button through the window's view to a pixel in penX_ and penY_. When it returns false, out is
 * untouched and there is nothing to send. ReleaseAll empties the same state, and QueueInput thins
 * pen moves that have piled up.
 */
#include "host/desktop/input_map.h"

namespace desktop {

const std::vector<KeyBinding>& KeyTable() {
  static const std::vector<KeyBinding> table = {
      {SDLK_UP, Direction::kUp, 0, "Arrow keys   walk, move the focus (the direction keys)"},
      {SDLK_DOWN, Direction::kDown, 0, nullptr},
      {SDLK_LEFT, Direction::kLeft, 0, nullptr},
      {SDLK_RIGHT, Direction::kRight, 0, nullptr},
      {SDLK_RETURN, Direction::kNone, host::kKeyCodeSelect, "Enter        select (the centre key)"},
      {SDLK_KP_ENTER, Direction::kNone, host::kKeyCodeSelect, nullptr},
      {SDLK_SPACE, Direction::kNone, host::kKeyCodeAction,
       "Space        action; a screen's first shortcut button"},
      {SDLK_i, Direction::kNone, host::kKeyCodeInventory,
       "I            inventory; a screen's second shortcut button"},
      {SDLK_m, Direction::kNone, host::kKeyCodeMap, "M            map overview"},
      {SDLK_ESCAPE, Direction::kNone, host::kKeyCodeMenu,
       "Escape       menu; leaves the settings and about pages"},
  };
  return table;
}

const KeyBinding* FindBinding(SDL_Keycode key) {
  for (const KeyBinding& b : KeyTable()) {
    if (b.key == key) return &b;
  }
  return nullptr;
}

WindowKey WindowKeyFor(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat != 0) return WindowKey::kNone;
  switch (e.key.keysym.sym) {
    case SDLK_F11: return WindowKey::kFullscreen;
    case SDLK_F12: return WindowKey::kScreenshot;
    case SDLK_PLUS:
    // keysym.sym ignores Shift, so on a layout with plus above equals the key arrives as
    // SDLK_EQUALS.
    case SDLK_EQUALS:
    case SDLK_KP_PLUS: return WindowKey::kBigger;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return WindowKey::kSmaller;
    default: return WindowKey::kNone;
  }
}

std::string ControlsHelp() {
  std::string text = "  Mouse        the pen: press, drag and release on the screen\n";
  for (const KeyBinding& b : KeyTable()) {
    if (b.help != nullptr) text += std::string("  ") + b.help + "\n";
  }
  text +=
      "  F11          fullscreen on and off\n"
      "  + / -        bigger or smaller window (whole-number scales)\n"
      "  F12          screenshot into the save directory's screenshots folder\n";
  return text;
}

InputMapper::InputMapper(char mode, uint32_t screenHeight, bool rotated)
    : mode_(mode), screenHeight_(screenHeight), rotated_(rotated) {}

// An arrow's row holds code 0; its real code comes from display fields that do not change after
// construction, so a press and its release count in the same slot of held_.
uint32_t InputMapper::CodeOf(const KeyBinding& b) const {
  if (b.direction == Direction::kNone) return b.code;
  return DirectionCode(b.direction, mode_, screenHeight_, rotated_);
}

bool InputMapper::Translate(const SDL_Event& e, const ScreenView& view, LauncherInput* out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return TranslateKey(e.key, out);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return TranslateButton(e.button, view, out);
    case SDL_MOUSEMOTION: return TranslateMotion(e.motion, view, out);
    default: return false;
  }
}

bool InputMapper::TranslateKey(const SDL_KeyboardEvent& k, LauncherInput* out) {
  const KeyBinding* b = FindBinding(k.keysym.sym);
  if (b == nullptr) return false;
  const uint32_t code = CodeOf(*b);
  // Code 0 means no key, and held_ has one byte per code, so its size is also the bound of the
  // index.
  if (code == 0 || code >= sizeof held_) return false;
  if (k.type == SDL_KEYDOWN) {
    if (k.repeat != 0) return false;
    // With Enter and keypad Enter pressed together the count goes 1, 2 and only the first sends a
    // press; on release it goes 1, 0 and only the last sends one.
    if (held_[code]++ != 0) return false;  // already held through another key
    *out = KeyInput(code, true);
    return true;
  }
  if (held_[code] == 0) return false;  // its press went to another window
  if (--held_[code] != 0) return false;
  *out = KeyInput(code, false);
  return true;
}

bool InputMapper::TranslateButton(const SDL_MouseButtonEvent& b, const ScreenView& view,
                                  LauncherInput* out) {
  if (b.button != SDL_BUTTON_LEFT) return false;
  if (b.type == SDL_MOUSEBUTTONDOWN) {
    if (penDown_) return false;
    // A press beside the picture leaves the pen up, so the drag and release that follow are
    // dropped too.
    if (!WindowToFrameBuffer(view, b.x, b.y, false, &penX_, &penY_)) return false;
    penDown_ = true;
    *out = PenInput(kPenDown, penX_, penY_);
    return true;
  }
  if (!penDown_) return false;
  // Lifted outside the screen: still lifted, at the nearest edge.
  WindowToFrameBuffer(view, b.x, b.y, true, &penX_, &penY_);
  penDown_ = false;
  *out = PenInput(kPenUp, penX_, penY_);
  return true;
}

bool InputMapper::TranslateMotion(const SDL_MouseMotionEvent& m, const ScreenView& view,
                                  LauncherInput* out) {
  if (!penDown_) return false;
  uint32_t x = 0, y = 0;
  if (!WindowToFrameBuffer(view, m.x, m.y, false, &x, &y)) return false;
  // In an enlarged window several mouse positions fall on one pixel; only a new pixel is worth a
  // move.
  if (x == penX_ && y == penY_) return false;
  penX_ = x;
  penY_ = y;
  *out = PenInput(kPenMove, x, y);
  return true;
}

std::vector<LauncherInput> InputMapper::ReleaseAll() {
  std::vector<LauncherInput> releases;
  for (uint32_t code = 0; code < sizeof held_; ++code) {
    if (held_[code] == 0) continue;
    // Cleared at once, however many keys hold the code, so one release goes out and a late key-up
    // finds 0 and is ignored.
    held_[code] = 0;
    releases.push_back(KeyInput(code, false));
  }
  if (penDown_) {
    penDown_ = false;
    releases.push_back(PenInput(kPenUp, penX_, penY_));
  }
  return releases;
}

void QueueInput(std::vector<LauncherInput>* queue, const LauncherInput& input) {
  const LauncherInput move = PenInput(kPenMove, 0, 0);
  // Only the event words are compared, and only with the last entry, so down, move, move, up keeps
  // its order and loses just the first move.
  if (input.event == move.event && !queue->empty() && queue->back().event == move.event) {
    queue->back() = input;
    return;
  }
  queue->push_back(input);
}

}  // namespace desktop
