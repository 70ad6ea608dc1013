/*
 * Pairs a check with a writer for each plain record. A writer returns false before its header when
 * the check finds a problem, and otherwise emits header and fields in a fixed order. Absent
 * optional texts pass through TextOf and reach the Writer as null, not as an empty text.
 */
#include "tools/story/plain_records.h"

#include "tools/story/record_check.h"

namespace story {

std::string CheckQuest(const Quest& quest) {
  Check check;
  check.Text("name", quest.name);
  check.Text("text 1", quest.text1);
  check.Text("text 2", quest.text2);
  return check.Problem();
}

std::string CheckFlag(const Flag& flag) {
  Check check;
  check.Text("name", flag.name);
  return check.Problem();
}

std::string CheckRecipeItem(const RecipeItem& item) {
  Check check;
  check.Text("text 1", item.text1);
  check.Text("text 2", item.text2);
  return check.Problem();
}

std::string CheckRecipeCategory(const RecipeCategory& category) {
  Check check;
  check.Text("name", category.name);
  check.Count("items", category.items.size());
  // Counts items from 1, so an overlong second text in items[2] reads "item 3: text 2: ...".
  for (size_t i = 0; i < category.items.size() && check.Ok(); ++i) {
    check.Part("item " + std::to_string(i + 1), CheckRecipeItem(category.items[i]));
  }
  return check.Problem();
}

bool WriteQuest(Writer& w, const Quest& quest) {
  if (!CheckQuest(quest).empty()) return false;
  w.Header(RecordKind::kQuest);
  w.U32(quest.uid);
  w.Text(TextOf(quest.name));
  w.Text(TextOf(quest.text1));
  w.Text(TextOf(quest.text2));
  return true;
}

bool WriteFlag(Writer& w, const Flag& flag) {
  if (!CheckFlag(flag).empty()) return false;
  w.Header(RecordKind::kFlag);
  // Name before UID, the reverse of WriteQuest; swapping them changes the layout.
  w.Text(flag.name.c_str());
  w.U32(flag.uid);
  w.U32(flag.nValue);
  w.U32(flag.nHiValue);
  return true;
}

bool WriteRecipeItem(Writer& w, const RecipeItem& item) {
  if (!CheckRecipeItem(item).empty()) return false;
  w.Header(RecordKind::kRecipeItem);
  w.Text(TextOf(item.text1));
  w.Text(TextOf(item.text2));
  // Eleven values with no count in front, so the array's size is itself part of the layout.
  for (int32_t v : item.values) w.I32(v);
  return true;
}

bool WriteRecipeCategory(Writer& w, const RecipeCategory& category) {
  if (!CheckRecipeCategory(category).empty()) return false;
  w.Header(RecordKind::kRecipeCategory);
  w.Text(TextOf(category.name));
  w.U32(category.id);
  w.U16(uint16_t(category.items.size()));
  // Checks each item again, which cannot fail after CheckRecipeCategory, so the count above
  // matches the records that follow.
  for (const RecipeItem& item : category.items) WriteRecipeItem(w, item);
  return true;
}

}  // namespace story
