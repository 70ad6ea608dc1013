/*
 * Runs the shop screen, either selling the world's stock to the hero or buying what he carries.
 * Enter reads the parameters and Setup builds layers, form and list; keys and pen then change the
 * selection or run a command, while Tick moves the cursor, updates the page buttons and fades. The
 * entries hold the current page only: selection_ counts within it, pageStart_ and total_ over the
 * whole list. When BuildItemList returns 0 the game has been switched to another state, so the
 * caller must return at once.
 */
#include "screens/shop_state.h"

#include <cstdio>
#include <cstring>

#include "engine/application.h"
#include "engine/heap.h"
#include "engine/ini_file.h"
#include "game/game.h"
#include "game/game_states.h"
#include "game/item.h"
#include "game/world.h"
#include "gfx/font.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/text_layout.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "playfield/tile_cache.h"
#include "screens/screen_layers.h"
#include "sound/vt_sound.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"

using namespace SpriteFlags;

namespace {

constexpr int kShopStateIndex = 6;
// The cursor lies between the form and the icons, and the confirm box above them all.
constexpr uint32_t kCoverZ = 965, kFormZ = 1000, kCursorZ = 1001, kItemsZ = 1002, kConfirmZ = 11002;
constexpr int32_t kConfirmW = 203, kConfirmH = 106, kConfirmY = 80;
constexpr int32_t kIconDepth = 10, kCountDepth = 3000;
constexpr int kItemTileKind = 10;
constexpr uint32_t kFaded = ALPHA_LAYER | ALPHA_AUTO;
constexpr int32_t kLongSide = 480;
constexpr size_t kNameMax = 63;  // NAME: the name, cut, and the price whole
constexpr int32_t kKeyHotkeyA = 8, kKeySelect = 6, kKeyNextTab = 9, kKeyBack = 11, kKeyBackB = 5;

// Texts up to a screenful: every formatted text goes through here.
struct Text {
  char s[256];
};

template <typename... Args>
Text Format(const char* format, Args... args) {
  Text t;
  // Longer text is cut at 255 characters. The result is a plain value, so the s of an unnamed one
  // is good only until the calling statement ends.
  snprintf(t.s, sizeof t.s, format, args...);
  return t;
}

// By the shop's category 1..6; any other category takes the last.
constexpr const char* kNothingToSell[] = {
    "You have no weapons to sell.",     "You have no wand to sell.", "You have no magic items to sell.",
    "You have no armor to sell.",       "You have no shield to sell.", "You have no items to sell.",
};
// Indexed by category - 1; armour and shields are listed together and so share a title.
constexpr const char* kBuyTitles[] = {"Buy Weapons", "Buy Magic Wands", "Buy Magic Items",
                                      "Buy Armor",   "Buy Armor",       "Buy Items"};

constexpr const char* kBlanked[] = {"DESC", "NAME", "PRICE", "DATA1"};

// Guards the tables indexed by category - 1 and the tab lookup in SetupForm.
bool InCategories(int32_t c) { return c >= kItemWeapon && c <= kItemQuest; }

void Click() { PlayClick(); }

Layer* AddLayer(View* view, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t z) {
  return AddScreenLayer(view, x, y, w, h, z);
}

void DeleteLayer(Layer** layer) { DeleteScreenLayer(layer); }

void FadeLayer(Layer* layer) {
  // Starts the layer invisible; TickFade then raises it by 1 a tick.
  layer->SetFlagsAll(kFaded);
  layer->SetAlpha(0);
}

// The name cut so that the price always shows whole.
Text NameWithPrice(const char* name, int32_t price) {
  const Text suffix = Format(" - %d gold", price);
  // A price of 250 gives " - 250 gold", 11 characters, which leaves 52 for the name. The longest
  // possible int makes a suffix of 19, so the room never falls below 44.
  const size_t room = kNameMax - strlen(suffix.s);
  return Format("%.*s%s", int(room), name != nullptr ? name : "", suffix.s);
}

template <typename T>
T* Data(ValueArray<T>& a) {
  return const_cast<T*>(a.begin());
}

GameState* MakeShopState() { return new ShopState; }

}  // namespace

// The buying and the selling form share this table; handlers that fit only one of them test buy_
// themselves.
const ShopState::CommandEntry ShopState::kCommands[] = {
    {"*BUY", &ShopState::CmdBuy},
    {"*SELL", &ShopState::CmdSell},
    {"*CHANGE", &ShopState::CmdChange},
    {"*BACK", &ShopState::CmdBack},
    {"*RIGHT", &ShopState::CmdRight},
    {"*LEFT", &ShopState::CmdLeft},
    {"*TABWEAPON", &ShopState::CmdTabWeapon},
    {"*TABWAND", &ShopState::CmdTabWand},
    {"*TABITEM", &ShopState::CmdTabItem},
    {"*TABARMOR", &ShopState::CmdTabArmor},
    {"*TABQUEST", &ShopState::CmdTabQuest},
};

ShopState::~ShopState() { Cleanup(); }

// ---- entering and leaving ----

void ShopState::Enter(intptr_t arg) {
  // Frees what an earlier entry may have left, before the pointers are overwritten.
  Cleanup();
  ScreenState::Enter(arg);
  Hero* hero = bound.hero;
  if (hero->nMoney > kMoneyMax) hero->nMoney = kMoneyMax;
  const ShopParams* params = reinterpret_cast<const ShopParams*>(arg);
  const ShopParams none;
  // Without parameters the defaults of ShopParams apply. none is declared outside the if because
  // params points at it for the rest of the setup.
  if (params == nullptr) params = &none;
  merchant_ = params->merchant;
  category_ = int32_t(params->category);
  maxTier_ = int32_t(params->maxTier);
  buy_ = params->buy != 0 ? 1 : 0;
  // second_ is a further category to list when buying. It equals the first here, which adds
  // nothing, until SetBuyTitle pairs armour with shields.
  tab_ = second_ = category_;
  leaving_ = selection_ = 0;
  // The layout, the items box and the page size have to be known before Setup, which places layers
  // and icons by them.
  grid_ = ReadGridLayout(bound.world->Graphics(), "shop");
  itemsBox_ = GridItemsBox(grid_);
  pageSize_ = GridPageSize(grid_.perRow);
  Setup();
}

void ShopState::Setup() {
  lists_ = new Lists;
  CreateLayers();
  messageFont_ = new Font;
  messageFont_->Load("font_rpg_blk");
  smallFont_ = new Font;
  smallFont_->Load("font1");
  pageStart_ = total_ = 0;
  for (int32_t& v : tabVars_) v = 0;
  SetupForm();
  cursor_ = AddGridCursor(cursorLayer_, grid_);
  // With 0 the game is already on its way to the story screen, and what follows would use a form
  // and layers that Cleanup has taken away.
  if (BuildItemList(tab_) == 0) return;
  ShowDetails();
  // Comes after ShowDetails has drawn the form, so the new sprites take the fade's flags and alpha
  // too.
  FadeInFromZero();
}

void ShopState::CreateLayers() {
  View* view = bound.game->GetView();
  const int32_t w = view->W(), h = view->H();
  const GridBox c = GridCursorBox(grid_);
  coverLayer_ = AddLayer(view, 0, 0, w, h, kCoverZ);
  AddGridCovers(coverLayer_, w, h);
  formLayer_ = AddLayer(view, grid_.layerX, grid_.layerY, grid_.layerW, grid_.layerH, kFormZ);
  cursorLayer_ = AddLayer(view, c.x, c.y, c.w, c.h, kCursorZ);
  itemsLayer_ = AddLayer(view, itemsBox_.x, itemsBox_.y, itemsBox_.w, itemsBox_.h, kItemsZ);
  confirmLayer_ = AddLayer(view, w / 2 - 101, kConfirmY, kConfirmW, kConfirmH, kConfirmZ);
}

void ShopState::SetupForm() {
  form_ = new UiForm(formLayer_, buy_ != 0 ? "menus/inv/shop_buy.def" : "menus/inv/shop_sell.def");
  // tab_ has two meanings: when buying it stays an item category, when selling it becomes the
  // number of a tab.
  if (buy_ != 0) form_->SetVar("ChangeTab", 1);
  else tab_ = ItemTabOfCategory(category_);
  // A category outside the known ones leaves all tabs unlit.
  if (InCategories(category_)) tabVars_[ItemTabOfCategory(category_)] = 1;
  WriteTabVars();
}

void ShopState::FadeInFromZero() {
  // The covers and the confirm layer are left out and do not fade.
  FadeLayer(cursorLayer_);
  FadeLayer(itemsLayer_);
  FadeLayer(formLayer_);
}

void ShopState::Leave(const char*) { Cleanup(); }

// Safe to repeat: everything deleted is forgotten.
void ShopState::Cleanup() {
  delete lists_;
  lists_ = nullptr;
  // Must run while the confirm layer still exists, since CloseConfirm empties it. In the same way
  // the form is released before its layer goes and deleted after.
  if (confirm_ != nullptr) CloseConfirm();
  if (form_ != nullptr) form_->Release();
  DeleteLayer(&coverLayer_);
  DeleteLayer(&cursorLayer_);
  DeleteLayer(&itemsLayer_);
  DeleteLayer(&formLayer_);
  DeleteLayer(&confirmLayer_);
  // These sprites went with their layers, so the pointers are only dropped; message_ is reset for
  // the same reason.
  cursor_ = owned_ = nullptr;
  message_.Reset();
  delete messageFont_;
  delete smallFont_;
  messageFont_ = smallFont_ = nullptr;
  delete form_;
  form_ = nullptr;
}

// ---- the list ----

void ShopState::ClearCursor() {
  // Removes the icons, the owned count and a message box alike, as all three live in this layer.
  // That is why message_ and owned_ are forgotten below.
  itemsLayer_->DeleteAllSprites();
  lists_->entries.Clear();
  message_.Forget();
  owned_ = nullptr;
}

int ShopState::BuildItemList(int32_t tab) {
  tab_ = tab;
  ClearCursor();
  total_ = 0;
  if (buy_ != 0) ListBuyCandidates();
  else ListSellCandidates();
  // Looks at everything carried, not at the tab's list: an empty tab keeps the shop open, an empty
  // bag ends the visit.
  if (buy_ == 0 && bound.hero->items.Count() == 0) return SwitchToStory();
  return 1;
}

int ShopState::SwitchToStory() {
  // Category 1 takes entry 0 and 6 takes entry 5; any other category also takes entry 5.
  const int32_t i = InCategories(category_) ? category_ - 1 : kItemQuest - 1;
  // The text travels as the state's argument. It is a constant, so it outlives this screen.
  Owner()->SwitchState("Story", intptr_t(kNothingToSell[i]));
  return 0;
}

void ShopState::ListSellCandidates() {
  SetInventoryTitle(tab_);
  const PtrArray<CarriedItem>& carried = bound.hero->items;
  lists_->sell.Clear();
  lists_->keys.Clear();
  for (int i = 0; i < carried.Count(); ++i) {
    // Quest items get no sort key. They are held back here and added after the ordering, in the
    // order they are carried.
    if (carried.At(i)->item->kind == kItemQuest) continue;
    lists_->sell.Add(carried.At(i));
    lists_->keys.Add(SellOrderKey(*carried.At(i)->item));
  }
  // Reorders the items by their keys, so both arrays must have the same length and matching
  // indexes at this point.
  ExchangePass(Data(lists_->sell), Data(lists_->keys), lists_->sell.Count());
  for (int i = 0; i < carried.Count(); ++i) {
    if (carried.At(i)->item->kind == kItemQuest) lists_->sell.Add(carried.At(i));
  }
  for (CarriedItem* e : lists_->sell) {
    const Item& item = *e->item;
    // Items without a price and those marked keep are not offered, though they still count as
    // carried.
    if (ItemTabHolds(tab_, item.kind) && item.price != 0 && item.keep == 0) AddEntry(e->item, e->uses, e);
  }
}

void ShopState::ListBuyCandidates() {
  // Has to come before the loop, because it sets second_, which the group filter reads.
  SetBuyTitle(tab_);
  lists_->buy.Clear();
  lists_->keys.Clear();
  const PtrArray<ItemGroup>& groups = bound.world->ItemGroups();
  for (int g = 0; g < groups.Count(); ++g) {
    const ItemGroup& group = *groups.At(g);
    if (group.category != tab_ && group.category != second_) continue;
    for (int i = 0; i < group.items.Count(); ++i) {
      Item* item = group.items.At(i);
      // A price of 0 means not for sale, and maxTier_ limits how good this merchant's stock gets.
      if (item->price == 0 || item->tier > maxTier_) continue;
      lists_->buy.Add(item);
      lists_->keys.Add(BuyOrderKey(*item));
    }
  }
  ExchangePass(Data(lists_->buy), Data(lists_->keys), lists_->buy.Count());
  // The null in place of a carried item marks stock: PriceOf then asks the full price.
  for (Item* item : lists_->buy) AddEntry(item, item->uses, nullptr);
}

// Counts every listed candidate; the page takes those after its start.
void ShopState::AddEntry(Item* item, int32_t uses, CarriedItem* carried) {
  ++total_;
  // With a page of 12 and a start of 12, candidates 1 to 12 are passed over, 13 to 24 are listed
  // and later ones are only counted.
  if (lists_->entries.Count() >= pageSize_ || total_ <= pageStart_) return;
  // The count before the entry is added is also its cell in the grid.
  const GridPoint p = GridIconPos(grid_, lists_->entries.Count());
  Sprite* icon = bound.world->Tiles().GetTile(kItemTileKind, itemsLayer_, p.x, p.y, kIconDepth, item->icon, kFaded);
  // An entry without an icon is still listed, so entries and cells keep the same numbers.
  if (icon != nullptr) icon->SetAlpha(0);
  lists_->entries.Add({item, uses, carried});
}

void ShopState::SetBuyTitle(int32_t tab) {
  // Either of the two brings in the other, so a shop for armour also lists shields and the
  // reverse.
  if (tab == kItemArmour) second_ = kItemShield;
  if (tab == kItemShield) second_ = kItemArmour;
  if (InCategories(tab)) SetControlText(form_, "TITLE", kBuyTitles[tab - 1]);
}

void ShopState::SetInventoryTitle(int32_t tab) { SetControlText(form_, "TITLE", ItemTabTitle(tab)); }

// ---- tabs and pages ----

void ShopState::NextTab() {
  ClearCursor();
  selection_ = pageStart_ = 0;
  const int32_t next = tab_ + 1;
  // After the quest tab it starts again at the weapons.
  SelectTab(next > kTabQuest ? kTabWeapons : next);
}

void ShopState::SelectTab(int32_t tab) {
  if (bound.hero->items.Count() == 0) return;
  for (int32_t i = 0; i < kItemTabCount; ++i) tabVars_[i] = i == tab ? 1 : 0;
  ClearCursor();
  // pageStart_ is left alone on purpose: RebuildPage comes through here to show another page of
  // the same tab. Callers that change the tab set it to 0 themselves.
  selection_ = 0;
  if (BuildItemList(tab) == 0) return;
  if (buy_ == 0) SetInventoryTitle(tab);
  WriteTabVars();
  // Shows the tab variables just written; ShowDetails then fills in the texts and draws again.
  form_->Draw();
  ShowDetails();
}

void ShopState::WriteTabVars() {
  for (int32_t i = 0; i < kItemTabCount; ++i) form_->SetVar(kItemTabVars[i], tabVars_[i]);
}

void ShopState::RebuildPage() {
  if (buy_ == 0) {
    SelectTab(tab_);
    return;
  }
  BuildItemList(tab_);
  selection_ = 0;
  ShowDetails();
}

// ---- details ----

int32_t ShopState::PriceOf(int32_t index) const {
  const ShopEntry& e = lists_->entries.At(index);
  if (e.carried == nullptr) return e.item->price;
  // Selling starts from the item's value by usage, looked up through the hero's list, so the entry
  // must still be carried.
  const int32_t v = bound.hero->ItemValueByUsage(bound.hero->FindItemIndex(e.carried));
  if (e.item->kind == kItemQuest) return v;
  // The shop pays 6 tenths for its own category and 4 tenths for others, rounded down: a value of
  // 55 brings 33 or 22. Quest items, handled above, bring their full value.
  return e.item->kind == category_ ? v * 6 / 10 : v * 4 / 10;
}

int32_t ShopState::CountOwned() const {
  const Item* item = lists_->entries.At(selection_).item;
  int32_t n = 0;
  const PtrArray<CarriedItem>& carried = bound.hero->items;
  // Compares item pointers, so each carried piece counts as one however many uses it has left.
  for (int i = 0; i < carried.Count(); ++i) n += carried.At(i)->item == item ? 1 : 0;
  return n;
}

void ShopState::ShowDetails() {
  const Text money = Format("%d gold", bound.hero->nMoney);
  if (lists_->entries.Count() == 0) {
    for (const char* name : kBlanked) SetControlText(form_, name, " ");
    SetControlText(form_, "MONEY", money.s);
    form_->Draw();
    return;
  }
  // After the last entry of a page is sold the selection points past the end: with 5 entries and
  // selection 4, it moves to 3.
  if (selection_ >= lists_->entries.Count()) selection_ = lists_->entries.Count() - 1;
  if (selection_ < 0) selection_ = 0;
  const ShopEntry& e = lists_->entries.At(selection_);
  char* line = bound.world->DescribeItem(e.item->Uid(), e.carried != nullptr ? e.uses : 0);
  SetControlText(form_, "DATA1", line);
  // The description is handed over to the caller, so it is freed as soon as the control has been
  // given the text.
  MemFree(line);
  SetControlText(form_, "DESC", e.item->description);
  SetControlText(form_, "NAME", NameWithPrice(e.item->name, PriceOf(selection_)).s);
  SetControlText(form_, "MONEY", money.s);
  if (buy_ != 0) ShowOwnedCount();
  form_->Draw();
}

void ShopState::ShowOwnedCount() {
  // The old number is taken out first, or numbers would pile up. ClearCursor sets owned_ to null,
  // so no sprite is deleted twice.
  if (owned_ != nullptr) itemsLayer_->DeleteSprite(owned_);
  owned_ = smallFont_->CreateTextSprite(Format("%d", CountOwned()).s, 1000, 0, 0, kOutlineNone, kTextAlignLeft, -1, 0);
  const GridPoint p = GridCountPos(grid_, selection_);
  itemsLayer_->AddSprite(owned_, p.x, p.y, kCountDepth, 0, 0, 0);
}

// ---- the cursor and the grid ----

void ShopState::PlaceCursor() { PlaceGridCursor(cursor_, grid_, selection_); }

bool ShopState::CursorAtSelection() const { return GridCursorAt(cursor_, grid_, selection_); }

void ShopState::MoveBy(int32_t key) {
  const GridMove m = MoveInGrid(key, selection_, lists_->entries.Count(), pageStart_, total_, pageSize_, grid_.perRow);
  if (m.rebuild) {
    // The new start must be in place before the rebuild, which lists from it.
    pageStart_ = m.pageStart;
    RebuildPage();
  }
  // Set after the rebuild, because RebuildPage puts the selection back to 0.
  selection_ = m.selection;
  if (m.refresh) ShowDetails();
}

void ShopState::HitGrid(int32_t x, int32_t y) {
  const int32_t hit = GridHit(grid_, itemsBox_, lists_->entries.Count(), x, y);
  if (hit >= 0) selection_ = hit;
}

// ---- keys and the pen ----

void ShopState::OnKey(int32_t pressed, int32_t key, int32_t) {
  if (pressed != 1 || Left()) return;
  // The key that closes a message does nothing else, and makes no click.
  if (message_.Dismiss()) return;
  Click();
  if (confirm_ != nullptr) {
    OnConfirmKey(key);
    return;
  }
  if (key == kKeyHotkeyA || key == kKeySelect) BuyOrSell();
  else if (key == kKeyNextTab && buy_ == 0) NextTab();
  else if (key == kKeyBack || key == kKeyBackB) leaving_ = 1;
  // No further move until the cursor stands on the selected cell; Tick brings it there.
  if (Left() || confirm_ != nullptr || !CursorAtSelection()) return;
  MoveBy(key);
}

void ShopState::OnConfirmKey(int32_t key) {
  const char* command = "";
  const int r = confirm_->HandleEvent(kUiKey, key, &command);
  if (r == kUiNotHandled) {
    // With no control in focus, the first unhandled key gives the focus to the first one, so the
    // box can be worked by keys.
    if (confirm_->CurrentPage() != nullptr && confirm_->CurrentPage()->FocusedControl() == nullptr) {
      confirm_->FocusFirst();
      confirm_->Draw();
    }
    if (key == kKeyHotkeyA) RunConfirmCommand("*YES");
    else if (key == kKeyBack) RunConfirmCommand("*NO");
  } else if (r == kUiCommand) {
    RunConfirmCommand(command);
  } else if (r == kUiFocusMoved) {
    confirm_->Draw();
  }
}

void ShopState::RunConfirmCommand(const char* command) {
  const bool yes = strcmp(command, "*YES") == 0;
  // Any other command leaves the question open.
  if (!yes && strcmp(command, "*NO") != 0) return;
  // Closed before selling, since Sell can end in a switch to the story screen.
  CloseConfirm();
  if (yes) Sell();
}

void ShopState::OnPen(int32_t kind, int32_t x, int32_t y) {
  if (kind != 4 || Left()) return;
  Click();
  if (confirm_ != nullptr) OnPenConfirm(x, y);
  else OnPenMenu(x, y);
}

void ShopState::OnPenConfirm(int32_t x, int32_t y) {
  const char* command = "";
  // The form expects points relative to its layer: with the layer at x 58, a tap at 100 becomes
  // 42.
  const intptr_t point = UiPoint(x - confirmLayer_->x, y - confirmLayer_->y);
  if (confirm_->HandleEvent(kUiTap, point, &command) == kUiCommand) RunConfirmCommand(command);
}

void ShopState::OnPenMenu(int32_t x, int32_t y) {
  if (message_.Dismiss()) return;
  const char* command = "";
  if (form_->HandleEvent(kUiTap, UiPoint(x - grid_.layerX, y - grid_.layerY), &command) == kUiCommand) {
    RunCommand(command);
  }
  // The command just run may have left the shop, opened the question or emptied the list, and then
  // there is no cell to choose.
  if (Left() || confirm_ != nullptr || lists_->entries.Count() == 0) return;
  HitGrid(x, y);
  ShowDetails();
}

void ShopState::RunCommand(const char* command) {
  for (const CommandEntry& c : kCommands) {
    if (strcmp(command, c.name) == 0) {
      (this->*c.run)();
      return;
    }
  }
}

void ShopState::CmdBuy() {
  if (buy_ != 0) Buy();
}
void ShopState::CmdSell() {
  if (buy_ == 0) AskSell();
}
void ShopState::CmdChange() {
  if (buy_ == 0) NextTab();
}
void ShopState::CmdBack() { leaving_ = 1; }
void ShopState::CmdRight() {
  // With 30 items and pages of 12 the start goes 0, 12, 24 and stops there, since 24 is not below
  // 30 - 12 = 18.
  if (pageStart_ >= total_ - pageSize_) return;
  pageStart_ += pageSize_;
  RebuildPage();
}
void ShopState::CmdLeft() {
  if (pageStart_ <= 0) return;
  pageStart_ -= pageSize_;
  RebuildPage();
}
void ShopState::TabCommand(int32_t tab) {
  if (buy_ != 0) return;
  pageStart_ = 0;
  SelectTab(tab);
}
void ShopState::CmdTabWeapon() { TabCommand(kTabWeapons); }
void ShopState::CmdTabWand() { TabCommand(kTabWands); }
void ShopState::CmdTabItem() { TabCommand(kTabMagic); }
void ShopState::CmdTabArmor() { TabCommand(kTabArmour); }
void ShopState::CmdTabQuest() { TabCommand(kTabQuest); }

// ---- buying and selling ----

void ShopState::BuyOrSell() {
  if (buy_ != 0) Buy();
  else AskSell();
}

void ShopState::Buy() {
  if (lists_->entries.Count() == 0) return;
  Hero* hero = bound.hero;
  if (hero->items.Count() >= kCarryMax) {
    ShowMessage("You can't carry\nany more.");
    return;
  }
  const Item* item = lists_->entries.At(selection_).item;
  // Item and price are taken before the list is rebuilt, as entries does not survive that.
  const int32_t price = PriceOf(selection_);
  if (hero->nMoney < price) {
    ShowMessage("Sorry.\n You can't afford it.");
    return;
  }
  hero->nMoney -= price;
  bound.world->GiveItem(item->Uid());
  if (BuildItemList(tab_) == 0) return;
  // The message comes after the rebuild, because ClearCursor empties the layer the box is shown
  // in. The name is cut at 100 characters so the money still fits.
  ShowMessage(Format("You bought\n%.100s.\nYou still have %d gold.", item->name, hero->nMoney).s);
  ShowDetails();
}

void ShopState::AskSell() {
  if (itemsLayer_->Count() == 0 || lists_->entries.Count() == 0) return;
  ConfirmSell(lists_->entries.At(selection_).item->name);
}

void ShopState::ConfirmSell(const char* itemName) {
  const View* view = bound.game->GetView();
  confirmLayer_->SetPos((view->W() - 204) / 2, view->H() == kLongSide ? 180 : 100);
  confirm_ = new UiForm(confirmLayer_, "menus/io/confirm_reset.def");
  confirm_->Draw();
  // The text goes in after the first draw and shows with the second.
  SetControlText(confirm_, "question", Format("Do you want to sell\n%.200s ?", itemName).s);
  confirm_->Draw();
}

void ShopState::CloseConfirm() {
  confirm_->Release();
  confirmLayer_->DeleteAllSprites();
  delete confirm_;
  confirm_ = nullptr;
}

void ShopState::Sell() {
  if (lists_->entries.Count() == 0) return;
  Hero* hero = bound.hero;
  CarriedItem* entry = lists_->entries.At(selection_).carried;
  // The price has to be worked out before the item is removed, because PriceOf finds it in the
  // hero's list.
  hero->nMoney += PriceOf(selection_);
  hero->RemoveCarriedItem(entry);  // clears the worn armour, shield and the item in hand
  // The entries still point at the removed item, so they are dropped at once. Selling the last
  // thing carried then makes BuildItemList leave the shop.
  ClearCursor();
  if (BuildItemList(tab_) == 0) return;
  ShowDetails();
}

// ---- the message box ----

void ShopState::ShowMessage(const char* text) {
  // Turns the middle of the view into layer coordinates: a view 320 wide and a layer at x 20 give
  // 140.
  message_.Show(itemsLayer_, messageFont_, text, bound.game->GetView()->W() / 2 - itemsLayer_->x);
}

// ---- ticks ----

void ShopState::Tick() {
  if (Left()) return;
  TickButtons();
  PlaceCursor();
  TickFade();
  // TickFade may have switched to the walking state, and the message's layer is then gone.
  if (Left()) return;
  message_.Tick();
}

void ShopState::TickButtons() {
  const GridButtons b = GridButtonsFor(pageStart_, pageSize_, total_);
  // Both calls are made before the test; written inside the || the second would be skipped
  // whenever the first returned true.
  const bool right = SetControlEnabled(form_, "rightbutton", b.right);
  const bool left = SetControlEnabled(form_, "leftbutton", b.left);
  if (right || left) form_->Draw();
}

void ShopState::TickFade() {
  // Repeated every tick because each draw of the form brings new sprites without these flags.
  formLayer_->SetFlagsAll(kFaded);
  const int32_t step = leaving_ != 0 ? -1 : 1;
  formLayer_->AddAlpha(step);
  itemsLayer_->AddAlpha(step);
  // The three layers start at 0 and step together, so the cursor layer's alpha speaks for all. The
  // switch is the last step, since leaving deletes them.
  if (cursorLayer_->AddAlpha(step) == 0 && leaving_ != 0) Owner()->SwitchState("Walking", 0);
}

void RegisterShopState() { SetStateFactory(kShopStateIndex, MakeShopState); }
