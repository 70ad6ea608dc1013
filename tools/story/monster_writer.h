// Host-side writer of monsters: M_MONSTER. Every value is written as given,
// out-of-range ones too (and item texts that do not match the items), so
// tests can check what the module's MonsterRecord::Validate makes of them;
// whatever this writes, MonsterRecord::Read reads back. The defaults are a
// monster the validation keeps as it is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/story/script_writer.h"

namespace story {

struct Monster {
  static constexpr size_t kWalkValues = 9;
  // The walking values written as one byte (the others as i32).
  static constexpr bool ByteWalkValue(size_t i) { return i == 1 || i == 4; }

  uint32_t uid = 0;
  std::optional<std::string> name;
  std::string description;  // the text the reader drops
  uint8_t moveKind = 0;     // walk mode on the map
  uint8_t walkPremade = 0, walkBody = 0, walkHead = 0, walkHair = 0;
  std::array<int32_t, kWalkValues> walkValues = {};  // kept by the game, read by nothing
  std::vector<KeyedAction> actions;                  // drops, run after a victory
  int32_t dex = 0, str = 1, knw = 0, def = 0, res = 0;
  int32_t health = 10;
  int32_t level = 1;
  int32_t attackKind = 0;  // 0, 1 or 2
  int32_t stat216 = 0;     // the further value, 0..100000
  std::optional<std::string> sprite;  // "combat/monsters/NAME.spr"
  std::vector<uint32_t> items;        // carried item UIDs
  std::optional<std::string> combatAction = "<UNDEFINED>";
  std::optional<std::string> combatMusic = "";  // empty: none
  int32_t musicOrder = 0;
  int32_t distance = 0;                                // 0..200
  std::vector<std::optional<std::string>> itemTexts;   // one per item
  uint32_t rewardFlag = 0;
};

// Why the writer refuses the record ("" when it does not): a count or text
// too large, a byte walking value outside 0..255, or an action's problem.
std::string CheckMonster(const Monster& monster);
// False, writing nothing, when the check refuses the record.
bool WriteMonster(Writer& w, const Monster& monster);

}  // namespace story
