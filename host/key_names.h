// The handheld's keys by name, as input scripts and recordings write them,
// and the launcher key codes they stand for. A direction name means what the
// player sees: the code that the module turns into that direction on the
// display (its mode letter, screen height and rotation flag), which is also
// what the desktop's arrow keys send. The other keys have one code on every
// display. Pure; no state.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The module's direction key indices.
enum class Direction : int { kLeft = 0, kRight = 1, kUp = 2, kDown = 3, kNone = -1 };

// Launcher codes of the other hardware keys (the module's indices 6, 8-11).
constexpr uint32_t kKeyCodeSelect = 5;
constexpr uint32_t kKeyCodeAction = 7;
constexpr uint32_t kKeyCodeInventory = 8;
constexpr uint32_t kKeyCodeMap = 9;
constexpr uint32_t kKeyCodeMenu = 10;

// What the key names depend on.
struct KeyLayout {
  char mode = 'P';
  uint32_t screenHeight = 320;
  bool rotated = false;
};

// The launcher key code that the module turns into direction d on this
// display; 0 for kNone.
uint32_t DirectionCode(Direction d, char mode, uint32_t screenHeight, bool rotated);

// The code `name` stands for on this display; 0 when it names no key.
uint32_t KeyCodeForName(const std::string& name, const KeyLayout& layout);
// The name of a launcher key code on this display; null for a code no name has.
const char* KeyNameForCode(uint32_t code, const KeyLayout& layout);

}  // namespace host
