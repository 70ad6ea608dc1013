// InventoryState ("Inventory"): the hero's own screen, opened from the walk.
// One form ("menus/inv/inv.def") with three pages makes three panels: the
// main panel ("MAIN": statistics, money, worn armour and shield), the quest
// log ("QUEST": a scrolling list of the quests to do or done and the
// selected one's description) and the items panel ("INVENTORY": the
// carried items on the shop's grid, by ItemTab, where they are used, worn,
// taken off and dropped). Enter 0 opens the main panel, any other value the
// items panel on the armour tab; the main panel's "*BACK" (keys 11 and 5)
// returns to "Walking" 0 at the next tick.
//
// The state owns, from Enter to Leave, its six layers in the game's view,
// the two forms, the message font and the quest copies (their texts are
// their own); the sprites belong to their layers. The page's entries are
// indexes into the hero's carried list, rebuilt after every change of it.
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"
#include "game/screen_state.h"
#include "screens/inventory_rules.h"
#include "screens/item_grid.h"
#include "screens/message_box.h"

struct CarriedItem;
class Font;
class Layer;
class Quest;
class Sprite;
class UiForm;

class InventoryState : public ScreenState {
 public:
  enum Panel : int32_t { kPanelMain = 0, kPanelQuest = 1, kPanelItems = 2 };
  // The worn pieces' slots: their icons on the main panel, their markers
  // in the grid, their layout keys ("armor", "shield") and their texts.
  enum Slot : int32_t { kSlotArmour = 0, kSlotShield = 1, kSlotCount = 2 };
  static constexpr int32_t kMoneyMax = 99999;
  static constexpr int32_t kEntryRoom = 1024;

  InventoryState() = default;
  ~InventoryState() override;

  void Enter(intptr_t arg) override;
  void Leave(const char* nextName) override;
  void Tick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;

  // ---- what tests look at ----
  int32_t CurrentPanel() const { return panel_; }
  bool LeavingFlag() const { return leaving_ != 0; }
  int32_t Selection() const { return selection_; }
  int32_t EntryCount() const { return count_; }
  // The carried entry of page entry k.
  CarriedItem* EntryAt(int32_t k) const;
  int32_t Tab() const { return tab_; }
  int32_t TabVar(int32_t tab) const { return tabVars_[tab]; }
  int32_t PageSize() const { return pageSize_; }
  int32_t PageStart() const { return pageStart_; }
  int32_t Total() const { return total_; }
  const GridLayout& Grid() const { return grid_; }
  UiForm* Form() const { return form_; }
  UiForm* Confirm() const { return confirm_; }
  Layer* ItemsLayer() const { return itemsLayer_; }
  Layer* CursorLayer() const { return cursorLayer_; }
  Layer* QuestLayer() const { return questLayer_; }
  Layer* FormLayer() const { return formLayer_; }
  Layer* ConfirmLayer() const { return confirmLayer_; }
  Layer* CoverLayer() const { return coverLayer_; }
  Sprite* Cursor() const { return cursor_; }
  Sprite* ArmourIcon() const { return icons_[kSlotArmour]; }
  Sprite* ShieldIcon() const { return icons_[kSlotShield]; }
  Sprite* ArmourMarker() const { return markers_[kSlotArmour]; }
  Sprite* ShieldMarker() const { return markers_[kSlotShield]; }
  Sprite* QuestCursor() const { return questCursor_; }
  const MessageBox& Message() const { return message_; }
  const char* LastMessage() const { return lastMessage_.s; }
  int32_t QuestMode() const { return questMode_; }
  int32_t QuestLines() const { return questLines_; }
  int32_t QuestSelection() const { return questSel_; }
  int32_t QuestTarget() const { return questTarget_; }
  int32_t QuestLineH() const { return questY_; }
  const PtrArray<Quest>& QuestCopies() const { return questCopies_; }

 private:
  using Command = void (InventoryState::*)();
  struct CommandEntry {
    const char* name;
    Command run;
  };
  static const CommandEntry kMainCommands[], kQuestCommands[], kItemCommands[];
  // Each panel's handlers of the pen, the keys and the tick.
  struct PanelRoute {
    int32_t panel;
    void (InventoryState::*pen)(int32_t kind, int32_t x, int32_t y);
    void (InventoryState::*key)(int32_t key);
    void (InventoryState::*tick)();
  };
  static const PanelRoute kRoutes[];
  const PanelRoute& Route() const;

  // ---- entering and leaving (inventory_state.cpp) ----
  void ReadLayout();
  void CreateLayers();
  void SetupForm();
  void Cleanup();
  bool Left() const { return formLayer_ == nullptr; }

  // ---- panels ----
  void ShowPanel(int32_t panel, int32_t armourTab);
  void HideEquipment();
  void HideItemsLayer();
  void ShowItemsLayer();
  void HideQuestLayer();
  void ShowQuestLayer();
  void TickMain() {}
  void TickFade();
  void OnKeyMain(int32_t key);
  void OnPenMain(int32_t kind, int32_t x, int32_t y);
  bool TapForm(int32_t x, int32_t y, const CommandEntry* table, int32_t n);
  void CmdQuest() { ShowPanel(kPanelQuest, 0); }
  void CmdInv() { ShowPanel(kPanelItems, 0); }
  void CmdArmour() { ShowPanel(kPanelItems, 1); }
  void CmdBack() { leaving_ = 1; }
  void CmdStats() { ShowPanel(kPanelMain, 0); }

  // ---- the main panel and the quest log (inventory_quests.cpp) ----
  void ShowStats();
  void ShowWornIcon(int32_t slot);
  Sprite* MakeWornIcon(int32_t slot);
  CarriedItem*& Worn(int32_t slot) const;
  void BuildQuestList(int32_t mode);
  void ShowQuests(int32_t mode);
  void ForgetQuests();
  void ShowQuestDescription();
  void QuestPrev();
  void QuestNext();
  void TickQuests();
  bool HitQuests(int32_t x, int32_t y);
  void OnKeyQuest(int32_t key);
  void OnPenQuest(int32_t kind, int32_t x, int32_t y);
  void SetQuestTab(int32_t done);
  void CmdUpdate();
  void CmdToDo() { ShowQuests(0); }
  void CmdDone() { ShowQuests(1); }

  // ---- the items panel (inventory_items.cpp) ----
  void SetTitle();
  void BuildItemList(int32_t tab);
  void AddEntry(int32_t carriedIndex);
  void ClearSelection();
  void NextTab();
  void SelectTab(int32_t tab);
  void WriteTabVars();
  void ShowItemDetails();
  void PlaceCursor();
  bool CursorAtSelection() const;
  void MoveBy(int32_t key);
  bool HitItems(int32_t x, int32_t y);
  void TickItems();
  void TickButtons();
  void OnKeyItems(int32_t key);
  void OnPenItems(int32_t kind, int32_t x, int32_t y);
  void DrawArmourSlot(int32_t entry) { DrawWornSlot(kSlotArmour, entry); }
  void DrawShieldSlot(int32_t entry) { DrawWornSlot(kSlotShield, entry); }
  void DrawWornSlot(int32_t slot, int32_t entry);
  void ClearArmourSlot() { ClearWornSlot(kSlotArmour); }
  void ClearShieldSlot() { ClearWornSlot(kSlotShield); }
  void ClearWornSlot(int32_t slot);
  CarriedItem* Selected() const;
  void UseSelected();
  void UseMagicItem();
  void DrinkPotion();
  void ToggleArmour(int32_t entry) { ToggleWorn(kSlotArmour, entry); }
  void ToggleShield(int32_t entry) { ToggleWorn(kSlotShield, entry); }
  void ToggleWorn(int32_t slot, int32_t entry);
  void ConsumeSelected();
  void ShowBonusMessage(int32_t kind);
  void ShowMessage(const char* text);
  void DropSelected();
  void ConfirmDrop(const char* itemName);
  void Drop();
  void CloseConfirm();
  void OnKeyConfirm(int32_t pressed, int32_t key);
  void OnPenConfirm(int32_t kind, int32_t x, int32_t y);
  void RunConfirmCommand(const char* command);
  void CmdUse();
  void CmdDrop() { DropSelected(); }
  void CmdChange() { NextTab(); }
  void CmdRight();
  void CmdLeft();
  void TabCommand(int32_t tab);
  void CmdTabWeapon() { TabCommand(kTabWeapons); }
  void CmdTabWand() { TabCommand(kTabWands); }
  void CmdTabItem() { TabCommand(kTabMagic); }
  void CmdTabArmor() { TabCommand(kTabArmour); }
  void CmdTabQuest() { TabCommand(kTabQuest); }

  int32_t panel_ = kPanelMain;
  int32_t leaving_ = 0;
  int32_t ticks_ = 0;
  Sprite* icons_[kSlotCount] = {};
  PtrArray<Quest> questCopies_{true};
  Sprite* questCursor_ = nullptr;
  int32_t questMode_ = 0;
  int32_t questLines_ = 0;
  int32_t questSel_ = 0;
  int32_t questTarget_ = 0;
  int32_t pageSize_ = 18;
  Sprite* cursor_ = nullptr;
  Sprite* markers_[kSlotCount] = {};
  int32_t selection_ = 0;
  int32_t count_ = 0;
  UiForm* form_ = nullptr;
  UiForm* confirm_ = nullptr;
  int32_t entries_[kEntryRoom] = {};
  int32_t tab_ = kTabWeapons;
  int32_t tabVars_[kItemTabCount] = {};
  int32_t pageStart_ = 0;
  int32_t total_ = 0;
  Layer* cursorLayer_ = nullptr;
  Layer* itemsLayer_ = nullptr;
  Layer* questLayer_ = nullptr;
  Layer* formLayer_ = nullptr;
  Layer* confirmLayer_ = nullptr;
  Layer* coverLayer_ = nullptr;
  MessageBox message_;
  InventoryText lastMessage_ = {};
  Font* font_ = nullptr;
  // From the layout's [inv], read at Enter.
  GridLayout grid_;
  GridBox itemsBox_ = {};
  GridBox questBox_ = {};
  int32_t questY_ = 1;
  const char* questCursorFile_ = "";
  // The confirmation has had a pen-down inside its layer since it opened:
  // the pen-up of the tap that asked does not answer it.
  bool confirmPenDown_ = false;
};

// Sets the factory of "Inventory" (before the Game is made).
void RegisterInventoryState();
