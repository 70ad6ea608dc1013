// Fixture for the inventory: the shop's fixture (the Game over the demo
// archive with goods made in code and a stand-in "Walking") with the real
// "Inventory" state, a kit of magic items, and quests made in code. The
// hero starts empty-handed with an empty quest log; each test gives it its
// own.
#pragma once

#include <string>

#include "engine/string_util.h"
#include "game/quest.h"
#include "playfield/hero.h"
#include "screens/inventory_state.h"
#include "tests/screens/shop_fixture.h"

class InventoryTest : public ShopTest {
 protected:
  static constexpr uint32_t kSpeed = 0x501, kMight = 0x502, kHerbs = 0x503, kBook = 0x504, kElixir = 0x505;
  static constexpr uint32_t kWand = 0x601, kPlate = 0x202, kTower = 0x302, kBrokenMail = 0x203;
  static constexpr uint32_t kFirstQuest = 0x700;

  void SetUp() override {
    ShopTest::SetUp();
    HeroOf()->quests.Clear();
  }
  void BeforeGame() override { RegisterInventoryState(); }
  void MakeGoods() override {
    ShopTest::MakeGoods();
    AddGoods({{kSpeed, 3, 2, 1, 50, 1, 0, "Speed"},
              {kMight, 3, 3, 2, 50, 1, 0, "Might"},
              {kHerbs, 3, 15, 0, 30, 1, 0, "Herbs"},
              {kBook, 3, 25, 0, 80, 1, 0, "Book"},
              {kElixir, 3, 40, 0, 90, 1, 0, "Elixir"},
              {kWand, 2, 6, 0, 60, 1, 0, "Wand"},
              {kPlate, 4, 5, 0, 700, 1, 0, "Plate"},
              {kTower, 5, 4, 0, 300, 1, 0, "Tower"},
              {kBrokenMail, 4, 1, 0, 100, 1, 0, "Worn mail"}});
    Find(kHerbs)->uses = 4;
    Find(kBook)->uses = 20;
    Find(kElixir)->knowledge = 30;
    Find(kSpeed)->uses = 1;
    Find(kMight)->uses = 1;
    Find(kKey)->uses = kItemUsesUnlimited;  // as every quest item read from a story
  }
  void TearDown() override {
    SetStateFactory(7, nullptr);
    ShopTest::TearDown();
  }

  Item* Find(uint32_t uid) { return static_cast<Item*>(world_->GetItem(uid)); }
  // Quests made in code, the first `done` of them done.
  void Quests(int n, int done = 0) {
    for (int i = 0; i < n; ++i) {
      Quest* q = new Quest;
      q->name = DupString(("quest " + std::to_string(i)).c_str());
      q->text1 = DupString(("Line " + std::to_string(i)).c_str());
      q->text2 = DupString(("About " + std::to_string(i)).c_str());
      world_->Quests().Add(q);
      world_->RegisterRecord(q, kFirstQuest + uint32_t(i));
      HeroOf()->AddQuest(kFirstQuest + uint32_t(i));
      if (i < done) HeroOf()->quests.At(HeroOf()->quests.Count() - 1)->Done = 1;
    }
  }

  void OpenInventory(intptr_t arg) { game_->SwitchState("Inventory", arg); }
  InventoryState* Inv() { return static_cast<InventoryState*>(game_->FindState("Inventory")); }
  // A released key (what the question listens to).
  void Release(int32_t key) { game_->CurrentState()->OnKey(2, key, 0); }
  void PenUp(int32_t x, int32_t y) { game_->CurrentState()->OnPen(5, x, y); }

  // The names of the page's entries, in order.
  std::string Page() {
    std::string names;
    for (int32_t i = 0; i < Inv()->EntryCount(); ++i) {
      names += (i > 0 ? "," : "") + std::string(Inv()->EntryAt(i)->item->name);
    }
    return names;
  }
  const char* Says(const char* control) {
    const UiControl* c = Inv()->Form()->FindControl(control);
    return c != nullptr ? c->Text() : "(none)";
  }
  bool MessageUp() { return Inv()->Message().Shown(); }
  std::string Said() { return MessageUp() ? Inv()->LastMessage() : ""; }
  // Entry k of the page, tapped.
  void TapItem(int32_t k) {
    const GridPoint p = GridIconPos(Inv()->Grid(), k);
    const Layer* items = Inv()->ItemsLayer();
    Pen(items->x + p.x + 4, items->y + p.y + 4);
  }
  // Selects the page entry named so (by taps), false when it is not listed.
  bool Pick(const char* name) {
    for (int32_t i = 0; i < Inv()->EntryCount(); ++i) {
      if (std::string(Inv()->EntryAt(i)->item->name) != name) continue;
      TapItem(i);
      return Inv()->Selection() == i;
    }
    return false;
  }
  // A tap on the tab's picture on the items page (tabs 0..4).
  void TapTab(int32_t tab) {
    constexpr int32_t kTabX[] = {130, 189, 12, 71, 248};
    const Layer* form = Inv()->FormLayer();
    Pen(form->x + kTabX[tab] + 20, form->y + 198 + 8);
  }
  // Dismisses a message box and lets it fade out.
  void Dismiss() {
    if (!Inv()->Message().Shown()) return;
    Key(2);
    Ticks(MessageBox::kFadeTicks + 1);
  }
};
