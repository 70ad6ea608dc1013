/*
 * Serialises items and item groups field by field in file order, after checking the whole record.
 * The group check runs the item check on every member, so one bad item stops the group before its
 * header is written and no partial group is left in the output.
 */
#include "tools/story/item_writer.h"

#include <initializer_list>

#include "tools/story/record_check.h"

namespace story {

std::string CheckItem(const Item& item) {
  Check check;
  check.Text("name", item.name);
  check.Text("description", item.description);
  check.Text("text 9", item.text9);
  check.Text("verb", item.verb);
  return check.Problem();
}

std::string CheckItemGroup(const ItemGroup& group) {
  Check check;
  check.Text("name", group.name);
  check.Count("items", group.items.size());
  for (const Item& item : group.items) check.Part("item " + Hex(item.uid), CheckItem(item));
  return check.Problem();
}

bool WriteItem(Writer& w, const Item& item) {
  if (!CheckItem(item).empty()) return false;
  w.Header(RecordKind::kItem);
  w.U32(item.uid);
  w.I32(item.icon);
  w.I32(item.price);
  w.Text(TextOf(item.name));
  w.Text(TextOf(item.description));
  w.I32(item.tier);
  w.I32(item.value7);
  w.I32(item.value8);
  w.Text(TextOf(item.text9));
  for (uint16_t v : {item.power, item.subtype, item.uses, item.value13, item.value14, item.knowledge,
                     item.flag16, item.keep}) {
    w.U16(v);
  }
  w.I32(item.kind);
  w.Text(TextOf(item.verb));
  w.U16(item.noPrice);
  return true;
}

bool WriteItemGroup(Writer& w, const ItemGroup& group) {
  if (!CheckItemGroup(group).empty()) return false;
  w.Header(RecordKind::kItemGroup);
  w.I32(group.category);
  w.U32(group.uid);
  w.Text(TextOf(group.name));
  w.U16(uint16_t(group.items.size()));
  // The results can be ignored because CheckItemGroup has already passed each item; a refusal here
  // would leave fewer items than the count promises.
  for (const Item& item : group.items) WriteItem(w, item);
  w.U16(group.noPrice);
  return true;
}

}  // namespace story
