/*
 * Checks a monster, then writes it as one record with its action list embedded partway through.
 * The check covers what the format cannot hold, such as oversized counts and texts, so values
 * outside the game's own ranges still get written.
 */
#include "tools/story/monster_writer.h"

#include "tools/story/record_check.h"

namespace story {

std::string CheckMonster(const Monster& monster) {
  Check check;
  check.Text("name", monster.name);
  check.Text("description", monster.description);
  for (size_t i = 0; i < Monster::kWalkValues; ++i) {
    // These values are held as int32 but written in one byte, so without the range check 300 would
    // come out as 44. The label counts from 1: index 4 is walking value 5.
    if (Monster::ByteWalkValue(i)) check.Byte(("walking value " + std::to_string(i + 1)).c_str(), monster.walkValues[i]);
  }
  check.Part("drops", CheckActionList(monster.actions));
  check.Text("sprite", monster.sprite);
  check.Count("items", monster.items.size());
  check.Text("combat action", monster.combatAction);
  check.Text("combat music", monster.combatMusic);
  check.Count("item texts", monster.itemTexts.size());
  for (const std::optional<std::string>& text : monster.itemTexts) check.Text("item text", text);
  return check.Problem();
}

bool WriteMonster(Writer& w, const Monster& m) {
  if (!CheckMonster(m).empty()) return false;
  w.Header(RecordKind::kMonster);
  w.U32(m.uid);
  w.Text(TextOf(m.name));
  w.Text(m.description.c_str());
  for (uint8_t v : {m.moveKind, m.walkPremade, m.walkBody, m.walkHead, m.walkHair}) w.U8(v);
  for (size_t i = 0; i < Monster::kWalkValues; ++i) {
    if (Monster::ByteWalkValue(i)) w.U8(uint8_t(m.walkValues[i]));
    else w.I32(m.walkValues[i]);
  }
  WriteActionList(w, m.actions);
  for (int32_t v : {m.dex, m.str, m.knw, m.def, m.res, m.health, m.level, m.attackKind, m.stat216}) w.I32(v);
  w.Text(TextOf(m.sprite));
  w.U16(uint16_t(m.items.size()));
  for (uint32_t uid : m.items) w.U32(uid);
  w.Text(TextOf(m.combatAction));
  w.Text(TextOf(m.combatMusic));
  w.I32(m.musicOrder);
  w.I32(m.distance);
  // The texts have a count of their own, so a list longer or shorter than the items is still
  // written whole.
  w.U16(uint16_t(m.itemTexts.size()));
  for (const std::optional<std::string>& text : m.itemTexts) w.Text(TextOf(text));
  w.U32(m.rewardFlag);
  return true;
}

}  // namespace story
