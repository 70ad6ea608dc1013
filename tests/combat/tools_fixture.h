// Fixture for the tool carousel: a World (WorldTest: heap checked at the
// end) over an archive of the demo's fonts, form sprites and item tile
// sheets (item k's icon is sheet k, each its own picture) plus the test's
// own files, a 320 x 320 view with the form layer (107) and the panel
// layer (108), a form, and CombatTools bound to the world's hero and a
// monster test double. Tools are items of groups of their own; weapons
// are named "weapon k" and so on, their icon their number k.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "combat/combat_tools.h"
#include "combat/tool_rules.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/view.h"
#include "playfield/tile_kinds.h"
#include "tests/combat/rules_fixture.h"
#include "tests/data/data_archive.h"
#include "tests/support/demo_module.h"
#include "tests/support/game_caches.h"
#include "tests/support/zip_builder.h"
#include "ui/ui_control.h"
#include "ui/ui_form.h"

namespace toolstest {

// A form of the panel's controls alone.
constexpr char kPanelDef[] =
    "<CONST Tools=0>\n"
    "<PAGE NAME=\"MAIN\" FONT=font1>\n"
    "<TEXT OBJNAME=\"Name1\" TITLE=\"\">\n"
    "<TEXT OBJNAME=\"Description1\" TITLE=\"\">\n"
    "<TEXT OBJNAME=\"IDX\" TITLE=\"\">\n";

// The demo members under these folders, then the extra files over them.
inline std::vector<uint8_t> DemoWith(const std::vector<std::string>& folders,
                                     const std::map<std::string, std::string>& extra) {
  datatest::DataArchive demo;
  std::string why;
  std::map<std::string, std::string> files;
  if (!demo.Open(datatest::ReadFileBytes(DemoArchive()), &why)) return {};
  for (const datatest::ZipMember& m : demo.members()) {
    bool wanted = false;
    for (const std::string& f : folders) wanted = wanted || m.name.rfind(f, 0) == 0;
    std::vector<uint8_t> bytes;
    if (wanted && demo.Read(m, &bytes, &why)) files[m.name] = std::string(bytes.begin(), bytes.end());
  }
  for (const auto& f : extra) files[f.first] = f.second;
  testzip::ZipBuilder zip;
  for (const auto& f : files) zip.Stored(f.first, f.second);
  return zip.Build();
}

}  // namespace toolstest

class ToolsTest : public RulesTest {
 protected:
  static constexpr int32_t kX0 = 153, kY0 = 281;

  virtual const std::vector<uint8_t>& Archive() {
    static const std::vector<uint8_t> archive =
        toolstest::DemoWith({"fonts/", "ui/", "tiles/item_"}, {{"combat/panel.def", toolstest::kPanelDef}});
    return archive;
  }
  virtual const char* FormFile() const { return "combat/panel.def"; }
  virtual int32_t ViewWidth() const { return 320; }
  virtual int32_t ViewHeight() const { return 320; }

  void MountData() override { StartWithArchive(Archive()); }
  void BeforeWorld() override { CreateGameCaches(gFileSystem); }
  void SetUp() override {
    RulesTest::SetUp();
    monster_ = new combattest::Fighter(false, combattest::Stats{}, 30);
    MakeScreen(ViewWidth(), ViewHeight(), FormFile());
    Bind(kX0, kY0);
  }
  void TearDown() override {
    DropScreen();
    delete monster_;
    delete world_;  // the tile templates go before the caches
    world_ = nullptr;
    DestroyResourceCaches();
    RulesTest::TearDown();
  }

  // A view of that size with the form layer and the panel layer, and the form.
  void MakeScreen(int32_t width, int32_t height, const char* formFile) {
    view_ = new View();
    view_->SetSize(width, height);
    formLayer_ = new Layer();
    panel_ = new Layer();
    view_->AddDrawable(formLayer_, 107);
    view_->AddDrawable(panel_, 108);
    form_ = new UiForm(formLayer_, formFile);
  }
  // As the combat state leaves: the form released and deleted, then the layers.
  void DropScreen() {
    form_->Release();
    delete form_;
    form_ = nullptr;
    delete view_;
    view_ = nullptr;
  }

  void Bind(int32_t x0, int32_t y0, Sprite* helper = nullptr) {
    CombatToolParts p;
    p.hero = hero_;
    p.monster = monster_;
    p.tiles = &world_->Tiles();
    p.panel = panel_;
    p.form = form_;
    p.helper = helper;
    p.x0 = x0;
    p.y0 = y0;
    p.hooks.context = this;
    p.hooks.showEvent = [](void* self, int32_t event) { static_cast<ToolsTest*>(self)->events_.push_back(event); };
    p.hooks.animateHero = [](void* self) { static_cast<ToolsTest*>(self)->events_.push_back(-1); };
    tools_.Bind(p);
  }

  // A carried tool of that kind; icon and name from its number.
  CarriedItem* Carry(int32_t kind, int32_t number, int32_t uses = 10, uint16_t subtype = 0,
                     const char* named = nullptr) {
    static const char* const kNames[] = {"", "weapon", "wand", "potion", "armour", "shield", "quest"};
    const std::string name = named != nullptr ? named : std::string(kNames[kind]) + " " + std::to_string(number);
    Item* item = AddItem(0x1000 + uint32_t(items_++), name.c_str());
    item->kind = kind;
    item->icon = number;
    item->subtype = subtype;
    CarriedItem* entry = new CarriedItem(item, uses);
    hero_->items.Add(entry);
    return entry;
  }
  // n weapons numbered 0..n-1.
  void Weapons(int n) {
    for (int k = 0; k < n; ++k) Carry(kItemWeapon, k);
  }

  // The number of the item an icon shows (its sheet), -1 for none.
  int32_t IconNumber(const Sprite* icon) const {
    if (icon == nullptr) return -1;
    for (int32_t k = 0; k < 10; ++k) {
      const Sprite* t = world_->Tiles().Find(kTileItem, k);
      if (t != nullptr && t->def == icon->def) return k;
    }
    return -2;
  }
  std::vector<int32_t> Strip() const {
    return {IconNumber(tools_.Icon(0)), IconNumber(tools_.Icon(1)), IconNumber(tools_.Icon(2))};
  }
  int32_t HeldNumber() const {
    const CarriedItem* held = hero_->LastItem;
    return held == nullptr ? -1 : held->item->icon;
  }
  std::string Text(const char* control) const {
    const UiControl* c = form_->FindControl(control);
    return c != nullptr ? c->Text() : "<none>";
  }
  void Select(uint16_t nAction, int32_t index) {
    hero_->nAction = nAction;
    if (nAction < 3) hero_->nIdx[nAction] = index;
  }
  void Settle(int ticks = 60) {
    for (int i = 0; i < ticks; ++i) tools_.AnimateToolStrip();
  }

  View* view_ = nullptr;
  Layer* formLayer_ = nullptr;
  Layer* panel_ = nullptr;
  UiForm* form_ = nullptr;
  combattest::Fighter* monster_ = nullptr;
  CombatTools tools_;
  std::vector<int32_t> events_;
  int items_ = 0;
};
