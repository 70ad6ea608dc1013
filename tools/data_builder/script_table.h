// The words of the story's script lines: one mnemonic per action code and
// one name per condition kind, with what each operand the author writes
// stands for. Which operands an action record carries is not here: that is
// game/action_shape.h, the table the game reads with. A row only says what
// the slots the shape carries mean; a slot whose role is kNone is written 0
// and left out of the source line, and the static_assert below keeps every
// row within its code's shape.
//
//   do give_item item:"Short sword"        257: a
//   do story "Once upon a time"            513: a, b unused, then the text
//   do switch level:Village, @door, "note" 1282: a, b, note; `when` lines
//   when not object_on @door                 give its expression
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/action_shape.h"

namespace databuild {

enum class Role : uint8_t {
  kNone,        // not written: 0
  kNumber,      // a number or a pair x:y
  kAny,         // a number, a pair, a reference (its UID) or a mark (its cell)
  kItem,
  kNpc,
  kNpcOrZero,   // a person, or 0 for none
  kMonster,
  kLevel,
  kFlag,
  kQuest,
  kCell,        // a mark (or a pair x:y)
  kSwitchCell,  // a mark holding an object (bit 15 set) or a plain wall
};

// The text slot of a text or expression shape.
enum class TextRole : uint8_t { kNone, kStory, kSound, kMusic, kNote };

struct Mnemonic {
  const char* name;
  uint16_t code;
  Role a, b, c;
  TextRole text;
};

// A slot the author does not write.
constexpr Role kNo = Role::kNone;

constexpr Mnemonic kMnemonics[] = {
    {"give_item", 257, Role::kItem, kNo, kNo, TextRole::kNone},
    {"take_item", 258, Role::kItem, kNo, kNo, TextRole::kNone},
    {"give_money", 259, Role::kNumber, kNo, kNo, TextRole::kNone},
    {"take_money", 260, Role::kNumber, kNo, kNo, TextRole::kNone},
    {"give_experience", 261, Role::kNumber, kNo, kNo, TextRole::kNone},
    {"story", 513, kNo, kNo, kNo, TextRole::kStory},
    {"shop", 514, Role::kNpc, Role::kNumber, Role::kNumber, TextRole::kNone},
    {"talk", 515, Role::kNpc, kNo, kNo, TextRole::kNone},
    {"portrait", 516, Role::kNumber, Role::kNumber, kNo, TextRole::kNone},
    {"hero_walk", 517, kNo, Role::kCell, kNo, TextRole::kNone},
    {"heal", 518, Role::kNumber, kNo, kNo, TextRole::kNone},
    {"wait", 519, Role::kNumber, kNo, kNo, TextRole::kNone},
    {"sleep", 520, kNo, kNo, kNo, TextRole::kNone},
    {"quest", 521, Role::kQuest, Role::kNumber, kNo, TextRole::kNone},
    {"restore", 522, kNo, kNo, kNo, TextRole::kNone},
    {"end_game_0", 523, kNo, kNo, kNo, TextRole::kNone},
    {"end_game_1", 524, kNo, kNo, kNo, TextRole::kNone},
    {"end_game_2", 525, kNo, kNo, kNo, TextRole::kNone},
    {"hero_look", 526, Role::kNpcOrZero, kNo, kNo, TextRole::kNone},
    {"cutscene", 527, Role::kNumber, kNo, kNo, TextRole::kNone},
    {"nothing", 528, kNo, kNo, kNo, TextRole::kNone},
    {"reward", 529, kNo, kNo, kNo, TextRole::kNone},
    {"stats", 530, kNo, kNo, kNo, TextRole::kNone},
    {"autosave", 531, kNo, kNo, kNo, TextRole::kNone},
    {"flag_test", 769, Role::kFlag, kNo, kNo, TextRole::kNote},
    {"set_flag", 770, Role::kFlag, Role::kAny, Role::kAny, TextRole::kNone},
    {"stairs", 1025, Role::kNumber, kNo, kNo, TextRole::kNone},
    {"travel", 1026, Role::kLevel, Role::kCell, kNo, TextRole::kNone},
    {"portal", 1027, Role::kFlag, kNo, kNo, TextRole::kNone},
    {"npc_walk", 1028, Role::kNpc, Role::kCell, kNo, TextRole::kNone},
    {"camera_to", 1029, kNo, Role::kCell, kNo, TextRole::kNone},
    {"camera_back", 1030, kNo, kNo, kNo, TextRole::kNone},
    {"set_cell", 1281, Role::kLevel, Role::kCell, Role::kNumber, TextRole::kNone},
    {"switch", 1282, Role::kLevel, Role::kSwitchCell, kNo, TextRole::kNote},
    {"spawn_npc", 1283, Role::kNpc, Role::kLevel, Role::kCell, TextRole::kNone},
    {"level_note", 1284, Role::kLevel, kNo, kNo, TextRole::kNone},
    {"spawn_monster", 1285, Role::kMonster, Role::kLevel, Role::kCell, TextRole::kNone},
    {"remove_npc", 1286, Role::kNpc, kNo, kNo, TextRole::kNone},
    {"sound", 1537, kNo, kNo, kNo, TextRole::kSound},
    {"music", 1538, kNo, Role::kNumber, kNo, TextRole::kMusic},
    {"stop_music", 1539, kNo, kNo, kNo, TextRole::kNone},
    {"lock_music", 1540, kNo, Role::kNumber, kNo, TextRole::kMusic},
    {"unlock_music", 1541, kNo, kNo, kNo, TextRole::kNone},
};

// A row may give meaning only to the slots its code's shape carries, and a
// text role exactly to the shapes with a text or an expression's note.
constexpr bool FitsShape(const Mnemonic& m) {
  const ActionShape s = ActionShapeOf(m.code);
  if (m.a != Role::kNone && !ActionHasA(s)) return false;
  if (m.b != Role::kNone && !ActionHasB(s)) return false;
  if (m.c != Role::kNone && !ActionHasC(s)) return false;
  const bool hasText = ActionHasText(s) || ActionHasExpression(s);
  return hasText == (m.text != TextRole::kNone) && (m.text == TextRole::kNote) == ActionHasExpression(s);
}
constexpr bool AllFitShapes() {
  for (const Mnemonic& m : kMnemonics)
    if (!FitsShape(m)) return false;
  return true;
}
static_assert(AllFitShapes(), "every mnemonic stays within its code's operand shape");

// The row of a mnemonic (lower case), or null.
const Mnemonic* FindMnemonic(const std::string& name);

// How a condition's operands are written.
enum class CondForm : uint8_t {
  kItemA,     // has_item item:X        -> a
  kFlagA,     // flag flag:X            -> a
  kNumberB,   // money 50               -> b
  kMark,      // object_on @m           -> a the mark's level, b its cell
  kNone,      // money_for_level
};

struct ConditionName {
  const char* name;
  uint8_t kind;   // 1..10
  uint8_t flags;  // bit 0: the cell event kind (6: 0 entered, 1 acted)
  CondForm form;
};

constexpr ConditionName kConditions[] = {
    {"has_item", 1, 0, CondForm::kItemA},    {"money", 2, 0, CondForm::kNumberB},
    {"flag", 3, 0, CondForm::kFlagA},        {"object_on", 4, 0, CondForm::kMark},
    {"wall_on", 5, 0, CondForm::kMark},      {"entered", 6, 0, CondForm::kMark},
    {"acted", 6, 1, CondForm::kMark},        {"value", 7, 0, CondForm::kNumberB},
    {"hero_level", 8, 0, CondForm::kNumberB}, {"chance", 9, 0, CondForm::kNumberB},
    {"money_for_level", 10, 0, CondForm::kNone},
};

// Kinds the game defines a value for; `if N a, b` writes kind N raw.
constexpr int kFirstConditionKind = 1;
constexpr int kLastConditionKind = 10;
constexpr uint8_t kConditionNot = 0x80;

const ConditionName* FindCondition(const std::string& name);

}  // namespace databuild
