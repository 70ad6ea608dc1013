// The creature's statistics, items and sprite; its walking is in
// creature_walk.cpp.
#include "playfield/creature.h"

#include "engine/fixed_math.h"
#include "engine/random.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_ref_list.h"
#include "playfield/walk_sprite.h"

namespace {

Fixed16 ToFixed(int32_t pixels) {
  // Multiplied in 64 bits and held to the 32-bit range, so a far coordinate sticks at the limit
  // instead of wrapping to the other sign.
  const int64_t v = int64_t(pixels) * kFixOne;
  return Fixed16(v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : v));
}

// Empty slots and entries without an item match nothing; subtype -1 matches every subtype of the
// kind.
bool OfType(const CarriedItem* entry, int32_t kind, int32_t subtype) {
  return entry != nullptr && entry->item != nullptr && entry->item->kind == kind &&
         (subtype == -1 || int32_t(entry->item->subtype) == subtype);
}

}  // namespace

Creature::Creature(World* world, int32_t premade, int32_t body, int32_t head, int32_t hair,
                   int32_t isPerson)
    : Premade(premade), Body(body), Head(head), Hair(hair), isPerson(isPerson), world(world) {}

Creature::~Creature() {
  if (sprite != nullptr) DetachSprite();
  // DetachSprite has already deleted the bank if there was a sprite; this covers a bank left
  // without one.
  delete spriteBank;
  spriteBank = nullptr;
}

// ---- the operations ---------------------------------------------------------

void Creature::CopyStats(const Creature* source) {
  // Reads the bare fields, not the getters, so the source's bonuses are not copied into the base
  // values.
  nLev = source->nLev;
  nDex = source->nDex;
  nStr = source->nStr;
  nDef = source->nDef;
  nKnw = source->nKnw;
  nRes = source->nRes;
  stat152 = source->stat152;
  attackKind = source->attackKind;
  // Has to follow the copies, as health is worked out from the new nLev and nStr.
  ResetHealth();
}

void Creature::SetStats(int32_t lev, int32_t dex, int32_t str, int32_t def, int32_t s152, int32_t knw,
                        int32_t res, int32_t attack) {
  nLev = lev;
  nDex = dex;
  nStr = str;
  nDef = def;
  stat152 = s152;
  nKnw = knw;
  nRes = res;
  attackKind = attack;
  ResetHealth();
}

// Dexterity, defence and resistance include their bonus; strength and knowledge have none.
int32_t Creature::GetDex() const { return nDex + dexBonus; }
int32_t Creature::GetStr() const { return nStr; }
int32_t Creature::GetDef() const { return nDef + defBonus; }
int32_t Creature::GetKnw() const { return nKnw; }
int32_t Creature::GetRes() const { return nRes + resBonus; }
int32_t Creature::GetAttackKind() const { return attackKind; }
// The base class ignores these changes; a figure whose statistics can change overrides them.
void Creature::AddHealth(int32_t) {}
void Creature::AddDex(int32_t) {}
void Creature::AddStr(int32_t) {}
void Creature::AddDef(int32_t) {}
void Creature::AddKnw(int32_t) {}
void Creature::AddRes(int32_t) {}
// No floor at zero: 5 health less 8 leaves -3. The base makes no difference between kinds of
// damage.
void Creature::TakeDamage(int32_t n, int32_t, int32_t) { nHth -= n; }
int Creature::ConsumeItem(CarriedItem*) { return 0; }
int Creature::CanUseItem(const CarriedItem*, const Creature*) const { return 1; }

// ---- place, sprite ----------------------------------------------------------

void Creature::PlaceOnLevel(uint32_t levelUid, int32_t x, int32_t y, int32_t facing) {
  level = world != nullptr ? world->GetLevel(levelUid) : nullptr;
  PosX = x;
  PosY = y;
  DrawDir = facing;
}

void Creature::AttachSpriteAt(Layer* target, int32_t x, int32_t y, MapLevel* onLevel) {
  // This drops the bank along with the sprite, so attaching again composes the strip anew from the
  // current look parts.
  if (sprite != nullptr) DetachSprite();
  if (spriteBank == nullptr) {
    // The scratch layer lives only while the strip is composed; the bank is kept by the creature.
    Layer scratch;
    spriteBank = ComposeNpcWalkSprite(world, &scratch, Premade, Body, Head, Hair, fullStrip);
  }
  level = onLevel;
  PosX = x;
  PosY = y;
  layer = target;
  sprite = target->AddSpriteClone(spriteBank, x, y, y + kDepthBase, 0, SpriteRefList::kHitBox, 0);
  // Comes last because ShowFrame needs the sprite and the position set above.
  ShowFrame(WalkPhase(AnimCnt));
}

void Creature::DetachSprite() {
  delete spriteBank;
  spriteBank = nullptr;
  // The layer owns the sprite, so the layer must delete it; both pointers are then cleared so that
  // ShowFrame does nothing.
  if (sprite != nullptr && layer != nullptr) layer->DeleteSprite(sprite);
  sprite = nullptr;
  layer = nullptr;
}

void Creature::ShowFrame(int32_t phase) {
  if (sprite == nullptr) return;
  sprite->SetPos(PosX, PosY, PosY + kDepthBase);
  sprite->SetFrame(WalkFrame(phase, DrawDir, fullStrip));
}

// ---- statistics and items ---------------------------------------------------

int32_t PixelDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return FixDistance(ToFixed(x1), ToFixed(y1), ToFixed(x2), ToFixed(y2)) >> 16;
}

int32_t Creature::DistanceTo(const Creature* other) const { return PixelDistance(PosX, PosY, other->PosX, other->PosY); }

// Level 2 with strength 5 gives (2 + 10 + 3) x 5 = 75. Current health is replaced, not added to.
void Creature::ResetHealth() { nHth = (nLev + 2 * nStr + 3) * 5; }

int Creature::HasItem(uint32_t itemUid) const {
  for (int i = 0; i < items.Count(); ++i) {
    const CarriedItem* entry = items.At(i);
    if (entry != nullptr && entry->item != nullptr && entry->item->Uid() == itemUid) return 1;
  }
  return 0;
}

int Creature::FindItemIndex(const CarriedItem* entry) const {
  for (int i = 0; i < items.Count(); ++i) {
    if (items.At(i) == entry) return i;
  }
  return -1;
}

void Creature::AddItem(uint32_t itemUid) {
  if (items.Count() >= kMaxItems || world == nullptr) return;
  Item* item = world->GetItem(itemUid);
  // The entry counts down its own copy of the uses, apart from the item's.
  if (item != nullptr) items.Add(new CarriedItem(item, item->uses));
}

CarriedItem* Creature::PickItemOfType(int32_t kind, int32_t subtype) const {
  int count = 0;
  for (int i = 0; i < items.Count(); ++i) count += OfType(items.At(i), kind, subtype) ? 1 : 0;
  if (count == 0) return nullptr;
  // A single match takes index 0 without a draw, which leaves the shared random sequence as it
  // was.
  int chosen = count == 1 ? 0 : Rand() % count;
  for (int i = 0; i < items.Count(); ++i) {
    // chosen drops only on a match. With three matches and chosen 1, the first lowers it to 0 and
    // the second is returned.
    if (OfType(items.At(i), kind, subtype) && chosen-- == 0) return items.At(i);
  }
  return nullptr;
}

int Creature::HasWeapon() const {
  for (int i = 0; i < items.Count(); ++i) {
    if (OfType(items.At(i), kItemWeapon, -1)) return 1;
  }
  return 0;
}

int Creature::RemoveCarriedItem(CarriedItem* entry) {
  // Null is turned away first, since FindItemIndex could match it to an empty slot.
  const int index = entry != nullptr ? FindItemIndex(entry) : -1;
  if (index < 0) return 0;
  // All pointers at the entry are cleared before RemoveAt, because the array owns the entry and
  // deletes it.
  if (LastItem == entry) LastItem = nullptr;
  for (CarriedItem** pointer : watched_) {
    // The list holds addresses of the derived class's pointers, so clearing goes through them to
    // the members themselves.
    if (pointer != nullptr && *pointer == entry) *pointer = nullptr;
  }
  items.RemoveAt(index);
  return 1;
}

void Creature::WatchEntryPointer(CarriedItem** pointer) {
  // Takes the first free slot, by reference so that the array itself is written. There is room for
  // kWatchedMax pointers.
  for (CarriedItem**& slot : watched_) {
    if (slot == nullptr) {
      slot = pointer;
      return;
    }
  }
}
