/*
 * Keeps the three-icon strip, the hero's selection and the panel texts in step while the player
 * picks a tool. Bind comes first, because the rest works through the pointers it stores; InitTools
 * then builds the first strip. Commands change the category or index kept in the hero, rebuild or
 * shift the icons, resolve the index to a carried entry in LastItem and refresh the panel through
 * ShowTool. Shifting only moves pointers between slots; AnimateToolStrip slides the sprites
 * afterwards. A null LastItem after a build tells the category searches to try elsewhere.
 */
#include "combat/combat_tools.h"

#include <cstdio>

#include "combat/divide.h"
#include "combat/tool_rules.h"
#include "game/item.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "playfield/hero.h"
#include "playfield/tile_cache.h"
#include "playfield/tile_kinds.h"
#include "sound/sound_kit.h"
#include "sound/vt_sound.h"
#include "ui/ui_form.h"

namespace {

constexpr uint32_t kIconFlags =
    SpriteFlags::GRAB_HCENTER | SpriteFlags::GRAB_VCENTER | SpriteFlags::RZ_ZOOMED | SpriteFlags::ALPHA_LAYER;
// Pins the combined value, so a changed SpriteFlags constant stops the build instead of altering
// how the icons are drawn.
static_assert(kIconFlags == 0x0C000101, "the icons' flags");
constexpr char kToolsVar[] = "Tools";
constexpr char kClick[] = "sfx\\switchon.wav";
constexpr int32_t kClickVolume = 190;
constexpr int kScrollLeft = 1;

// Indices from saves may be anything: steps saturate instead of wrapping.
int32_t Shifted(int32_t index, int32_t by) { return Saturate32(int64_t(index) + by); }

// The fade and zoom of an icon at its x.
void ShowLook(Sprite* icon, int32_t centre) {
  const ToolIconLook look = ToolIconLookAt(icon->x, centre);
  icon->SetAlpha(look.alpha);
  icon->SetZoom(look.zoom);
}

bool MovedFar(int32_t before, int32_t after) {
  // Subtracts in 64 bits because saturated indices can lie at opposite ends of the 32-bit range,
  // where a 32-bit difference would overflow.
  const int64_t d = int64_t(after) - before;
  return d > 2 || d < -2;
}

}  // namespace

void CombatTools::Bind(const CombatToolParts& parts) {
  parts_ = parts;
  for (Sprite*& icon : icons_) icon = nullptr;
  ClearScrollFlags();
}

// ---- the selection ----

CarriedItem* CombatTools::FindToolItem(int32_t c, int32_t* index, int32_t clampDelta) const {
  return FindToolEntry(parts_.hero->items, c, index, clampDelta);
}

const Item* CombatTools::ToolTemplate(int32_t c, int32_t* index, int32_t clampDelta) const {
  const CarriedItem* entry = FindToolItem(c, index, clampDelta);
  return entry != nullptr ? entry->item : nullptr;
}

int32_t CombatTools::Category() const { return SelectedToolCategory(parts_.hero->nAction); }

int32_t CombatTools::ToolsCategory() const { return ToolsVarCategory(parts_.form->GetVar(kToolsVar)); }

void CombatTools::SetCategory(int32_t c) { parts_.hero->nAction = uint16_t(c); }

void CombatTools::Hold(CarriedItem* entry) { parts_.hero->LastItem = entry; }

void CombatTools::HoldSelected() {
  const int32_t c = Category();
  // The search gets the address of the hero's own index, so an index it moves is stored back along
  // with the entry. The check on c keeps -1 from indexing nIdx.
  Hold(c >= 0 ? FindToolItem(c, &parts_.hero->nIdx[c], 1) : nullptr);
}

void CombatTools::Click() {
  if (parts_.sound != nullptr) parts_.sound->PlaySample(kClick, kClickVolume, SoundKit::kFreeChannel, 0);
}

// ---- the strip ----

Sprite* CombatTools::MakeIcon(const Item* item, int32_t x) const {
  return parts_.tiles->GetTile(kTileItem, parts_.panel, x, parts_.y0, kIconDepth, item->icon, kIconFlags);
}

void CombatTools::DeleteIcon(int slot) {
  if (icons_[slot] != nullptr) parts_.panel->DeleteSprite(icons_[slot]);
  // Clearing the slot keeps a later rebuild from deleting the same sprite twice.
  icons_[slot] = nullptr;
}

void CombatTools::BuildToolStrip(int showEvents) {
  const int32_t c = Category();
  for (int s = 0; s < kSlots; ++s) {
    DeleteIcon(s);
    if (c < 0) continue;
    // Slots 0, 1 and 2 look up the index minus one, the index itself and the index plus one, with
    // clampDelta 2, 1 and 0.
    int32_t k = Shifted(parts_.hero->nIdx[c], s - 1);
    const Item* item = ToolTemplate(c, &k, 2 - s);
    if (item == nullptr) continue;
    icons_[s] = MakeIcon(item, parts_.x0 + kSlotPixels * s);
    // The centre's settled index is stored before slot 2 is looked up, so the right neighbour is
    // counted from it. The side icons start clear until AnimateToolStrip works out their look.
    if (s == 1) parts_.hero->nIdx[c] = k;
    else if (icons_[s] != nullptr) icons_[s]->SetAlpha(0);
  }
  HoldSelected();
  // With nothing held, the panel texts and "Tools" stay as they were; callers that need another
  // tool test LastItem themselves.
  if (parts_.hero->LastItem == nullptr) return;
  ShowTool(showEvents);
  parts_.form->SetVar(kToolsVar, c);
}

void CombatTools::InitTools() {
  for (Sprite*& icon : icons_) icon = nullptr;
  // Building never changes the category, so one run settles it; the bound
  // keeps it so should that change.
  for (int run = 0; run < kToolCategories; ++run) {
    const uint16_t before = parts_.hero->nAction;
    BuildToolStrip(1);
    if (parts_.hero->nAction == before) break;
  }
  // Needed when the strip held no tool, since BuildToolStrip then returns before it sets "Tools".
  if (Category() >= 0) parts_.form->SetVar(kToolsVar, Category());
}

void CombatTools::ClearToolStrip() {
  for (int s = 0; s < kSlots; ++s) DeleteIcon(s);
}

void CombatTools::AnimateToolStrip() {
  for (int s = 0; s < kSlots; ++s) {
    Sprite* icon = icons_[s];
    if (icon == nullptr) continue;
    // The look is measured from slot 1's place for all three icons, so it follows an icon's
    // distance from the centre, not its slot number.
    const int32_t x = icon->x + ToolSlideStep(icon->x, parts_.x0 + kSlotPixels * s);
    icon->SetPos(x, kKeepCoord, kKeepCoord);
    ShowLook(icon, parts_.x0 + kSlotPixels);
  }
}

void CombatTools::ScrollTools(int dir) {
  const int32_t c = Category();
  if (c < 0) return;
  static constexpr ScrollWay kLeft{-1, 2, 0, -1}, kRight{1, 0, 2, 3};
  Scroll(c, dir == kScrollLeft ? kLeft : kRight);
}

// A new icon comes in 40 pixels off the centre: clear and shrunk to nothing
// until the slide brings it in. Left: the previous item comes into slot 0
// and the right icon goes; right: the next comes into slot 2.
void CombatTools::Scroll(int32_t c, const ScrollWay& way) {
  // The icon opposite the incoming side leaves: coming 2 gives going 0, and coming 0 gives going
  // 2.
  const int going = kSlots - 1 - way.coming;
  const int32_t i = parts_.hero->nIdx[c];
  // Looks two steps away, because the direct neighbour already has an icon. Scrolling right from
  // index 3 asks for 5.
  const int32_t before = Shifted(i, 2 * way.step);
  int32_t k = before;
  const Item* item = ToolTemplate(c, &k, way.clampDelta);
  if (item == nullptr) return;
  // Not wrapped, or wrapped over three items or more: a new icon comes in;
  // with one or two the icons only shift, when there is one to come.
  const bool comesNew = k == before || MovedFar(before, k);
  if (comesNew || icons_[way.coming] != nullptr) {
    // The leaving icon must be deleted before its slot is overwritten, or its pointer would be
    // lost while the panel still holds the sprite. Scrolling right, the centre then passes to slot
    // 0 and slot 2 to the centre.
    DeleteIcon(going);
    icons_[going] = icons_[1];
    icons_[1] = icons_[way.coming];
    icons_[way.coming] = comesNew ? MakeIcon(item, parts_.x0 + kSlotPixels * way.newSlot) : nullptr;
    if (icons_[way.coming] != nullptr) ShowLook(icons_[way.coming], parts_.x0 + kSlotPixels);
    // The new centre is one step back from the incoming item: if the search for 5 stays at 5, the
    // index becomes 4. Without a new icon the index just steps once, and HoldSelected below lets
    // the search settle it.
    parts_.hero->nIdx[c] = comesNew ? Shifted(k, -way.step) : Shifted(i, way.step);
  }
  HoldSelected();
  ShowTool(1);
}

// ---- commands ----

void CombatTools::ToolLeft() {
  Click();
  scrollLeft_ = 1;
  // Set before the immediate scroll, so RepeatScroll counts the long first delay from this press.
  repeatDelay_ = kFirstRepeat;
  ScrollTools(kScrollLeft);
}

void CombatTools::ToolRight() {
  Click();
  scrollRight_ = 1;
  repeatDelay_ = kFirstRepeat;
  ScrollTools(0);
}

void CombatTools::OnToolCommand() {
  Click();
  if (Category() >= 0) {
    SetCategory(ToolsCategory());
    BuildToolStrip(1);
    ShowTool(1);
  }
  HoldSelected();
}

void CombatTools::PrevToolCategory() {
  Click();
  // Adding kToolCategories - 1 modulo the count steps back by one without a negative remainder:
  // from 0 it gives 2.
  SearchCategory(kToolCategories - 1);
  ShowTool(1);
  HoldSelected();
}

void CombatTools::NextToolCategory() {
  Click();
  SearchCategory(1);
  ShowTool(1);
  HoldSelected();
}

void CombatTools::SearchCategory(int32_t step) {
  // Keeps the raw form value rather than the category read from it, so a failed search restores
  // exactly what was there.
  const int32_t kept = parts_.form->GetVar(kToolsVar);
  int32_t c = ToolsCategory();
  for (int tries = 0; tries < kToolCategories; ++tries) {
    c = (c + step) % kToolCategories;
    SetCategory(c);
    // Set ahead of the build because ShowTool draws the form before BuildToolStrip sets "Tools"
    // itself.
    parts_.form->SetVar(kToolsVar, c);
    BuildToolStrip(1);
    if (parts_.hero->LastItem != nullptr) return;
  }
  SetCategory(kNoToolCategory);
  ClearToolStrip();
  parts_.form->SetVar(kToolsVar, kept);
}

void CombatTools::ClearScrollFlags() {
  scrollLeft_ = 0;
  scrollRight_ = 0;
  repeatDelay_ = 0;
}

void CombatTools::RepeatScroll() {
  if (scrollLeft_ == 0 && scrollRight_ == 0) return;
  // A delay of 50 uses up fifty calls and the fifty-first scrolls; after that a delay of 10 makes
  // every eleventh call scroll. If both flags are set, left and then right scroll in the same
  // call.
  if (repeatDelay_ > 0) {
    --repeatDelay_;
    return;
  }
  if (scrollLeft_ != 0) {
    ScrollTools(kScrollLeft);
    repeatDelay_ = kRepeat;
  }
  if (scrollRight_ != 0) {
    ScrollTools(0);
    repeatDelay_ = kRepeat;
  }
}

// ---- the panel ----

void CombatTools::ShowTool(int showEvents) {
  const CombatToolHooks& h = parts_.hooks;
  if (showEvents != 0 && h.showEvent != nullptr) {
    h.showEvent(h.context, 900);
    h.showEvent(h.context, 901);
  }
  ShowTexts();
  // Drawn after the events and texts, so one draw shows them all.
  parts_.form->Draw();
  if (h.animateHero != nullptr) h.animateHero(h.context);
  if (parts_.helper != nullptr) parts_.helper->SetFrame(Advantage());
}

void CombatTools::ShowTexts() {
  const CarriedItem* held = parts_.hero->LastItem;
  char description[160] = "";
  char uses[16] = "";
  const char* name = "";
  if (held != nullptr && held->item != nullptr) {
    name = held->item->name != nullptr ? held->item->name : "";
    // The count joins the name only below 100: 7 uses give the name followed by "(7)", while 100
    // give the name alone. "IDX" gets the number either way, and with nothing held all three texts
    // become empty.
    if (held->uses < 100) {
      snprintf(description, sizeof description, "%s (%d)", name, held->uses);
    } else {
      snprintf(description, sizeof description, "%s", name);
    }
    snprintf(uses, sizeof uses, "%d", held->uses);
  }
  SetControlText(parts_.form, "Description1", description);
  SetControlText(parts_.form, "Name1", name);
  SetControlTextAlt(parts_.form, "IDX", uses);
}

int32_t CombatTools::Advantage() const {
  const CarriedItem* hero = parts_.hero->LastItem;
  const Creature* monster = parts_.monster;
  const CarriedItem* theirs = monster != nullptr ? monster->LastItem : nullptr;
  // Missing items go in as null and a missing monster's attack kind as 0, so ToolAdvantage has to
  // accept both.
  return ToolAdvantage(hero != nullptr ? hero->item : nullptr, theirs != nullptr ? theirs->item : nullptr,
                       monster != nullptr ? monster->GetAttackKind() : 0);
}

void CombatTools::ReplaceWornTool() {
  // Passing 0 here and in SearchFrom leaves the combat log's text alone while the panel still
  // refreshes.
  BuildToolStrip(0);
  HoldSelected();
  if (parts_.hero->LastItem == nullptr) SearchFrom(0);
  if (Category() >= 0) parts_.form->SetVar(kToolsVar, Category());
}

void CombatTools::SearchFrom(int32_t c) {
  for (int tries = 0; tries < kToolCategories; ++tries) {
    // Category c itself is tried first, then the others in rising order with wrap-around: from 0
    // that is 0, 1, 2.
    SetCategory((c + tries) % kToolCategories);
    BuildToolStrip(0);
    HoldSelected();
    if (parts_.hero->LastItem != nullptr) return;
  }
  SetCategory(kNoToolCategory);
  ClearToolStrip();
}
