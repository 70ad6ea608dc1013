// ShopState ("Shop"): a merchant's goods to buy, or the hero's carried
// items to sell, as a grid of icons with a cursor, a details panel and the
// buttons of the shop form, a message box and (selling) a yes/no question.
// The buy flag of the ShopParams picks the screen; Enter copies the
// params (the caller keeps its own). Leaving fades the screen out and
// enters "Walking"; a hero with nothing to sell is sent to "Story".
//
// The state owns, from Enter to Leave, its five layers in the game's view,
// the two forms, the two fonts and the page's entries; the sprites belong
// to their layers. The hero's entries on the sell screen are the hero's.
#pragma once

#include <cstdint>

#include "engine/value_array.h"
#include "game/action_arguments.h"
#include "game/screen_state.h"
#include "screens/item_grid.h"
#include "screens/message_box.h"

class Font;
class Item;
class Layer;
class Sprite;
class UiForm;
struct CarriedItem;

// One entry of the page: the item with its uses; carried is the hero's own
// entry on the sell screen, null on the buy screen.
struct ShopEntry {
  Item* item;
  int32_t uses;
  CarriedItem* carried;
};

class ShopState : public ScreenState {
 public:
  static constexpr int32_t kMoneyMax = 99999;
  static constexpr int32_t kCarryMax = 1000;  // entries the hero can hold

  ShopState() = default;
  ~ShopState() override;

  void Enter(intptr_t params) override;  // a ShopParams*
  void Leave(const char* nextName) override;
  void Tick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;

  // The selected entry's price: the item's price when buying; when selling
  // the entry's value by its uses, in full for a quest item, 6/10 of it in
  // the shop's own category, else 4/10.
  int32_t PriceOf(int32_t index) const;
  // How many of the hero's entries are the selected item.
  int32_t CountOwned() const;

  // ---- what tests look at ----
  bool Buying() const { return buy_ != 0; }
  bool LeavingFlag() const { return leaving_ != 0; }
  int32_t Selection() const { return selection_; }
  int32_t Tab() const { return tab_; }
  int32_t SecondCategory() const { return second_; }
  int32_t EntryCount() const { return lists_ != nullptr ? lists_->entries.Count() : 0; }
  const ShopEntry& EntryAt(int32_t i) const { return lists_->entries.At(i); }
  int32_t PageSize() const { return pageSize_; }
  int32_t PageStart() const { return pageStart_; }
  int32_t Total() const { return total_; }
  int32_t TabVar(int32_t tab) const { return tabVars_[tab]; }
  const GridLayout& Grid() const { return grid_; }
  UiForm* Form() const { return form_; }
  UiForm* Confirm() const { return confirm_; }
  Layer* ItemsLayer() const { return itemsLayer_; }
  Layer* CursorLayer() const { return cursorLayer_; }
  Layer* FormLayer() const { return formLayer_; }
  Layer* ConfirmLayer() const { return confirmLayer_; }
  Layer* CoverLayer() const { return coverLayer_; }
  Sprite* Cursor() const { return cursor_; }
  Sprite* OwnedCount() const { return owned_; }
  const MessageBox& Message() const { return message_; }

 private:
  using Command = void (ShopState::*)();
  struct CommandEntry {
    const char* name;
    Command run;
  };
  static const CommandEntry kCommands[];

  void Setup();
  void CreateLayers();
  void SetupForm();
  void FadeInFromZero();
  void Cleanup();
  void ClearCursor();
  int BuildItemList(int32_t tab);
  void ListSellCandidates();
  void ListBuyCandidates();
  void AddEntry(Item* item, int32_t uses, CarriedItem* carried);
  int SwitchToStory();
  void SetBuyTitle(int32_t tab);
  void SetInventoryTitle(int32_t tab);
  void NextTab();
  void SelectTab(int32_t tab);
  void WriteTabVars();
  void RebuildPage();
  void Buy();
  void AskSell();
  void BuyOrSell();
  void ShowDetails();
  void ShowOwnedCount();
  void PlaceCursor();
  bool CursorAtSelection() const;
  void MoveBy(int32_t key);
  void HitGrid(int32_t x, int32_t y);
  void OnPenMenu(int32_t x, int32_t y);
  void OnPenConfirm(int32_t x, int32_t y);
  void OnConfirmKey(int32_t key);
  void RunConfirmCommand(const char* command);
  void RunCommand(const char* command);
  void ShowMessage(const char* text);
  void ConfirmSell(const char* itemName);
  void CloseConfirm();
  void Sell();
  void TickButtons();
  void TickFade();
  bool Left() const { return formLayer_ == nullptr; }  // Leave ran (a switch inside)

  void CmdBuy();
  void CmdSell();
  void CmdChange();
  void CmdBack();
  void CmdRight();
  void CmdLeft();
  void CmdTabWeapon();
  void CmdTabWand();
  void CmdTabItem();
  void CmdTabArmor();
  void CmdTabQuest();
  void TabCommand(int32_t tab);

  Sprite* cursor_ = nullptr;
  int32_t leaving_ = 0;
  int32_t selection_ = 0;
  int32_t tab_ = 0;
  int32_t second_ = 0;
  int32_t category_ = 0;
  int32_t maxTier_ = 0;
  int32_t pageSize_ = 18;
  int32_t buy_ = 0;
  UiForm* form_ = nullptr;
  UiForm* confirm_ = nullptr;
  NpcRecord* merchant_ = nullptr;
  // The page and the candidate lists, from Enter to Leave.
  struct Lists : HeapObject {
    ValueArray<ShopEntry> entries;
    ValueArray<CarriedItem*> sell;
    ValueArray<Item*> buy;
    ValueArray<uint32_t> keys;  // the order's key of each candidate
  };
  Lists* lists_ = nullptr;
  int32_t tabVars_[kItemTabCount] = {};
  int32_t pageStart_ = 0;
  int32_t total_ = 0;
  Layer* cursorLayer_ = nullptr;
  Layer* itemsLayer_ = nullptr;
  Layer* formLayer_ = nullptr;
  Layer* confirmLayer_ = nullptr;
  Layer* coverLayer_ = nullptr;
  MessageBox message_;
  Sprite* owned_ = nullptr;
  Font* messageFont_ = nullptr;
  Font* smallFont_ = nullptr;
  GridLayout grid_;
  GridBox itemsBox_ = {};
};

// Sets the factory of "Shop" (before the Game is made).
void RegisterShopState();
