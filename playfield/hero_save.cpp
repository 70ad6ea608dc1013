// Hero::WriteSave, ReadHeroSave and Hero::ApplySave: the hero's piece of a
// save game, one field table for the statistics so that the writer, the
// reader and the applier cannot disagree on their order.
#include "playfield/hero_save.h"

#include "game/item.h"
#include "game/quest.h"
#include "game/record_file.h"
#include "game/world.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"

namespace {

constexpr uint8_t kBodyVersion = 1;
constexpr int32_t kNone = -1;
constexpr uint32_t kEntryBytes = 8;  // an item or quest entry: two u32
// The counts are stored in 16 bits, so a longer list is cut to this many entries when written.
constexpr uint32_t kMostEntries = 0xFFFF;

// Ties one stored number to its place in the record and in the live hero.
struct StatField {
  const char* key;
  int32_t HeroSave::*saved;
  int32_t Hero::*live;
};

// Row order is file order, so moving, adding or removing a row changes the layout of the save. nXp
// and nExp share one live field, as do nLevel and nLev: both rows write the same value, and on
// applying the later row overwrites the earlier.
constexpr StatField kHeroSaveStats[] = {
    {"nXp", &HeroSave::nXp, &Hero::nExp},
    {"nLevel", &HeroSave::nLevel, &Hero::nLev},
    {"nMoney", &HeroSave::nMoney, &Hero::nMoney},
    {"nDex", &HeroSave::nDex, &Hero::nDex},
    {"nStr", &HeroSave::nStr, &Hero::nStr},
    {"nDef", &HeroSave::nDef, &Hero::nDef},
    {"nKnw", &HeroSave::nKnw, &Hero::nKnw},
    {"nRes", &HeroSave::nRes, &Hero::nRes},
    {"nHth", &HeroSave::nHth, &Hero::nHth},
    {"nHthMax", &HeroSave::nHthMax, &Hero::nHthMax},
    {"nLev", &HeroSave::nLev, &Hero::nLev},
    {"nExp", &HeroSave::nExp, &Hero::nExp},
    {"nLevExp", &HeroSave::nLevExp, &Hero::nLevExp},
    {"nLevDam", &HeroSave::nLevDam, &Hero::nLevDam},
    {"nLevDamPhy", &HeroSave::nLevDamPhy, &Hero::nLevDamPhy},
    {"nLevDamMag", &HeroSave::nLevDamMag, &Hero::nLevDamMag},
    {"nProfil", &HeroSave::nProfil, &Hero::nProfil},
    {"nProfilDex", &HeroSave::nProfilDex, &Hero::nProfilDex},
    {"nProfilDef", &HeroSave::nProfilDef, &Hero::nProfilDef},
    {"nProfilRes", &HeroSave::nProfilRes, &Hero::nProfilRes},
};

constexpr const char* kIdxKeys[3] = {"nIdx[0]", "nIdx[1]", "nIdx[2]"};

// Whether count entries of kEntryBytes can still be in the file.
bool EntriesFit(RecordFile* file, uint16_t count) {
  // A failed read of the count is refused here as well. The product is taken in 64 bits; a count
  // of 3 needs 24 bytes left.
  return !file->Failed() && uint64_t(count) * kEntryBytes <= file->BytesLeft();
}

// A counted list of two-word entries, refused when it claims more than
// the file still holds.
template <class Entry, class ReadOne>
bool ReadEntries(RecordFile* file, const char* countKey, ValueArray<Entry>* out, ReadOne readOne) {
  uint16_t count = 0;
  file->ReadCount(countKey, &count);
  // Checked before the loop, so a damaged count cannot make the list grow far beyond what the file
  // could fill. readOne must consume exactly kEntryBytes for this test to hold.
  if (!EntriesFit(file, count)) return false;
  for (uint16_t i = 0; i < count; ++i) out->Add(readOne(file));
  return true;
}

SavedCarriedItem ReadItem(RecordFile* file) {
  SavedCarriedItem item = {};
  file->ReadU32("ItemID", &item.uid);
  file->ReadU32("Usage", &item.usage);
  return item;
}

SavedQuestEntry ReadQuest(RecordFile* file) {
  SavedQuestEntry quest = {};
  file->ReadU32("QuestID", &quest.uid);
  file->ReadInt("Done", &quest.done);
  return quest;
}

// The fields are read at their stored width and then widened, which brings the sign back: a PosX
// of -5 is stored as 65531 and becomes -5 again through int16_t, and a step byte of 255 becomes
// -1.
void ReadPlace(RecordFile* file, HeroSave* out) {
  uint16_t x = 0, y = 0, facing = 0;
  uint8_t anim = 0, step = 0;
  file->ReadU16("PosX", &x);
  file->ReadU16("PosY", &y);
  file->ReadU16("DrawDir", &facing);
  file->ReadByte("AnimCnt", &anim);
  file->ReadByte("NextStep", &step);
  file->ReadU32("LevelUID", &out->levelUid);
  out->posX = int16_t(x);
  out->posY = int16_t(y);
  out->facing = facing;
  out->animCnt = anim;
  out->nextStep = int8_t(step);
}

void ReadLook(RecordFile* file, HeroSave* out) {
  file->ReadU16("nAction", &out->nAction);
  file->ReadInt("Premade", &out->premade);
  file->ReadInt("Head", &out->head);
  file->ReadInt("Hair", &out->hair);
  file->ReadInt("Body", &out->body);
}

// The index of entry among the first `written` carried items, else -1.
int32_t WrittenIndex(const Hero& hero, const CarriedItem* entry, int written) {
  // An entry beyond the written part is saved as -1, since its index would point past the list in
  // the file.
  const int i = entry != nullptr ? hero.FindItemIndex(entry) : -1;
  return i >= 0 && i < written ? i : kNone;
}

// The entry made from saved item i, when that item was kept and (unless
// kind is 0) is of that kind.
CarriedItem* SavedEntry(const ValueArray<CarriedItem*>& made, int32_t i, int32_t kind) {
  // The list has one place per saved item, null for a dropped one, so the saved index can be used
  // directly once its range is checked.
  if (i < 0 || i >= made.Count() || made.At(i) == nullptr) return nullptr;
  CarriedItem* entry = made.At(i);
  return kind == 0 || entry->item->kind == kind ? entry : nullptr;
}

}  // namespace

int ReadHeroSave(RecordFile* file, HeroSave* out) {
  file->ReadByte("BV", &out->version);
  if (file->Failed()) return kHeroSaveDamaged;
  // Nothing after the version byte is read in this case. Any other version is read with the layout
  // below.
  if (out->version == 0) return kHeroSaveNoBody;
  ReadPlace(file, out);
  // Single reads are not checked one by one; a failure is caught at the next counted list or by
  // the check after ReadLook.
  for (const StatField& field : kHeroSaveStats) file->ReadInt(field.key, &(out->*field.saved));
  if (!ReadEntries(file, "ItemCnt", &out->items, ReadItem)) return kHeroSaveDamaged;
  file->ReadInt("Armor", &out->armor);
  file->ReadInt("Shield", &out->shield);
  file->ReadInt("LastItem", &out->lastItem);
  for (int i = 0; i < 3; ++i) file->ReadInt(kIdxKeys[i], &out->nIdx[i]);
  if (!ReadEntries(file, "QuestCnt", &out->quests, ReadQuest)) return kHeroSaveDamaged;
  ReadLook(file, out);
  if (file->Failed()) return kHeroSaveDamaged;
  // Tested last, so this refusal comes only after the whole piece has been read.
  return out->nExp < 0 ? kHeroSaveNegativeExperience : kHeroSaveRead;
}

void Hero::WriteSave(RecordFile* file) const {
  file->WriteByte("BV", kBodyVersion);
  file->WriteU16("PosX", uint16_t(PosX));
  file->WriteU16("PosY", uint16_t(PosY));
  file->WriteU16("DrawDir", uint16_t(DrawDir));
  file->WriteByte("AnimCnt", uint8_t(AnimCnt));
  file->WriteByte("NextStep", uint8_t(NextStep));
  file->WriteU32("LevelUID", level != nullptr ? level->Uid() : 0);
  for (const StatField& field : kHeroSaveStats) file->WriteInt(field.key, this->*field.live);
  const int written = items.Count() < int(kMostEntries) ? items.Count() : int(kMostEntries);
  file->WriteCount("ItemCnt", uint16_t(written));
  for (int i = 0; i < written; ++i) {
    const CarriedItem* entry = items.At(i);
    // An entry without an item still takes a place, with id 0, so that the indexes written below
    // match the list in the file.
    file->WriteU32("ItemID", entry->item != nullptr ? entry->item->Uid() : 0);
    file->WriteInt("Usage", entry->uses);
  }
  file->WriteInt("Armor", WrittenIndex(*this, Armor, written));
  file->WriteInt("Shield", WrittenIndex(*this, Shield, written));
  file->WriteInt("LastItem", WrittenIndex(*this, LastItem, written));
  for (int i = 0; i < 3; ++i) file->WriteInt(kIdxKeys[i], nIdx[i]);
  const int questCount = quests.Count() < int(kMostEntries) ? quests.Count() : int(kMostEntries);
  file->WriteCount("QuestCnt", uint16_t(questCount));
  for (int i = 0; i < questCount; ++i) {
    file->WriteU32("QuestID", quests.At(i)->quest->Uid());
    file->WriteInt("Done", quests.At(i)->Done);
  }
  file->WriteU16("nAction", nAction);
  file->WriteInt("Premade", Premade);
  file->WriteInt("Head", Head);
  file->WriteInt("Hair", Hair);
  file->WriteInt("Body", Body);
}

int Hero::ReadSave(RecordFile* file) {
  HeroSave save;
  const int result = ReadHeroSave(file, &save);
  // With any other result the hero stays exactly as it was, because the reader fills only the
  // local record.
  if (result == kHeroSaveRead) ApplySave(save);
  return result;
}

// Replaces the base state but not the working statistics, so the getters reflect the loaded values
// only after RecalcWorkingStats.
void Hero::ApplySave(const HeroSave& save) {
  PosX = save.posX;
  PosY = save.posY;
  DrawDir = NormalFacing(save.facing);
  AnimCnt = save.animCnt;
  NextStep = save.nextStep;
  level = world != nullptr ? world->GetLevel(save.levelUid) : nullptr;
  for (const StatField& field : kHeroSaveStats) this->*field.live = save.*field.saved;
  // The worn pieces and the item in hand are set in here too, since their saved indexes mean
  // something only beside the list of rebuilt entries.
  ApplyItems(save);
  for (int i = 0; i < 3; ++i) nIdx[i] = save.nIdx[i];
  quests.Clear();
  for (const SavedQuestEntry& quest : save.quests) AddQuest(quest.uid);
  // A second pass, because AddQuest enters quests as not done and skips repeats. If a quest is
  // listed twice, a done mark on either entry counts; a quest the World lacks was not added, and
  // marking it changes nothing.
  for (const SavedQuestEntry& quest : save.quests) {
    if (quest.done != 0) SetQuestDone(quest.uid);
  }
  nAction = save.nAction;
  Premade = save.premade;
  Head = save.head;
  Hair = save.hair;
  Body = save.body == kBodyStart ? 0 : save.body;
  armorWornOut = 0;
  shieldWornOut = 0;
}

// Saved items the story no longer has are dropped; the worn pieces and
// the item in hand keep pointing at the items they were saved with.
void Hero::ApplyItems(const HeroSave& save) {
  // Cleared before the list is emptied, so that none of the three is left pointing at an entry
  // that has gone.
  LastItem = Armor = Shield = nullptr;
  items.Clear();
  ValueArray<CarriedItem*> made;
  for (const SavedCarriedItem& saved : save.items) {
    Item* item = world != nullptr ? world->GetItem(saved.uid) : nullptr;
    CarriedItem* entry = nullptr;
    if (item != nullptr) {
      // Quest items always become unlimited. For others a usage up to 1000 is kept, so 7 stays 7,
      // and anything above falls back to the item's own uses. A negative count saved as -1 reads
      // back as 4294967295 and takes that path too.
      const uint32_t uses = item->kind == kItemQuest ? kItemUsesUnlimited
                            : saved.usage > kItemUsesUnlimited ? item->uses : saved.usage;
      entry = new CarriedItem(item, int32_t(uses));
      items.Add(entry);
    }
    // Added even when null, to keep places aligned with the save. If the second of three items is
    // dropped, saved index 2 still finds the third, although that one is now at index 1 in items.
    made.Add(entry);
  }
  // An index that leads to an item of another kind leaves the slot empty. The item in hand may be
  // of any kind, hence the 0 for LastItem.
  Armor = SavedEntry(made, save.armor, kItemArmour);
  Shield = SavedEntry(made, save.shield, kItemShield);
  LastItem = SavedEntry(made, save.lastItem, 0);
}
