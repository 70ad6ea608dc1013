#include "tools/story/item_writer.h"

#include <initializer_list>

namespace story {

namespace {
void Text(Writer& w, const std::optional<std::string>& text) { w.Text(text ? text->c_str() : nullptr); }
}  // namespace

void WriteItem(Writer& w, const Item& item) {
  w.Header(RecordKind::kItem);
  w.U32(item.uid);
  w.I32(item.icon);
  w.I32(item.price);
  Text(w, item.name);
  Text(w, item.description);
  w.I32(item.tier);
  w.I32(item.value7);
  w.I32(item.value8);
  Text(w, item.text9);
  for (uint16_t v : {item.power, item.subtype, item.uses, item.value13, item.value14, item.knowledge,
                     item.flag16, item.keep}) {
    w.U16(v);
  }
  w.I32(item.kind);
  Text(w, item.verb);
  w.U16(item.noPrice);
}

bool WriteItemGroup(Writer& w, const ItemGroup& group) {
  if (group.items.size() > kMaxCount) return false;
  w.Header(RecordKind::kItemGroup);
  w.I32(group.category);
  w.U32(group.uid);
  Text(w, group.name);
  w.U16(uint16_t(group.items.size()));
  for (const Item& item : group.items) WriteItem(w, item);
  w.U16(group.noPrice);
  return true;
}

}  // namespace story
