// The inventory's frame: entering and leaving, the ticks, the panels and
// the routing of keys and taps to the panel shown. The panels' own work is
// in inventory_items.cpp and inventory_quests.cpp.
#include "screens/inventory_state.h"

#include <cstring>
#include <initializer_list>

#include "engine/heap.h"
#include "engine/ini_file.h"
#include "game/game.h"
#include "game/game_states.h"
#include "game/quest.h"
#include "game/world.h"
#include "gfx/font.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "screens/inventory_rules.h"
#include "screens/screen_layers.h"
#include "ui/ui_form.h"

using namespace SpriteFlags;

namespace {

constexpr int kInventoryStateIndex = 7;
constexpr uint32_t kCoverZ = 965, kFormZ = 1000, kCursorZ = 1001, kItemsZ = 1002, kQuestZ = 1003;
constexpr uint32_t kConfirmZ = 11002;
constexpr int32_t kConfirmW = 203, kConfirmH = 106, kConfirmY = 80;
constexpr int32_t kItemsRaise = 2;  // the items layer stands as high as the cursor's
constexpr uint32_t kFaded = ALPHA_LAYER | ALPHA_AUTO;
constexpr int32_t kMapBlocksMB = 2, kPurgeMB = 5, kPurgeAgainMB = 3;
constexpr int32_t kKeyQuest = 8, kKeyBack = 11, kKeyBackB = 5;
constexpr const char* kFormFile = "menus/inv/inv.def";
// Indexed by the Panel value, so the order must match that enum.
constexpr const char* kPages[] = {"MAIN", "QUEST", "INVENTORY"};

GameState* MakeInventoryState() { return new InventoryState; }

// Hides or shows the cursor separately from the layer. The grid's cursor is in cursorLayer_, which
// must stay visible because it also holds the main panel's worn icons. The cursor may be null, as
// it is for an empty quest log.
void SetShown(Layer* layer, Sprite* cursor, bool shown) {
  layer->visible = shown ? 1 : 0;
  layer->Invalidate();
  if (cursor == nullptr) return;
  if (shown) cursor->ClearFlags(INVISIBLE);
  else cursor->SetFlags(INVISIBLE);
}

// The layer's alpha stops at 32; its ALPHA_AUTO sprites (new icons) rise
// each on their own to 32.
void RaiseAlpha(Layer* layer) { layer->AddAlpha(1); }

}  // namespace

const InventoryState::CommandEntry InventoryState::kMainCommands[] = {
    {"*QUEST", &InventoryState::CmdQuest},   {"*INV", &InventoryState::CmdInv},
    {"*ARMOR", &InventoryState::CmdArmour},  {"*SHIELD", &InventoryState::CmdArmour},
    {"*BACK", &InventoryState::CmdBack},
};

const InventoryState::PanelRoute InventoryState::kRoutes[] = {
    {kPanelMain, &InventoryState::OnPenMain, &InventoryState::OnKeyMain, &InventoryState::TickMain},
    {kPanelQuest, &InventoryState::OnPenQuest, &InventoryState::OnKeyQuest, &InventoryState::TickQuests},
    {kPanelItems, &InventoryState::OnPenItems, &InventoryState::OnKeyItems, &InventoryState::TickItems},
};

// A panel without a row falls back to the first one, the main panel, so the handler pointers are
// always usable.
const InventoryState::PanelRoute& InventoryState::Route() const {
  for (const PanelRoute& r : kRoutes) {
    if (r.panel == panel_) return r;
  }
  return kRoutes[0];
}

InventoryState::~InventoryState() { Cleanup(); }

// Entries are indexes into the hero's list, so one that lies past the end after the list has
// shrunk gives null, as does a k outside the page.
CarriedItem* InventoryState::EntryAt(int32_t k) const {
  const PtrArray<CarriedItem>& carried = bound.hero->items;
  if (k < 0 || k >= count_ || entries_[k] >= carried.Count()) return nullptr;
  return carried.At(entries_[k]);
}

// ---- entering and leaving ----

void InventoryState::Enter(intptr_t arg) {
  // Releases whatever an earlier Enter left, since the pointers are overwritten below.
  Cleanup();
  ScreenState::Enter(arg);
  // Changes the hero's own money, not just the display: 120000 becomes 99999 for good.
  if (bound.hero->nMoney > kMoneyMax) bound.hero->nMoney = kMoneyMax;
  // Memory is freed before the layers, form and font are created, as those need it. The NPC
  // sprites released next come back in Leave.
  if (FreeHeapMB() < kMapBlocksMB) bound.game->ClearMapBlocks();
  bound.game->ReleaseNpcSprites();
  panel_ = leaving_ = ticks_ = selection_ = count_ = 0;
  questMode_ = questLines_ = questSel_ = questTarget_ = 0;
  confirmPenDown_ = false;
  // The order matters: the layout gives the boxes for the layers, the form and cursor are built on
  // those layers, and the quest list needs the form's font and the quest layer.
  ReadLayout();
  CreateLayers();
  SetupForm();
  BuildQuestList(0);
  HideQuestLayer();
  BuildItemList(kTabWeapons);
  if (arg == 0) ShowPanel(kPanelMain, 0);
  else ShowPanel(kPanelItems, 1);
}

void InventoryState::ReadLayout() {
  const IniFile* ini = bound.world->Graphics();
  grid_ = ReadGridLayout(ini, "inv");
  pageSize_ = GridPageSize(grid_.perRow);
  itemsBox_ = GridItemsBox(grid_);
  // A grid box at y 40 gives a layer at y 38.
  itemsBox_.y -= kItemsRaise;
  auto get = [ini](const char* key, int index) { return ini != nullptr ? ini->GetInt(0, key, "inv", 0, index) : 0; };
  questBox_ = {get("questlayer", 0), get("questlayer", 1), get("questlayer", 2), get("questlayer", 3)};
  // Never below 1, so quest lines do not all land on the same y.
  questY_ = QuestLineHeight(get("questy", 0));
  // Only the pointer is kept, and BuildQuestList uses it each time the log is rebuilt, so the text
  // must stay valid while the screen is open.
  questCursorFile_ = ini != nullptr ? ini->GetStringPtr("", "questsel", "inv", 0, 0) : "";
}

void InventoryState::CreateLayers() {
  View* view = bound.game->GetView();
  const int32_t w = view->W(), h = view->H();
  const GridBox c = GridCursorBox(grid_);
  coverLayer_ = AddScreenLayer(view, 0, 0, w, h, kCoverZ);
  AddGridCovers(coverLayer_, w, h);
  formLayer_ = AddScreenLayer(view, grid_.layerX, grid_.layerY, grid_.layerW, grid_.layerH, kFormZ);
  cursorLayer_ = AddScreenLayer(view, c.x, c.y, c.w, c.h, kCursorZ);
  itemsLayer_ = AddScreenLayer(view, itemsBox_.x, itemsBox_.y, itemsBox_.w, itemsBox_.h, kItemsZ);
  questLayer_ = AddScreenLayer(view, questBox_.x, questBox_.y, questBox_.w, questBox_.h, kQuestZ);
  // 101 is half of kConfirmW rounded down, which centres the box: in a view 320 wide it starts at
  // x 59.
  confirmLayer_ = AddScreenLayer(view, w / 2 - 101, kConfirmY, kConfirmW, kConfirmH, kConfirmZ);
}

void InventoryState::SetupForm() {
  form_ = new UiForm(formLayer_, kFormFile);
  cursor_ = AddGridCursor(cursorLayer_, grid_);
  font_ = new Font;
  font_->Load("font_rpg_blk");
  pageStart_ = total_ = 0;
  // Exactly one tab variable is 1, the current tab's. WriteTabVars comes after form_ has been
  // made.
  for (int32_t& v : tabVars_) v = 0;
  tabVars_[kTabWeapons] = 1;
  WriteTabVars();
}

void InventoryState::Leave(const char*) {
  // Runs before the check for a game, so the screen's objects are released even without one, and
  // before the heap is measured, so the memory they held counts as free.
  Cleanup();
  if (bound.game == nullptr) return;
  bound.game->RefreshHud();
  if (FreeHeapMB() < kPurgeMB) PurgeGfxCaches();
  bound.game->RestoreNpcSprites();
  // Measured again because restoring the NPC sprites takes memory; this second limit is lower, 3
  // MB against 5.
  if (FreeHeapMB() < kPurgeAgainMB) PurgeGfxCaches();
}

// Safe to repeat: everything deleted is forgotten.
void InventoryState::Cleanup() {
  // The forms go before the layers, since form_ was built on formLayer_.
  if (form_ != nullptr) form_->Release();
  delete form_;
  form_ = nullptr;
  if (confirm_ != nullptr) confirm_->Release();
  delete confirm_;
  confirm_ = nullptr;
  delete font_;
  font_ = nullptr;
  for (Layer** layer : {&coverLayer_, &cursorLayer_, &itemsLayer_, &questLayer_, &formLayer_, &confirmLayer_}) {
    DeleteScreenLayer(layer);
  }
  // These sprites were deleted with their layers, so the pointers are only cleared; deleting them
  // here would free them twice.
  cursor_ = questCursor_ = nullptr;
  for (int32_t slot = 0; slot < kSlotCount; ++slot) icons_[slot] = markers_[slot] = nullptr;
  message_.Reset();
  questCopies_.Clear();
  count_ = 0;
}

// ---- ticks ----

void InventoryState::Tick() {
  if (Left()) return;
  ++ticks_;
  cursor_->SetFrame(CursorFrame(ticks_, cursor_->FrameCount()));
  (this->*Route().tick)();
  // Leaving waits for this point, so the key or pen handler that asked for it finishes with the
  // form and layers still alive. The return keeps TickFade away from layers that Leave deletes.
  if (leaving_ != 0) {
    Owner()->SwitchState("Walking", 0);
    return;
  }
  TickFade();
}

void InventoryState::TickFade() {
  // Set again at each tick, so sprites added to the form layer since the last one are flagged too.
  formLayer_->SetFlagsAll(kFaded);
  RaiseAlpha(formLayer_);
  RaiseAlpha(cursorLayer_);
  RaiseAlpha(itemsLayer_);
}

// ---- panels ----

void InventoryState::ShowPanel(int32_t panel, int32_t armourTab) {
  // Layers are switched first, then the form's page, and only then are the new page's texts filled
  // in. armourTab matters only for the items panel: 0 keeps the tab that was open, any other value
  // opens the armour tab at its first entry.
  panel_ = panel;
  if (panel != kPanelMain) HideEquipment();
  if (panel == kPanelItems) ShowItemsLayer();
  else HideItemsLayer();
  if (panel == kPanelQuest) ShowQuestLayer();
  else HideQuestLayer();
  form_->GotoPage(kPages[panel]);
  if (panel == kPanelMain) {
    ShowStats();
  } else if (panel == kPanelQuest) {
    ShowQuestDescription();
  } else {
    SetTitle();
    form_->Draw();
    ShowItemDetails();
    if (armourTab == 0) return;
    pageStart_ = 0;
    SelectTab(kTabArmour);
  }
}

// The icons share the cursor layer with the grid's cursor, so they are hidden one by one rather
// than with the layer. ShowWornIcon brings them back.
void InventoryState::HideEquipment() {
  for (Sprite* icon : icons_) {
    if (icon != nullptr) icon->SetFlags(INVISIBLE);
  }
}

void InventoryState::HideItemsLayer() { SetShown(itemsLayer_, cursor_, false); }
void InventoryState::ShowItemsLayer() { SetShown(itemsLayer_, cursor_, true); }
void InventoryState::HideQuestLayer() { SetShown(questLayer_, questCursor_, false); }
void InventoryState::ShowQuestLayer() { SetShown(questLayer_, questCursor_, true); }

// ---- keys and the pen ----

void InventoryState::OnKey(int32_t pressed, int32_t key, int32_t) {
  if (Left()) return;
  if (pressed == 1) PlayClick();
  // An open confirmation takes every key event, releases included, so the panel beneath cannot
  // react; the panels themselves get presses only.
  if (confirm_ != nullptr) {
    OnKeyConfirm(pressed, key);
    return;
  }
  if (pressed != 1) return;
  (this->*Route().key)(key);
}

// The back keys leave the screen only from here; on the quest panel the same keys return to this
// one.
void InventoryState::OnKeyMain(int32_t key) {
  if (key == kKeyQuest) ShowPanel(kPanelQuest, 0);
  else if (key == kKeyBack || key == kKeyBackB) leaving_ = 1;
}

// Passes on every kind of pen event, not just taps, so each panel's handler must pick out the
// kinds it wants.
void InventoryState::OnPen(int32_t kind, int32_t x, int32_t y) {
  if (Left()) return;
  if (kind == 4) PlayClick();
  (this->*Route().pen)(kind, x, y);
}

void InventoryState::OnPenMain(int32_t kind, int32_t x, int32_t y) {
  if (kind == 4) TapForm(x, y, kMainCommands, int32_t(sizeof kMainCommands / sizeof kMainCommands[0]));
}

// A tap on the form: its command, when it is one of the table's, runs.
// False when the form took no command.
bool InventoryState::TapForm(int32_t x, int32_t y, const CommandEntry* table, int32_t n) {
  const char* command = "";
  // The form expects points relative to its layer: with the layer at x 20, a tap at x 50 is passed
  // as 30.
  if (form_->HandleEvent(kUiTap, UiPoint(x - formLayer_->x, y - formLayer_->y), &command) != kUiCommand) return false;
  for (int32_t i = 0; i < n; ++i) {
    if (strcmp(command, table[i].name) == 0) {
      (this->*table[i].run)();
      break;
    }
  }
  // A command that is not in the table also returns true, because the form did take the tap.
  return true;
}

void RegisterInventoryState() { SetStateFactory(kInventoryStateIndex, MakeInventoryState); }
