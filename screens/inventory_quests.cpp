// The inventory's main panel (the hero's statistics and worn pieces) and
// its quest log: the lines of the quests to do or done in the quest layer,
// scrolled a line at a time toward the selection, and the selected one's
// description. The log shows copies of the quests' texts, made when the
// list is built.
#include <cstdio>
#include <cstring>

#include "engine/ini_file.h"
#include "game/quest.h"
#include "game/world.h"
#include "gfx/font.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/text_layout.h"
#include "playfield/hero.h"
#include "playfield/tile_cache.h"
#include "screens/inventory_rules.h"
#include "screens/inventory_state.h"
#include "ui/ui_form.h"

using namespace SpriteFlags;

namespace {

constexpr int kItemTileKind = 10;
constexpr int32_t kIconDepth = 10;
constexpr int32_t kLineX = 3, kLineDepth = 2000, kQuestCursorDepth = 0, kLineWrap = 1000;
constexpr int32_t kKeyToDo = 8, kKeyToDoB = 0, kKeyDone = 9, kKeyDoneB = 1, kKeyUp = 2, kKeyDown = 3;
constexpr int32_t kKeyBack = 11, kKeyBackB = 5;
constexpr const char* kPlusStats[] = {"DEX", "STR", "KNW", "RES"};
constexpr const char* kWornKeys[] = {"armor", "shield"};  // by slot

// The text is cut at 255 characters and still terminated. It is returned by value, so a pointer
// taken from .s of the result is good only until the end of the statement that made it.
template <typename... Args>
InventoryText Format(const char* format, Args... args) {
  InventoryText t;
  snprintf(t.s, sizeof t.s, format, args...);
  return t;
}

// -1 tells DefenceText to leave the piece out; a worn piece of power 0 still counts and shows as
// "+0".
int32_t PowerOf(const CarriedItem* worn) { return worn != nullptr && worn->item != nullptr ? worn->item->power : -1; }

InventoryText UsesText(const CarriedItem* worn) {
  return worn != nullptr ? Format("%d", worn->uses) : Format("%s", "");
}

}  // namespace

// TapForm compares these names with the form's command by strcmp, and OnPenQuest derives the row
// count with sizeof, so a new command needs only a new row.
const InventoryState::CommandEntry InventoryState::kQuestCommands[] = {
    {"*UPDATE", &InventoryState::CmdUpdate},     {"*TODO", &InventoryState::CmdToDo},
    {"*DONE", &InventoryState::CmdDone},         {"*STATS", &InventoryState::CmdStats},
    {"*QUESTUP", &InventoryState::QuestPrev},    {"*QUESTDOWN", &InventoryState::QuestNext},
};

// ---- the main panel ----

void InventoryState::ShowStats() {
  const Hero* h = bound.hero;
  SetControlText(form_, "HTH", Format("%d:%d", h->nHth, h->nHthMax).s);
  SetControlText(form_, "LEV", Format("%d", h->nLev).s);
  SetControlText(form_, "EXP", Format("%d:%d", h->nExp, h->nLevExp).s);
  // bases, pluses and kPlusStats run in parallel, so all three must keep the order DEX, STR, KNW,
  // RES. A base of 12 with a plus of 3 shows as "12+3".
  const int32_t bases[] = {h->nDex, h->nStr, h->nKnw, h->nRes};
  const int32_t pluses[] = {h->plusDex, h->plusStr, h->plusKnw, h->plusRes};
  for (int i = 0; i < 4; ++i) SetControlText(form_, kPlusStats[i], StatText(bases[i], pluses[i]).s);
  SetControlText(form_, "DEF", DefenceText(h->nDef, h->plusDef, PowerOf(h->Armor), PowerOf(h->Shield)).s);
  SetControlText(form_, "ARMORIDX", UsesText(h->Armor).s);
  SetControlText(form_, "SHIELDIDX", UsesText(h->Shield).s);
  SetControlText(form_, "GOLD", Format("%d", h->nMoney).s);
  ShowWornIcon(kSlotArmour);
  ShowWornIcon(kSlotShield);
  form_->Draw();
}

// Returns a reference to the hero's own pointer, so assigning through it changes what the hero
// wears. Any slot other than kSlotArmour means the shield.
CarriedItem*& InventoryState::Worn(int32_t slot) const {
  return slot == kSlotArmour ? bound.hero->Armor : bound.hero->Shield;
}

// The icon is made the first time it is needed and afterwards only shown again, undoing
// HideEquipment. With an empty slot the method returns before touching icons_.
void InventoryState::ShowWornIcon(int32_t slot) {
  if (Worn(slot) == nullptr) return;
  if (icons_[slot] == nullptr) icons_[slot] = MakeWornIcon(slot);
  else icons_[slot]->ClearFlags(INVISIBLE);
}

// The worn piece's icon in the cursor layer at the layout's "armor" or
// "shield" point.
Sprite* InventoryState::MakeWornIcon(int32_t slot) {
  // Index 0 of the layout key is x and index 1 is y; without a layout file the icon stands at 0,
  // 0.
  const IniFile* ini = bound.world->Graphics();
  const char* key = kWornKeys[slot];
  const int32_t x = ini != nullptr ? ini->GetInt(0, key, "inv", 0, 0) : 0;
  const int32_t y = ini != nullptr ? ini->GetInt(0, key, "inv", 0, 1) : 0;
  return bound.world->Tiles().GetTile(kItemTileKind, cursorLayer_, x, y, kIconDepth, Worn(slot)->item->icon,
                                      ALPHA_LAYER | ALPHA_AUTO);
}

// ---- the quest log ----

void InventoryState::BuildQuestList(int32_t mode) {
  // Only appends sprites and copies, so the old ones must be gone before the call: ShowQuests
  // removes them, and Enter runs Cleanup first. The form and the quest layer must already exist.
  Font* font = form_->GetFont("font_rpg_blk");
  questLines_ = questSel_ = questTarget_ = 0;
  // The origin goes back to the top together with questTarget_, otherwise TickQuests would scroll
  // the new list back from the old position.
  questLayer_->SetOrigin(questLayer_->originX, 0);
  questMode_ = mode;
  form_->Draw();
  const PtrArray<HeroQuest>& log = bound.hero->quests;
  for (int i = 0; i < log.Count(); ++i) {
    const HeroQuest* entry = log.At(i);
    if (entry->quest == nullptr || entry->Done != mode) continue;
    // One copy is added for each line drawn, so a line's number is also its index in questCopies_.
    // ShowQuestDescription relies on this when it looks up questSel_.
    Quest* copy = new Quest;
    copy->CopyTexts(*entry->quest);
    questCopies_.Add(copy);
    const InventoryText line = Format("%s", copy->text1);
    Sprite* s = font->CreateTextSprite(line.s, kLineWrap, 0, 0, kOutlineNone, kTextAlignLeft, -1, 0);
    // Line n stands at n * questY_: with a line height of 12 the third line is at y 24.
    questLayer_->AddSprite(s, kLineX, questLines_ * questY_, kLineDepth, 0, 0, 0);
    ++questLines_;
  }
  // An empty list gets no cursor; questCursor_ stays null, which TickQuests and SetShown both
  // check for.
  if (questLines_ == 0) return;
  questCursor_ = questLayer_->AddSpriteFromFile(questCursorFile_, 0, 0, kQuestCursorDepth, 0, 0, 0);
  // SetShown flags only the cursor that exists when it is called, so one made while the layer is
  // hidden has to take the flag here.
  if (questLayer_->visible == 0) questCursor_->SetFlags(INVISIBLE);
}

void InventoryState::ShowQuests(int32_t mode) {
  // This deletes the cursor along with the lines, so questCursor_ must be cleared before anything
  // uses it again.
  questLayer_->DeleteAllSprites();
  questCursor_ = nullptr;
  ForgetQuests();
  BuildQuestList(mode);
  ShowQuestDescription();
}

void InventoryState::ForgetQuests() { questCopies_.Clear(); }

void InventoryState::ShowQuestDescription() {
  const bool any = questLines_ > 0 && questSel_ < questCopies_.Count();
  // With no line to describe, a single space replaces the previous description.
  SetControlText(form_, "QUESTDESC", any ? Format("%s", questCopies_.At(questSel_)->text2).s : " ");
  form_->Draw();
}

void InventoryState::QuestPrev() {
  if (questLines_ == 0 || questSel_ <= 0) return;
  --questSel_;
  ShowQuestDescription();
  // Only the target changes here; TickQuests moves the layer toward it over the following ticks.
  questTarget_ = ScrollAfterPrev(questSel_, questY_, questTarget_);
}

void InventoryState::QuestNext() {
  // Also covers the empty list: with 0 lines the test is 0 >= -1, which returns.
  if (questSel_ >= questLines_ - 1) return;
  ++questSel_;
  ShowQuestDescription();
  questTarget_ = ScrollAfterNext(questSel_, questY_, questLayer_->h, questTarget_);
}

void InventoryState::TickQuests() {
  if (questLines_ == 0 || questCursor_ == nullptr) return;
  // The cursor jumps to the selected line at once while the layer follows by up to 2 pixels, so a
  // scroll of 12 pixels takes 6 ticks.
  questCursor_->SetPos(questCursor_->x, questSel_ * questY_, kKeepCoord);
  questLayer_->SetOrigin(questLayer_->originX, ScrollStep(questLayer_->originY, questTarget_));
}

// A tap inside the quest layer (its edges count) selects the line under it.
bool InventoryState::HitQuests(int32_t x, int32_t y) {
  const Layer* q = questLayer_;
  if (x < q->x || x > q->x + q->w || y < q->y || y > q->y + q->h) return false;
  // The tap is measured against the scroll target, not the current origin, so during a scroll it
  // picks the line that will be there when the scroll ends.
  questSel_ = QuestLineAt(y - q->y, questTarget_, questY_, questLines_);
  ShowQuestDescription();
  return true;
}

void InventoryState::OnKeyQuest(int32_t key) {
  if (key == kKeyToDo || key == kKeyToDoB) SetQuestTab(0);
  else if (key == kKeyDone || key == kKeyDoneB) SetQuestTab(1);
  else if (key == kKeyBack || key == kKeyBackB) ShowPanel(kPanelMain, 0);
  else if (key == kKeyUp && questLines_ > 0) QuestPrev();
  else if (key == kKeyDown && questLines_ > 0) QuestNext();
}

// Stores the tab in "questtab", where CmdUpdate reads it back. ShowQuests draws the form before
// the variable is set, so a second Draw is needed to show the new tab.
void InventoryState::SetQuestTab(int32_t done) {
  ShowQuests(done);
  form_->SetVar("questtab", done);
  form_->Draw();
}

void InventoryState::OnPenQuest(int32_t kind, int32_t x, int32_t y) {
  if (kind != 4) return;
  TapForm(x, y, kQuestCommands, int32_t(sizeof kQuestCommands / sizeof kQuestCommands[0]));
  // The command just run may have changed the panel, as "*STATS" does, and HitQuests needs a live
  // quest layer, so both are checked again after TapForm.
  if (!Left() && panel_ == kPanelQuest) HitQuests(x, y);
}

void InventoryState::CmdUpdate() { ShowQuests(form_->GetVar("questtab") != 0 ? 1 : 0); }
