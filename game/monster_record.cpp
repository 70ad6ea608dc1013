// A monster is read as the file holds it and validated in one pass before
// any other code sees it. Texts stay heap blocks until that pass pools
// them, so a record read and dropped (an on-demand load passing over it)
// leaves the pool as it was.
#include "game/monster_record.h"

#include <cstring>
#include <initializer_list>

#include "engine/heap.h"
#include "engine/string_util.h"
#include "game/record_file.h"
#include "game/string_pool.h"

namespace {

constexpr const char* kDefaultSprite = "combat\\monsters\\barbar.spr";
constexpr const char* kSpriteFolder = "combat/monsters/";

// A value's range and what replaces a value below or above it.
struct Range {
  int32_t MonsterRecord::*field;
  int32_t min, max;
  int32_t below, above;
};

constexpr Range kRanges[] = {
    {&MonsterRecord::dex, 0, 10000, 0, 10000},      {&MonsterRecord::str, 1, 10000, 1, 10000},
    {&MonsterRecord::def, 0, 10000, 0, 10000},      {&MonsterRecord::knw, 0, 10000, 0, 0},
    {&MonsterRecord::res, 0, 10000, 0, 0},          {&MonsterRecord::health, 10, 10000, 10, 100},
    {&MonsterRecord::level, 1, 1000, 1, 1},         {&MonsterRecord::attackKind, 0, 2, 0, 0},
    {&MonsterRecord::stat216, 0, 100000, 0, 1000},  {&MonsterRecord::distance, 0, 200, 0, 200},
};

int32_t Fit(int32_t value, const Range& r) {
  if (value < r.min) return r.below;
  if (value > r.max) return r.above;
  return value;
}

// Bytes of the nine walking values, in file order (the u8s widen to i32).
constexpr uint8_t kWalkValueBytes[MonsterRecord::kWalkValueCount] = {4, 1, 4, 4, 1, 4, 4, 4, 4};

bool HasFolder(const char* text) { return strchr(text, '/') != nullptr || strchr(text, '\\') != nullptr; }

char* Concat(const char* a, const char* b) {
  const size_t na = strlen(a), nb = strlen(b);
  char* out = static_cast<char*>(MemAlloc(uint32_t(na + nb + 1)));
  memcpy(out, a, na);
  memcpy(out + na, b, nb + 1);
  return out;
}

char* ReadText(RecordFile* file, const char* key) {
  char* text = nullptr;
  file->ReadString(key, &text);
  return text;
}

const char* PoolText(const char* heapText) { return gStringPool->Intern(const_cast<char*>(heapText)); }

}  // namespace

// The default itself holds '\' and so takes no prefix: prefixing it would
// name a file that cannot exist and break every fight with that monster.
char* ValidMonsterSprite(const char* text) {
  if (text == nullptr || text[0] != 'c') text = kDefaultSprite;
  return HasFolder(text) ? DupString(text) : Concat(kSpriteFolder, text);
}

MonsterRecord::~MonsterRecord() { FreeTexts(); }

void MonsterRecord::FreeTexts() {
  if (!ownsTexts_) return;
  for (const char* text : {name, sprite, combatAction, combatMusic}) MemFree(const_cast<char*>(text));
  name = sprite = combatAction = combatMusic = nullptr;
}

// ---- reading --------------------------------------------------------------

int MonsterRecord::Read(RecordFile* file, uint32_t textPayload) {
  uint32_t uid = 0;
  file->ReadHeader(RecordKind::kMonster);
  file->ReadU32("UID", &uid);
  SetUid(uid);
  FreeTexts();
  ownsTexts_ = true;
  name = ReadText(file, "Name");
  file->DropString("Desc");
  ReadLook(file);
  ReadActionList(file, &actions, textPayload);
  ReadCombat(file);
  ReadItems(file);
  file->ReadU32("Reward", &rewardFlag);
  return file->Failed() ? 0 : 1;
}

void MonsterRecord::ReadLook(RecordFile* file) {
  for (uint8_t* look : {&moveKind, &walkPremade, &walkBody, &walkHead, &walkHair}) file->ReadByte("Look", look);
  for (int i = 0; i < kWalkValueCount; ++i) {
    if (kWalkValueBytes[i] == 4) {
      file->ReadInt("Walk", &walkValues[i]);
      continue;
    }
    uint8_t small = 0;
    file->ReadByte("Walk", &small);
    walkValues[i] = small;
  }
}

void MonsterRecord::ReadCombat(RecordFile* file) {
  for (int32_t* v : {&dex, &str, &knw, &def, &res, &health, &level, &attackKind, &stat216}) file->ReadInt("Stat", v);
  sprite = ReadText(file, "Sprite");
}

// The item UIDs, then the combat action, music, order and distance, then the texts.
void MonsterRecord::ReadItems(RecordFile* file) {
  uint16_t count = 0;
  file->ReadCount("ItemCnt", &count);
  for (uint16_t i = 0; i < count && !file->Failed(); ++i) {
    uint32_t uid = 0;
    file->ReadU32("Item", &uid);
    if (!file->Failed()) itemUids.Add(uid);
  }
  combatAction = ReadText(file, "Action");
  combatMusic = ReadText(file, "Music");
  file->ReadInt("MusicOrder", &musicOrder);
  file->ReadInt("Distance", &distance);
  file->ReadCount("TextCnt", &count);
  for (uint16_t i = 0; i < count && !file->Failed(); ++i) {
    char* text = ReadText(file, "Text");
    if (!file->Failed()) itemTexts.Add(text);
  }
}

// ---- validation -----------------------------------------------------------

void MonsterRecord::Validate() {
  if (validated_) return;
  validated_ = true;
  ValidateValues();
  if (ownsTexts_) {
    char* valid = ValidMonsterSprite(sprite);
    MemFree(const_cast<char*>(sprite));
    sprite = valid;
  }
  FitItemTexts();
  PoolTexts();
}

void MonsterRecord::ValidateValues() {
  for (const Range& r : kRanges) this->*r.field = Fit(this->*r.field, r);
}

void MonsterRecord::FitItemTexts() {
  const int items = itemUids.Count();
  if (itemTexts.Count() < items) {
    itemTexts.Clear();
    for (int i = 0; i < items; ++i) itemTexts.Add(DupString(""));
  }
  while (itemTexts.Count() > items) itemTexts.RemoveAt(itemTexts.Count() - 1);
  for (int i = 0; i < items; ++i) {
    if (itemTexts.At(i) == nullptr) itemTexts.Set(i, DupString(""));
  }
}

void MonsterRecord::PoolTexts() {
  if (gStringPool == nullptr || !ownsTexts_) return;
  name = PoolText(name);
  sprite = PoolText(sprite);
  combatAction = PoolText(combatAction);
  combatMusic = PoolText(combatMusic);
  ownsTexts_ = false;
}
