// The save and load screens over the demo archive's forms: the menu's
// fixture (a game of one map in the region "Vale", the sound manager, the
// pool freed before the heap check) with the real "GameIO" state and
// stand-ins for "Walking" and "Menu". The map has two levels, so a load can
// be seen taking the hero back; one item record lets a test make the hero
// carry more than a save file holds.
#pragma once

#include <cstring>
#include <string>

#include "engine/input_map.h"
#include "game/item.h"
#include "game/string_pool.h"
#include "gfx/screen_tint.h"
#include "screens/game_io_state.h"
#include "tests/screens/menu_fixture.h"

class GameIOTest : public MenuTest {
 protected:
  static constexpr uint32_t kYard = 0x42;
  static constexpr uint32_t kStone = 0x301;
  static constexpr int kGameIOIndex = 10;

  void TearDown() override {
    SetStateFactory(kGameIOIndex, nullptr);
    MenuTest::TearDown();
  }

  // The game started on the level "field" of "Vale" at (64, 96), the hero
  // at level 3; nothing entered yet but the stand-in "Menu".
  void StartGame() {
    Region(kLevel + 0x1000, "Vale", {{kLevel, 20, 20}, {kYard, 20, 20, "yard"}}, LevelCell{2, 0, 0, 0, 0, 0, 0, 0});
    AddStone();
    RegisterGameIOState();
    MakeGame();
    walking_ = AddState("Walking");
    menu_ = AddState("Menu");
    Start();
    game_->GoToLevel(kLevel, 64, 96, 20);
    HeroOf()->nLev = 3;
    world_->SetPlayTime(3723000);
    log_.clear();
  }
  void AddStone() {
    Item* item = new Item;
    item->name = gStringPool->Add("Stone");
    item->description = gStringPool->Add("grey");
    item->kind = kItemQuest;
    item->uses = 1;
    ItemGroup* group = new ItemGroup;
    group->category = kItemQuest;
    group->items.Add(item);
    world_->ItemGroups().Add(group);
    world_->RegisterRecord(item, kStone);
  }

  // Enters "GameIO" (0 load, 1 save); with open, its first tick too.
  GameIOState* Open(intptr_t mode, bool open = true) {
    game_->SwitchState("GameIO", mode);
    if (open) Io()->Tick();
    return Io();
  }
  GameIOState* Io() { return static_cast<GameIOState*>(game_->FindState("GameIO")); }
  bool InIo() {
    return game_->CurrentState() != nullptr && strcmp(game_->CurrentState()->Name(), "GameIO") == 0;
  }
  void IoTicks(int n) {
    for (int i = 0; i < n && InIo(); ++i) Io()->Tick();
  }
  // Pressed and released, as the launcher delivers a key.
  void IoKey(int32_t key) {
    Io()->OnKey(1, key, 0);
    if (InIo()) Io()->OnKey(2, key, 0);
  }
  void IoTap(int32_t x, int32_t y) {
    Io()->OnPen(kPenDown, x, y);
    if (InIo()) Io()->OnPen(kPenUp, x, y);
  }
  UiControl* SlotControl(const char* name) { return Io()->SlotForm()->FindControl(name); }
  void TapSlot(const char* name) {
    UiControl* c = SlotControl(name);
    IoTap(c->placedX + c->placedW / 2, c->placedY + c->placedH / 2);
  }
  // A control of the dialog form, tapped in screen coordinates.
  void TapDialog(const char* title) {
    UiPage* page = Io()->DialogForm()->CurrentPage();
    for (int i = 0; i < page->ControlCount(); ++i) {
      UiControl* c = page->ControlAt(i);
      if (strcmp(c->Text(), title) != 0) continue;
      const Layer* layer = Io()->DialogLayer();
      IoTap(layer->x + c->placedX + c->placedW / 2, layer->y + c->placedY + c->placedH / 2);
      return;
    }
    ADD_FAILURE() << "no control " << title;
  }
  const char* DialogText(const char* control) {
    UiForm* form = Io()->DialogForm();
    UiControl* c = form != nullptr ? form->FindControl(control) : nullptr;
    return c != nullptr ? c->Text() : "(none)";
  }
  std::string SlotText(int n) {
    char name[8];
    snprintf(name, sizeof name, "SLOT%d", n);
    UiControl* c = SlotControl(name);
    return c != nullptr ? c->Text() : "(none)";
  }
  // Writes a pool file the way the player's disk would hold it.
  void PutPool(const char* path, const std::string& text) { WritePool(path, text); }
  std::string Pool(const char* path) { return ReadPool(path); }
  // The bytes a save of the world makes now (into a scratch pool file).
  std::string SaveNow() {
    EXPECT_EQ(world_->SaveGame("savegame\\scratch.dat"), 1);
    return ReadPool("savegame\\scratch.dat");
  }
  // Leaves the screen as far as the stand-in "Walking" or "Menu".
  void RunOut(int most = 200) { IoTicks(most); }

  GameTestState* menu_ = nullptr;
};
