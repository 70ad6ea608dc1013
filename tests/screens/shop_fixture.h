// Fixture for the shop: the Game over the demo archive (the shop's forms,
// art, fonts and item icons) with the real "Shop" state, stand-ins for
// "Walking" and "Story" (which keeps the text it was given), and goods
// made in code: a weapon group, armour, shields and quest items. The heap
// check of the World's fixture covers everything the shop made.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "game/action_arguments.h"
#include "game/game_states.h"
#include "game/item.h"
#include "host/png_writer.h"
#include "gfx/layer.h"
#include "gfx/render_frame.h"
#include "gfx/sprite.h"
#include "screens/shop_state.h"
#include "tests/game/demo_game_fixture.h"
#include "ui/ui_control.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"

// "Story": keeps a copy of its text.
class StoryStub : public GameState {
 public:
  void Enter(intptr_t arg) override {
    ++enters;
    text = arg != 0 ? reinterpret_cast<const char*>(arg) : "";
  }
  int enters = 0;
  std::string text;
};

class ShopTest : public DemoGameTest {
 protected:
  // uid, category (the group's), power, subtype, price, tier, keep
  struct Goods {
    uint32_t uid;
    int32_t category;
    uint16_t power, subtype;
    int32_t price, tier;
    uint16_t keep;
    const char* name;
  };
  static constexpr uint32_t kSword = 0x101, kAxe = 0x102, kGreatAxe = 0x103, kStick = 0x104, kHeirloom = 0x105;
  static constexpr uint32_t kMail = 0x201, kBuckler = 0x301, kKey = 0x401;

  void SetUp() override {
    DemoGameTest::SetUp();
    BeforeGame();
    world_->LoadGfxConfig();
    RegisterShopState();
    MakeGoods();
    OneLevel(0x41, 20);
    MakeGame();
    walking_ = AddState("Walking");
    story_ = new StoryStub;
    game_->AddState("Story", story_);
    Start();
    EmptyHanded();
    game_->SwitchState("Walking", 0);
  }
  // The start file's money and kit gone: each test gives the hero its own.
  void EmptyHanded() {
    Hero* hero = HeroOf();
    while (hero->items.Count() > 0) hero->RemoveCarriedItem(hero->items.At(0));
    hero->nMoney = 0;
  }
  // The goods: made in code, or the demo world's.
  virtual void MakeGoods() {
    AddGoods({{kSword, 1, 5, 0, 100, 1, 0, "Sword"},
              {kAxe, 1, 9, 1, 300, 2, 0, "Axe"},
              {kGreatAxe, 1, 12, 0, 900, 4, 0, "Great axe"},
              {kStick, 1, 1, 0, 0, 1, 0, "Stick"},
              {kHeirloom, 1, 6, 0, 150, 1, 1, "Heirloom"},
              {kMail, 4, 3, 0, 500, 1, 0, "Mail"},
              {kBuckler, 5, 2, 0, 200, 1, 0, "Buckler"},
              {kKey, 6, 0, 0, 40, 1, 0, "Key"}});
  }
  void TearDown() override {
    SetStateFactory(6, nullptr);
    DemoGameTest::TearDown();
  }
  // A different display (mode letter and surface) before the Game is made.
  virtual void BeforeGame() {}

  ItemGroup* Group(int32_t category) {
    for (int i = 0; i < world_->ItemGroups().Count(); ++i) {
      if (world_->ItemGroups().At(i)->category == category) return world_->ItemGroups().At(i);
    }
    ItemGroup* group = new ItemGroup;
    group->category = category;
    world_->ItemGroups().Add(group);
    return group;
  }
  Item* AddGoods(const Goods& g) {
    Item* item = new Item;
    item->name = gStringPool->Add(g.name);
    item->description = gStringPool->Add("about it");
    item->kind = g.category;
    item->power = g.power;
    item->subtype = g.subtype;
    item->price = g.price;
    item->tier = g.tier;
    item->keep = g.keep;
    item->uses = 10;
    item->icon = int32_t(g.uid & 7);
    Group(g.category)->items.Add(item);
    world_->RegisterRecord(item, g.uid);
    return item;
  }
  void AddGoods(std::initializer_list<Goods> goods) {
    for (const Goods& g : goods) AddGoods(g);
  }
  void Carry(std::initializer_list<uint32_t> uids) {
    for (uint32_t uid : uids) world_->GiveItem(uid);
  }

  void Open(uint32_t category, uint32_t maxTier, uint32_t buy) {
    params_ = {nullptr, category, maxTier, buy};
    game_->SwitchState("Shop", intptr_t(&params_));
  }
  ShopState* Shop() { return static_cast<ShopState*>(game_->FindState("Shop")); }

  // The names of the page's entries, in order.
  std::string Names() {
    std::string names;
    for (int32_t i = 0; i < Shop()->EntryCount(); ++i) {
      names += (i > 0 ? "," : "") + std::string(Shop()->EntryAt(i).item->name);
    }
    return names;
  }
  std::string Carried() {
    std::string names;
    for (int i = 0; i < HeroOf()->items.Count(); ++i) {
      names += (i > 0 ? "," : "") + std::string(HeroOf()->items.At(i)->item->name);
    }
    return names;
  }
  // The first control of the form's current page with that title or
  // OBJNAME, or null.
  static UiControl* Control(UiForm* form, const char* name) {
    if (UiControl* named = form->FindControl(name)) return named;
    UiPage* page = form->CurrentPage();
    for (int i = 0; page != nullptr && i < page->ControlCount(); ++i) {
      if (strcmp(page->ControlAt(i)->Text(), name) == 0) return page->ControlAt(i);
    }
    return nullptr;
  }
  // A tap on the middle of the control as last drawn, in view coordinates.
  void TapControl(UiForm* form, const char* name) {
    const UiControl* c = Control(form, name);
    ASSERT_NE(c, nullptr) << name;
    const Layer* layer = form->Target();
    Pen(layer->x + c->placedX + c->placedW / 2, layer->y + c->placedY + c->placedH / 2);
  }
  // A tap on entry k of the page.
  void TapEntry(int32_t k) {
    const GridLayout& g = Shop()->Grid();
    const Layer* items = Shop()->ItemsLayer();
    const GridPoint p = GridIconPos(g, k);
    Pen(items->x + p.x + 4, items->y + p.y + 4);
  }
  // The picture, written under the build folder; the number of colours in it.
  size_t Picture(const char* name) {
    RenderWholeFrame();
    const uint16_t* pixels = surface_->GetBackBuffer();
    const int32_t w = surface_->Width(), h = surface_->Height();
    EXPECT_TRUE(host::WritePng565(std::string(VARNOLT_BINARY_DIR) + "/" + name, pixels, uint32_t(w), uint32_t(h),
                                  uint32_t(w)));
    std::set<uint16_t> colours(pixels, pixels + w * h);
    return colours.size();
  }
  const char* Text(const char* control) {
    const UiControl* c = Shop()->Form()->FindControl(control);
    return c != nullptr ? c->Text() : "(none)";
  }

  ShopParams params_;
  GameTestState* walking_ = nullptr;
  StoryStub* story_ = nullptr;
};

// A fixture of this family in the wide ('L', 480 x 320) or the tall ('Q',
// 320 x 480) view, by the test's parameter.
template <typename Fixture>
class InWideOrTallView : public Fixture, public ::testing::WithParamInterface<char> {
 protected:
  void MountData() override {
    const bool wide = this->GetParam() == 'L';
    this->Restart(DemoOptions(this->GetParam(), wide ? 480 : 320, wide ? 320 : 480));
  }
  void BeforeGame() override {
    delete this->surface_;
    this->surface_ = this->GetParam() == 'L' ? new VTPALMSURFACE(1, 480, 320) : new VTPALMSURFACE(1, 320, 480);
    Fixture::BeforeGame();
  }
};
