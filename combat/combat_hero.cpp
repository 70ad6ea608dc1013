// The hero's fighter: which sprite file it shows for the item in hand, its
// place and its pose.
#include <cstdio>
#include <cstring>

#include "combat/combat_state.h"
#include "engine/heap.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "playfield/hero.h"
#include "playfield/monster.h"

namespace {

constexpr char kBase[] = "combat\\monsters\\player_base.spr";
constexpr char kBigDamage[] = "combat\\monsters\\player_bigdamage.spr";
constexpr const char* kWeaponFiles[] = {"combat\\monsters\\player_sword.spr", "combat\\monsters\\player_spear.spr",
                                        "combat\\monsters\\player_mace.spr"};
constexpr char kWandFile[] = "combat\\monsters\\player_magic.spr";
constexpr char kDrinkFile[] = "combat\\monsters\\player_drink.spr";
constexpr int32_t kWeaponFrames[] = {0, 2, 1};  // sword, spear, mace
constexpr int32_t kWandFrame = 3, kDrinkFrame = 4;
constexpr int32_t kHeroDepth = 100;
constexpr int kPurgeBelowMB = 3;

bool IsWeaponKind(uint16_t subtype) { return subtype < 3; }

// The file of kind 1: by the item in hand; null for none.
const char* HeldFile(const Item* item) {
  if (item == nullptr) return nullptr;
  if (item->kind == kItemWeapon) return IsWeaponKind(item->subtype) ? kWeaponFiles[item->subtype] : nullptr;
  if (item->kind == kItemWand) return kWandFile;
  if (item->kind == kItemMagic) return kDrinkFile;
  return nullptr;
}

// The hero's frame for the item in hand, -1 for none.
int32_t HeldFrame(const Item* item) {
  if (item == nullptr) return -1;
  if (item->kind == kItemWeapon) return IsWeaponKind(item->subtype) ? kWeaponFrames[item->subtype] : -1;
  if (item->kind == kItemWand) return kWandFrame;
  if (item->kind == kItemMagic) return kDrinkFrame;
  return -1;
}

}  // namespace

const Item* CombatState::HeroItem() const {
  const CarriedItem* held = bound.hero->LastItem;
  if (held != nullptr) return held->item;
  return heroMoved_ != 0 ? moveItem_ : nullptr;
}

void CombatState::ChooseHeroSprite(int32_t kind) {
  const char* file = kind == 0 ? kBase : kind == 2 ? kBigDamage : HeldFile(HeroItem());
  if (file != nullptr) SetHeroSprite(file);
}

// A new file is read into the same sprite: the actions playing on the hero
// and the effects that own its alpha and blending keep a live sprite.
void CombatState::SetHeroSprite(const char* file) {
  if (heroSprite_ == nullptr || strcmp(file, heroFile_) != 0) {
    snprintf(heroFile_, sizeof heroFile_, "%s", file);
    if (FreeHeapMB() < kPurgeBelowMB) PurgeGfxCaches();
    if (heroSprite_ == nullptr) {
      heroSprite_ = spriteLayer_->AddSpriteFromFile(file, 0, 0, kHeroDepth, 1, 0, 0);
    } else {
      const int32_t alpha = heroSprite_->alpha;
      const uint32_t layered = heroSprite_->flags & SpriteFlags::ALPHA_LAYER;
      heroSprite_->Load(file, true);
      heroSprite_->SetFlagsRaw(heroSprite_->flags | layered);
      heroSprite_->alpha = alpha;
      heroSprite_->SetFrame(1);
      heroSprite_->Invalidate();
    }
  }
  PlaceHeroSprite();
}

void CombatState::PlaceHeroSprite() {
  if (heroSprite_ == nullptr) return;
  const int32_t distance = fight_.monster != nullptr ? fight_.monster->record->distance : 0;
  heroSprite_->SetPos(monsterOffset_ - distance + layout_->heroX, layout_->fighterY, kHeroDepth);
}

void CombatState::AnimateHero() {
  const Item* item = HeroItem();
  if (item == nullptr) return;
  ChooseHeroSprite(0);
  const int32_t frame = HeldFrame(item);
  if (frame >= 0 && heroSprite_ != nullptr) heroSprite_->SetFrame(frame);
}

void CombatState::SetHeroAnimKind() {
  const Item* item = HeroItem();
  if (item == nullptr) return;
  if (item->kind == kItemWeapon) heroPose_ = item->subtype;
  else if (item->kind == kItemWand) heroPose_ = kWandPose;
}

void CombatState::DeleteHeroSprite() {
  if (heroSprite_ != nullptr) spriteLayer_->DeleteSprite(heroSprite_);
  heroSprite_ = nullptr;
  heroFile_[0] = 0;
}
