// The inventory's items panel: the carried items on the shop's grid, by
// tab and page, with the worn pieces marked; using (magic items, potions,
// armour and shields), dropping behind a question, and the message box.
// Every carried entry that goes leaves through the one removal function,
// which clears the item in hand and the worn pieces that were it.
#include <cstdio>
#include <cstring>

#include "engine/heap.h"
#include "engine/value_array.h"
#include "game/game.h"
#include "game/item.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "playfield/tile_cache.h"
#include "screens/inventory_rules.h"
#include "screens/inventory_state.h"
#include "sound/vt_sound.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"

using namespace SpriteFlags;

namespace {

constexpr int kItemTileKind = 10;
constexpr int32_t kIconDepth = 10, kMarkerDepth = 5;
constexpr uint32_t kFaded = ALPHA_LAYER | ALPHA_AUTO;
constexpr int32_t kFullVolume = 255;
constexpr int32_t kLongSide = 480;
constexpr int32_t kHealingBookUses = 7;  // healing items with this many uses and more are books
constexpr int32_t kKeyUse = 8, kKeyUseB = 6, kKeyNextTab = 9, kKeyBack = 11, kKeyBackB = 5;
constexpr const char* kMarkerFile = "menus\\inv\\inv_active.spr";
constexpr const char* kBlanked[] = {"DESC", "NAME", "PRICE", "DATA1"};
// By slot: the armour, the shield.
constexpr const char* kPutOn[] = {"You put on\n%s.", "You grabbed\n%s."};
constexpr const char* kTakenOff[] = {"You took off\n%s.", "You put down\n%s."};

// The plus value a potion of subtype 1..5 sets, and what it says.
struct Potion {
  // A member pointer lets one table serve all the bonuses: DrinkPotion writes, and
  // ShowBonusMessage reads, whichever Hero field the row names.
  int32_t Hero::*plus;
  const char* message;
};
// The row is subtype - 1, so the order is fixed: subtype 1 raises Dexterity and subtype 3 Defense.
// Each message needs exactly one %d, which ShowBonusMessage fills with the plus value.
constexpr Potion kPotions[] = {
    {&Hero::plusDex, "You got +%d Dexterity\ntill the end of\nnext combat."},
    {&Hero::plusStr, "You got +%d Strength\ntill the end of\nnext combat."},
    {&Hero::plusDef, "You got +%d Defense\ntill the end of\nnext combat."},
    {&Hero::plusKnw, "You got +%d Knowledge\ntill the end of\nnext combat."},
    {&Hero::plusRes, "You got +%d Resistance\ntill the end of\nnext combat."},
};
// Counted from the table, so the range checks in DrinkPotion and ShowBonusMessage follow when a
// row is added.
constexpr int32_t kPotionKinds = int32_t(sizeof kPotions / sizeof kPotions[0]);

// The text lives in the returned object, so a caller's Format(...).s is valid only until the end
// of that full expression; keep the InventoryText itself to hold it longer. Text too long for the
// buffer is cut. Item strings go in as "%s" arguments, never as the format, so a percent sign in a
// name does no harm.
template <typename... Args>
InventoryText Format(const char* format, Args... args) {
  InventoryText t;
  snprintf(t.s, sizeof t.s, format, args...);
  return t;
}

void Play(const char* sample) {
  if (gVtSound != nullptr) gVtSound->PlaySample(sample, kFullVolume, -1, 0);
}

// Needs an entry with an item; only the name itself may be null.
const char* NameOf(const CarriedItem* e) { return e->item->name != nullptr ? e->item->name : ""; }

// Gives the sort a writable pointer into the array. Adding to the array may move its storage, so
// the pointer is fetched anew for the call and not kept.
template <typename T>
T* Data(ValueArray<T>& a) {
  return const_cast<T*>(a.begin());
}

}  // namespace

// TapForm gets this table together with its length, so a new row needs no other change in
// OnPenItems.
const InventoryState::CommandEntry InventoryState::kItemCommands[] = {
    {"*STATS", &InventoryState::CmdStats},         {"*USE", &InventoryState::CmdUse},
    {"*DROP", &InventoryState::CmdDrop},           {"*CHANGE", &InventoryState::CmdChange},
    {"*RIGHT", &InventoryState::CmdRight},         {"*LEFT", &InventoryState::CmdLeft},
    {"*TABWEAPON", &InventoryState::CmdTabWeapon}, {"*TABWAND", &InventoryState::CmdTabWand},
    {"*TABITEM", &InventoryState::CmdTabItem},     {"*TABARMOR", &InventoryState::CmdTabArmor},
    {"*TABQUEST", &InventoryState::CmdTabQuest},
};

// ---- the list ----

void InventoryState::SetTitle() { SetControlText(form_, "TITLE", ItemTabTitle(tab_)); }

// Builds one page of a tab from the hero's carried list. The whole list is ordered first, then
// filtered by tab, and only the entries inside the page window get a cell. The order holds indexes
// into the carried list, so any removal from that list makes entries_ stale and calls for a
// rebuild.
void InventoryState::BuildItemList(int32_t tab) {
  tab_ = tab;
  count_ = total_ = 0;
  const PtrArray<CarriedItem>& carried = bound.hero->items;
  ValueArray<int32_t> order;
  ValueArray<uint32_t> keys;
  for (int i = 0; i < carried.Count(); ++i) {
    if (carried.At(i)->item == nullptr || carried.At(i)->item->kind == kItemQuest) continue;
    order.Add(i);
    // One key per ordered entry keeps the two arrays the same length for the sort.
    keys.Add(0);
  }
  // Has to run before the quest items are appended, since order.Count() must cover only the
  // entries that have a key.
  SubtypeThenPowerOrder(Data(order), Data(keys), order.Count(),
                        [&carried](int32_t i) -> const Item& { return *carried.At(i)->item; });
  // Quest items follow the sorted ones in the order they were picked up into the carried list;
  // they have no keys and are not sorted.
  for (int i = 0; i < carried.Count(); ++i) {
    if (carried.At(i)->item != nullptr && carried.At(i)->item->kind == kItemQuest) order.Add(i);
  }
  int32_t n = 0;
  for (int32_t index : order) {
    if (!ItemTabHolds(tab_, carried.At(index)->item->kind)) continue;
    ++n;
    // n counts from 1 and goes on after the page is full, so total_ covers the whole tab. With 12
    // cells and pageStart_ 12, the matches 13 to 24 are added.
    if (count_ < pageSize_ && n > pageStart_) AddEntry(index);
  }
  total_ = n;
}

void InventoryState::AddEntry(int32_t carriedIndex) {
  const CarriedItem* e = bound.hero->items.At(carriedIndex);
  const int32_t k = count_;
  const GridPoint p = GridIconPos(grid_, k);
  Sprite* icon = bound.world->Tiles().GetTile(kItemTileKind, itemsLayer_, p.x, p.y, kIconDepth, e->item->icon, kFaded);
  if (icon != nullptr) icon->SetAlpha(0);
  // The entry takes its cell even when no icon could be made, so cells and entries_ stay in step.
  entries_[count_++] = carriedIndex;
  // Compared by pointer, not by item: of two identical armours only the one actually worn is
  // marked.
  if (e == bound.hero->Armor) DrawArmourSlot(k);
  if (e == bound.hero->Shield) DrawShieldSlot(k);
}

// Deleting the layer's sprites takes the worn markers and the message with them, so those pointers
// are dropped too; otherwise DrawWornSlot would delete a marker a second time. selection_ is kept,
// which lets the cursor stay near a used or dropped item.
void InventoryState::ClearSelection() {
  itemsLayer_->DeleteAllSprites();
  markers_[kSlotArmour] = markers_[kSlotShield] = nullptr;
  message_.Forget();
  count_ = 0;
}

CarriedItem* InventoryState::Selected() const { return EntryAt(selection_); }

// ---- tabs and pages ----

void InventoryState::NextTab() {
  // The tab after the quest tab is the weapons again. The page goes back to 0 first because
  // SelectTab builds from pageStart_.
  const int32_t next = tab_ + 1;
  pageStart_ = 0;
  SelectTab(next > kTabQuest ? kTabWeapons : next);
}

// Rebuilds the panel for a tab at the current pageStart_, which is why paging calls it with the
// same tab. The old sprites go before the new list is built, and the title comes after it because
// BuildItemList sets tab_. The selection returns to the first cell.
void InventoryState::SelectTab(int32_t tab) {
  for (int32_t i = 0; i < kItemTabCount; ++i) tabVars_[i] = i == tab ? 1 : 0;
  ClearSelection();
  selection_ = 0;
  BuildItemList(tab);
  SetTitle();
  WriteTabVars();
  ShowItemDetails();
  form_->Draw();
}

void InventoryState::WriteTabVars() {
  for (int32_t i = 0; i < kItemTabCount; ++i) form_->SetVar(kItemTabVars[i], tabVars_[i]);
}

void InventoryState::TabCommand(int32_t tab) {
  // A tap on the open tab keeps its page and selection.
  if (tab == tab_) return;
  pageStart_ = 0;
  SelectTab(tab);
}

void InventoryState::CmdRight() {
  // Stops when nothing lies beyond this page. With 12 cells and pageStart_ 12, a total of 24 stays
  // put, while 25 moves on to a page with one item.
  if (pageStart_ >= total_ - pageSize_) return;
  pageStart_ += pageSize_;
  SelectTab(tab_);
}

void InventoryState::CmdLeft() {
  if (pageStart_ <= 0) return;
  pageStart_ -= pageSize_;
  SelectTab(tab_);
}

// ---- details ----

void InventoryState::ShowItemDetails() {
  if (count_ == 0) {
    for (const char* name : kBlanked) SetControlText(form_, name, " ");
    form_->Draw();
    return;
  }
  // The list may have shrunk under the selection: after the last of 5 entries is used up,
  // selection_ is 4 and count_ is 4, so it becomes 3.
  if (selection_ >= count_) selection_ = count_ - 1;
  if (selection_ < 0) selection_ = 0;
  const CarriedItem* e = Selected();
  const Item& item = *e->item;
  SetControlText(form_, "MONEY", MoneyText(e->uses, item.price, item.uses).s);
  SetControlText(form_, "DESC", Format("%s", item.description != nullptr ? item.description : "").s);
  SetControlText(form_, "NAME", Format("%s", NameOf(e)).s);
  // The line is the caller's to free, and is released only after Format has copied it.
  char* line = bound.world->DescribeItem(item.Uid(), e->uses);
  SetControlText(form_, "DATA1", line != nullptr ? Format("%s", line).s : "");
  MemFree(line);
  form_->Draw();
}

// ---- the cursor and the grid ----

void InventoryState::PlaceCursor() { PlaceGridCursor(cursor_, grid_, selection_); }

bool InventoryState::CursorAtSelection() const { return GridCursorAt(cursor_, grid_, selection_); }

void InventoryState::MoveBy(int32_t key) {
  const GridMove m = MoveInGrid(key, selection_, count_, pageStart_, total_, pageSize_, grid_.perRow);
  if (m.rebuild) {
    // The new page start must be set before SelectTab builds the page, and the new selection after
    // it, because SelectTab sets selection_ to 0.
    pageStart_ = m.pageStart;
    SelectTab(tab_);
  }
  selection_ = m.selection;
  if (m.refresh) ShowItemDetails();
}

bool InventoryState::HitItems(int32_t x, int32_t y) {
  const int32_t hit = GridHit(grid_, itemsBox_, count_, x, y);
  // A tap outside the filled cells leaves the selection as it was.
  if (hit >= 0) selection_ = hit;
  return hit >= 0;
}

void InventoryState::TickItems() {
  PlaceCursor();
  TickButtons();
  message_.Tick();
}

// The buttons are looked up every tick; a form without one skips it.
void InventoryState::TickButtons() {
  const GridButtons b = GridButtonsFor(pageStart_, pageSize_, total_);
  // Both results are taken before the test; calling the two inside the || would leave the left
  // button untouched whenever the right one returned true.
  const bool right = SetControlEnabled(form_, "rightbutton", b.right);
  const bool left = SetControlEnabled(form_, "leftbutton", b.left);
  if (right || left) form_->Draw();
}

// ---- keys and the pen ----

void InventoryState::OnKeyItems(int32_t key) {
  // The key that closes a message does nothing else.
  if (message_.Dismiss()) return;
  if (key == kKeyUse || key == kKeyUseB) {
    CmdUse();
  } else if (key == kKeyNextTab) {
    NextTab();
  } else if (key == kKeyBack || key == kKeyBackB) {
    ShowPanel(kPanelMain, 0);
    return;
  }
  // CmdUse and NextTab fall through to here. A move waits until TickItems has brought the cursor
  // to the selection, and none is made while the question is open.
  if (Left() || confirm_ != nullptr || !CursorAtSelection()) return;
  MoveBy(key);
}

void InventoryState::OnPenItems(int32_t kind, int32_t x, int32_t y) {
  if (confirm_ != nullptr) {
    OnPenConfirm(kind, x, y);
    return;
  }
  if (kind != 4 || message_.Dismiss()) return;
  TapForm(x, y, kItemCommands, int32_t(sizeof kItemCommands / sizeof kItemCommands[0]));
  // The command just run may have opened the question, changed the panel or emptied the list, so
  // all that is checked again before the tap is tried on the grid.
  if (Left() || confirm_ != nullptr || panel_ != kPanelItems || count_ == 0) return;
  HitItems(x, y);
  ShowItemDetails();
}

void InventoryState::CmdUse() {
  UseSelected();
  ShowItemDetails();
}

// ---- worn pieces ----

// The marker moves to entry's cell; an icon made for the main panel is
// made anew for the piece now worn and stays hidden until that panel.
void InventoryState::DrawWornSlot(int32_t slot, int32_t entry) {
  if (markers_[slot] != nullptr) itemsLayer_->DeleteSprite(markers_[slot]);
  // An icon is remade only if the main panel had already made one, and from Worn(slot), so the
  // caller must set the new piece first, as ToggleWorn does.
  if (icons_[slot] != nullptr && Worn(slot) != nullptr) {
    cursorLayer_->DeleteSprite(icons_[slot]);
    icons_[slot] = MakeWornIcon(slot);
    if (icons_[slot] != nullptr) {
      icons_[slot]->SetFlags(INVISIBLE);
      icons_[slot]->SetAlpha(int32_t(cursorLayer_->Alpha()));
    }
  }
  // The cell of an entry: with 4 per row, entry 6 lies in column 2 of row 1.
  const int32_t column = entry % grid_.perRow, row = entry / grid_.perRow;
  markers_[slot] =
      itemsLayer_->AddSpriteFromFile(kMarkerFile, column * grid_.cellW, row * grid_.cellH, kMarkerDepth, 0, 0, 0);
}

// Takes the piece off but leaves it in the carried list. Both the marker here and the icon on the
// cursor layer go.
void InventoryState::ClearWornSlot(int32_t slot) {
  if (markers_[slot] != nullptr) itemsLayer_->DeleteSprite(markers_[slot]);
  if (icons_[slot] != nullptr) cursorLayer_->DeleteSprite(icons_[slot]);
  markers_[slot] = icons_[slot] = nullptr;
  Worn(slot) = nullptr;
  Play("sfx\\giveitem.wav");
}

// Choosing the worn piece takes it off; choosing another replaces it without a separate step. The
// slot also indexes the two message tables.
void InventoryState::ToggleWorn(int32_t slot, int32_t entry) {
  CarriedItem* e = EntryAt(entry);
  if (Worn(slot) == e) {
    ShowMessage(Format(kTakenOff[slot], NameOf(e)).s);
    ClearWornSlot(slot);
    return;
  }
  Worn(slot) = e;
  DrawWornSlot(slot, entry);
  ShowMessage(Format(kPutOn[slot], NameOf(e)).s);
  Play("sfx\\getitem.wav");
}

// ---- using ----

void InventoryState::UseSelected() {
  const CarriedItem* e = Selected();
  // While a message shows, nothing is used, so a second press cannot spend another item behind it.
  if (count_ == 0 || e == nullptr || bound.hero->items.Count() == 0 || message_.Shown()) return;
  switch (e->item->kind) {
    case kItemMagic: UseMagicItem(); break;
    case kItemArmour: ToggleArmour(selection_); break;
    case kItemShield: ToggleShield(selection_); break;
    default: ShowMessage("You cannot use it\nright now!"); break;
  }
}

void InventoryState::UseMagicItem() {
  Hero* hero = bound.hero;
  const Item& item = *Selected()->item;
  // Bonus knowledge counts: 3 of the hero's own and a plus of 2 are enough for an item that asks
  // 5.
  if (hero->nKnw + hero->plusKnw < int32_t(item.knowledge)) {
    ShowMessage("You don't know\nhow to use it...");
  } else if (item.subtype != 0) {
    DrinkPotion();
  } else if (hero->nHth < hero->nHthMax) {
    Play(item.uses < kHealingBookUses ? "sfx\\magic\\drink.wav" : "sfx\\book.wav");
    hero->AddHealth(item.power);
    ConsumeSelected();
    // Shown after ConsumeSelected, whose ClearSelection would wipe a message put up earlier.
    // DrinkPotion keeps the same order.
    ShowMessage(Format("Your Health is now\n%d : %d", hero->nHth, hero->nHthMax).s);
  } else {
    ShowMessage("You are at full Health!");
  }
}

void InventoryState::DrinkPotion() {
  const Item& item = *Selected()->item;
  if (item.subtype < 1 || item.subtype > kPotionKinds) return;
  // A reference into the hero, so the assignment below sets the bonus itself. A bonus that is not
  // 0 refuses a second potion of that kind, and the potion is not spent.
  int32_t& plus = bound.hero->*kPotions[item.subtype - 1].plus;
  if (plus != 0) {
    ShowMessage("You have already used\nsuch potion!");
    return;
  }
  plus = item.power;
  ConsumeSelected();
  ShowBonusMessage(item.subtype);
  Play("sfx\\magic\\drink.wav");
}

void InventoryState::ShowBonusMessage(int32_t kind) {
  if (kind < 1 || kind > kPotionKinds) return;
  const Potion& p = kPotions[kind - 1];
  ShowMessage(Format(p.message, bound.hero->*p.plus).s);
}

// The hero's ConsumeItem removes a used-up entry through the one removal
// function, so the item in hand and the worn pieces never point at it.
void InventoryState::ConsumeSelected() {
  // Only a result of 1 calls for a new list; otherwise the cells stand, and the ShowItemDetails in
  // CmdUse brings the text up to date.
  if (bound.hero->ConsumeItem(Selected()) != 1) return;
  ClearSelection();
  BuildItemList(tab_);
  ShowItemDetails();
}

void InventoryState::ShowMessage(const char* text) {
  lastMessage_ = Format("%s", text);
  // The view's middle is turned into layer coordinates: a 320 wide view and a layer at x 20 give
  // 140.
  message_.Show(itemsLayer_, font_, text, bound.game->GetView()->W() / 2 - itemsLayer_->x);
}

// ---- dropping ----

void InventoryState::DropSelected() {
  CarriedItem* e = Selected();
  if (count_ == 0 || e == nullptr) return;
  // Items marked to be kept and those with unlimited uses are refused before anything else. A worn
  // piece is only taken off by the first drop; a second one asks the question.
  if (e->item->keep != 0 || e->item->uses >= kItemUsesUnlimited) {
    ShowMessage("You shouldn't drop it!");
  } else if (e == Worn(kSlotArmour) || e == Worn(kSlotShield)) {
    const int32_t slot = e == Worn(kSlotArmour) ? kSlotArmour : kSlotShield;
    ShowMessage(Format(kTakenOff[slot], NameOf(e)).s);
    ClearWornSlot(slot);
  } else {
    ConfirmDrop(NameOf(e));
  }
}

// While confirm_ is set, OnPenItems hands all pen events to the question, so the selection Drop
// acts on is still the one asked about.
void InventoryState::ConfirmDrop(const char* itemName) {
  const View* view = bound.game->GetView();
  confirmLayer_->SetPos((view->W() - 204) / 2, view->H() == kLongSide ? 180 : 100);
  confirm_ = new UiForm(confirmLayer_, "menus/io/confirm_reset.def");
  confirmPenDown_ = false;
  confirm_->Draw();
  SetControlText(confirm_, "question", Format("Do you want to drop\n%.200s?", itemName).s);
  confirm_->Draw();
}

// Through the one removal function: the item in hand and the worn pieces
// never point at a dropped entry.
void InventoryState::Drop() {
  CarriedItem* e = Selected();
  if (e == nullptr) return;
  Play("sfx\\giveitem.wav");
  // The entry must not be used after this, and the indexes in entries_ may no longer fit the
  // carried list, hence the rebuild.
  bound.hero->RemoveCarriedItem(e);
  ClearSelection();
  BuildItemList(tab_);
  ShowItemDetails();
}

// Needs an open question. Setting confirm_ to null is what gives the input back to the items
// panel.
void InventoryState::CloseConfirm() {
  confirm_->Release();
  confirmLayer_->DeleteAllSprites();
  delete confirm_;
  confirm_ = nullptr;
}

void InventoryState::RunConfirmCommand(const char* command) {
  // The answer is read before CloseConfirm, since the command text was handed out by the form that
  // is about to be deleted. Any other command leaves the question open.
  const bool yes = strcmp(command, "*YES") == 0;
  if (!yes && strcmp(command, "*NO") != 0) return;
  CloseConfirm();
  if (yes) Drop();
}

// Released keys only.
void InventoryState::OnKeyConfirm(int32_t pressed, int32_t key) {
  if (pressed != 2) return;
  const char* command = "";
  const int r = confirm_->HandleEvent(kUiKey, key, &command);
  if (r == kUiCommand) {
    RunConfirmCommand(command);
  } else if (r == kUiFocusMoved) {
    confirm_->Draw();
  } else if (r == kUiNotHandled) {
    // A key the form did not take gives focus to its first control if none had it.
    if (confirm_->CurrentPage() != nullptr && confirm_->CurrentPage()->FocusedControl() == nullptr) {
      confirm_->FocusFirst();
      confirm_->Draw();
    }
    // The shortcut keys answer only when the form did not handle them. This has to stay last, as
    // it deletes the form.
    if (key == kKeyUse) RunConfirmCommand("*YES");
    else if (key == kKeyBack) RunConfirmCommand("*NO");
  }
}

// The pen-up answers only after a pen-down inside the question's layer: the
// tap that asked ends over it too.
void InventoryState::OnPenConfirm(int32_t kind, int32_t x, int32_t y) {
  const Layer* c = confirmLayer_;
  const intptr_t point = UiPoint(x - c->x, y - c->y);
  const char* command = "";
  if (kind == 3 || kind == 4) {
    if (kind == 4 && x >= c->x && x < c->x + c->w && y >= c->y && y < c->y + c->h) confirmPenDown_ = true;
    if (confirm_->HandleEvent(kUiPenMove, point, &command) == kUiFocusMoved) confirm_->Draw();
    return;
  }
  if (kind != 5 || !confirmPenDown_) return;
  // Focus is dropped before the tap is tried, and the tap comes last because its command may
  // delete confirm_.
  if (confirm_->HandleEvent(kUiDropFocus, point, &command) == kUiFocusMoved) confirm_->Draw();
  if (confirm_->HandleEvent(kUiTap, point, &command) == kUiCommand) RunConfirmCommand(command);
}
