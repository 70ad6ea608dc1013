// Items are validated field by field in a fixed order before anything reads
// them. Texts are read as heap blocks and pooled only once the whole item
// has been read, so an item cut short pools nothing; the defaults of absent
// texts are literals and go in with Add, never Intern.
#include "game/item.h"

#include <cstdio>
#include <initializer_list>

#include "engine/heap.h"
#include "game/price.h"
#include "game/record_file.h"
#include "game/string_pool.h"
#include "game/world.h"

namespace {

constexpr const char* kNoText9 = "<";
constexpr const char* kNoDescription = " ";

constexpr uint16_t kSubtypeMaxMagic = 5;
constexpr uint16_t kSubtypeMax = 2;
constexpr uint16_t kKnowledgeMax = 50;
constexpr uint16_t kValueMax = 100;

// Pools the validated text: the one read when it was kept, else the
// default Validate put in its place (or null). Without a pool (no story is
// read then) the text read is dropped.
const char* Pool(const char* validated, char* read) {
  const bool kept = validated == read;
  if (gStringPool == nullptr) {
    MemFree(read);
    return kept ? nullptr : validated;
  }
  if (kept) return gStringPool->Intern(read);
  return gStringPool->Add(validated);  // read was null: Validate fills only absent texts
}

void Unregister(RecordFile* file, Record* record) {
  if (World* world = file->Owner()) world->UnregisterRecord(record);
}

template <class T>
T Below(T value, T max) {
  return value > max ? 0 : value;
}

int32_t MagicItemPrice(int32_t base, uint16_t subtype, uint16_t uses) {
  if (subtype != 0) return base * 3;
  return uses < 7 ? base * 14 / 10 : base;
}

// The names of a subtype by the category that shows it.
constexpr const char* kWeaponKinds[] = {"Slsh", "Prcg", "Blnt"};
constexpr const char* kElements[] = {"Earth", "Fire", "Water"};

const char* SubtypeName(const char* const (&names)[3], uint16_t subtype) {
  return subtype < 3 ? names[subtype] : "?";
}

}  // namespace

// The texts of an item as read: heap blocks, owned until pooled.
struct ItemTexts {
  char* name = nullptr;
  char* description = nullptr;
  char* text9 = nullptr;
  char* verb = nullptr;

  void Free() {
    for (char* text : {name, description, text9, verb}) MemFree(text);
    *this = ItemTexts();
  }
};

// ---- Item -----------------------------------------------------------------

int Item::Read(RecordFile* file) {
  ItemTexts texts;
  file->ReadHeader(RecordKind::kItem);
  RegisterIn(file->Owner(), this, ReadFirstFields(file, &texts));
  ReadLastFields(file, &texts);
  if (file->Failed()) {
    texts.Free();
    Unregister(file, this);
    return 0;
  }
  name = texts.name;
  description = texts.description;
  text9 = texts.text9;
  verb = texts.verb;
  Validate();
  name = Pool(name, texts.name);
  description = Pool(description, texts.description);
  text9 = Pool(text9, texts.text9);
  verb = Pool(verb, texts.verb);
  return 1;
}

uint32_t Item::ReadFirstFields(RecordFile* file, ItemTexts* texts) {
  uint32_t uid = 0;
  file->ReadU32("UID", &uid);
  file->ReadInt("Icon", &icon);
  file->ReadInt("Price", &price);
  file->ReadString("Name", &texts->name);
  file->ReadString("Desc", &texts->description);
  file->ReadInt("Tier", &tier);
  file->ReadInt("Value7", &value7);
  file->ReadInt("Value8", &value8);
  return uid;
}

void Item::ReadLastFields(RecordFile* file, ItemTexts* texts) {
  file->ReadString("Text9", &texts->text9);
  file->ReadU16("Power", &power);
  file->ReadU16("Subtype", &subtype);
  file->ReadU16("Uses", &uses);
  file->ReadU16("Value13", &value13);
  file->ReadU16("Value14", &value14);
  file->ReadU16("Knowledge", &knowledge);
  file->ReadU16("Flag16", &flag16);
  file->ReadU16("Keep", &keep);
  file->ReadInt("Kind", &kind);
  file->ReadString("Verb", &texts->verb);
  file->ReadU16("NoPrice", &noPrice);
}

void Item::Validate() {
  if (tier < kPriceTierFirst || tier > kPriceTierLast) tier = kPriceTierFirst;
  if (kind < kItemWeapon) kind = kItemWeapon;
  if (kind > kItemQuest) kind = kItemQuest;
  ValidateSubtype();
  knowledge = Below(knowledge, kKnowledgeMax);
  ValidateUses();
  ComputePrice();
  if (price < 0) price = 0;
  if (price > kItemPriceMax) price = kItemPriceMax;
  value13 = Below(value13, kValueMax);
  value14 = Below(value14, kValueMax);
  flag16 = Below<uint16_t>(flag16, 1);
  keep = Below<uint16_t>(keep, 1);
  noPrice = Below<uint16_t>(noPrice, 1);
  if (text9 == nullptr) text9 = kNoText9;
  if (description == nullptr) description = kNoDescription;
}

void Item::ValidateSubtype() {
  if (kind == kItemArmour) subtype = 1;
  if (kind == kItemShield || kind == kItemQuest) subtype = 0;
  subtype = Below(subtype, kind == kItemMagic ? kSubtypeMaxMagic : kSubtypeMax);
}

void Item::ValidateUses() {
  if (uses == 0) uses = 1;
  if (uses > kItemUsesUnlimited) uses = kItemUsesUnlimited;
  if (uses == 99) uses = 60;
  if (uses == 3 && subtype == 0) uses = 5;
  if (kind == kItemQuest) uses = kItemUsesUnlimited;
}

// A wand costs base x 6 / 5: what the 16.16 form (base x 256 x 24576 / 80)
// >> 16 means, without its 32-bit overflow from tier 8 on.
void Item::ComputePrice() {
  const int32_t base = TierBasePrice(tier);
  switch (kind) {
    case kItemWand: price = base * 6 / 5; break;
    case kItemMagic: price = MagicItemPrice(base, subtype, uses); break;
    case kItemQuest: power = 0; break;
    default: price = base; break;
  }
  price = RoundPrice(price);
  if (noPrice != 0) price = 0;
}

// ---- ItemGroup ------------------------------------------------------------

int ItemGroup::Read(RecordFile* file) {
  char* readName = nullptr;
  uint32_t uid = 0;
  uint16_t count = 0;
  file->ReadHeader(RecordKind::kItemGroup);
  file->ReadInt("Category", &category);
  file->ReadU32("UID", &uid);
  file->ReadString("Name", &readName);
  file->ReadCount("ItemCnt", &count);
  for (uint16_t i = 0; i < count && !file->Failed(); ++i) {
    Item* item = new Item;
    if (item->Read(file)) items.Add(item);
    else delete item;
  }
  file->ReadU16("NoPrice", &noPrice);
  if (file->Failed()) {
    MemFree(readName);
    ForgetItems(file->Owner());
    return 0;
  }
  name = Pool(readName, readName);
  RegisterIn(file->Owner(), this, uid);
  ApplyFlag();
  return 1;
}

void ItemGroup::ForgetItems(World* world) {
  for (int i = 0; world != nullptr && i < items.Count(); ++i) world->UnregisterRecord(items.At(i));
  items.Clear();
}

void ItemGroup::ApplyFlag() {
  noPrice = Below<uint16_t>(noPrice, 1);
  SetFlag(noPrice);
}

void ItemGroup::SetFlag(uint16_t flag) {
  noPrice = flag;
  for (int i = 0; i < items.Count(); ++i) {
    items.At(i)->noPrice = flag;
    if (flag != 0) items.At(i)->price = 0;
  }
}

// ---- the description line -------------------------------------------------

size_t FormatItemLine(const Item& item, int32_t category, int32_t uses, char* buffer, size_t size) {
  if (size == 0) return 0;
  int n = 0;
  switch (category) {
    case kItemWeapon:
      n = snprintf(buffer, size, "Att: %d   Type: %s   Usg: %d", item.power,
                   SubtypeName(kWeaponKinds, item.subtype), uses);
      break;
    case kItemWand:
      n = snprintf(buffer, size, "Eff: %d   Type: %s   Knw: %d   Usg: %d", item.power,
                   SubtypeName(kElements, item.subtype), item.knowledge, uses);
      break;
    case kItemMagic:
      n = snprintf(buffer, size, "Eff: +%d   Knw: %d   Usg: %d", item.power, item.knowledge, uses);
      break;
    case kItemArmour:
    case kItemShield: n = snprintf(buffer, size, "Def: +%d   Usg: %d", item.power, uses); break;
    case kItemQuest: n = snprintf(buffer, size, " "); break;
    default: buffer[0] = '\0'; break;
  }
  if (n < 0) n = 0;
  return size_t(n) < size ? size_t(n) : size - 1;
}
