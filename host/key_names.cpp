#include "host/key_names.h"

namespace host {

namespace {

// The module's remap of launcher key codes 1 to 4 to direction indices
// (left 0, right 1, up 2, down 3), by the kind of display.
enum DisplayRow { kSideways, kSidewaysFlag, kUpright };
constexpr int kCodeToIndex[3][4] = {
    {0, 1, 3, 2},  // 'L', or 'H' on a 480-high screen, rotation flag 0
    {1, 0, 2, 3},  // the same with the flag set
    {2, 3, 0, 1},  // any other display
};

DisplayRow RowFor(char mode, uint32_t screenHeight, bool rotated) {
  const bool sideways = mode == 'L' || (mode == 'H' && screenHeight == 480);
  if (!sideways) return kUpright;
  return rotated ? kSidewaysFlag : kSideways;
}

struct KeyName {
  const char* name;
  Direction direction;  // kNone for the keys with a fixed code
  uint32_t code;
};

constexpr KeyName kKeyNames[] = {
    {"up", Direction::kUp, 0},
    {"down", Direction::kDown, 0},
    {"left", Direction::kLeft, 0},
    {"right", Direction::kRight, 0},
    {"select", Direction::kNone, kKeyCodeSelect},
    {"action", Direction::kNone, kKeyCodeAction},
    {"inventory", Direction::kNone, kKeyCodeInventory},
    {"map", Direction::kNone, kKeyCodeMap},
    {"menu", Direction::kNone, kKeyCodeMenu},
};

uint32_t CodeOf(const KeyName& key, const KeyLayout& layout) {
  if (key.direction == Direction::kNone) return key.code;
  return DirectionCode(key.direction, layout.mode, layout.screenHeight, layout.rotated);
}

}  // namespace

uint32_t DirectionCode(Direction d, char mode, uint32_t screenHeight, bool rotated) {
  const int* row = kCodeToIndex[RowFor(mode, screenHeight, rotated)];
  for (uint32_t code = 1; code <= 4; ++code) {
    if (row[code - 1] == int(d)) return code;
  }
  return 0;
}

uint32_t KeyCodeForName(const std::string& name, const KeyLayout& layout) {
  for (const KeyName& key : kKeyNames) {
    if (name == key.name) return CodeOf(key, layout);
  }
  return 0;
}

const char* KeyNameForCode(uint32_t code, const KeyLayout& layout) {
  for (const KeyName& key : kKeyNames) {
    if (code != 0 && CodeOf(key, layout) == code) return key.name;
  }
  return nullptr;
}

}  // namespace host
