/*
 * Builds and runs the panel that shows a hero's values on a form with icons of the worn armour and
 * shield. Build must come first, since the other calls use its layers and form without checking; a
 * non-null form_ is what marks the panel as built. Show then turns a StatValues snapshot into
 * control texts, SetFade and Fade drive the form and icon layers together, and Tap and Key pass
 * input to the form. TearDown undoes it all.
 */
#include "screens/stat_panel.h"

#include "engine/heap.h"
#include "engine/ini_file.h"
#include "game/game.h"
#include "game/game_action_player.h"
#include "game/item.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "playfield/tile_cache.h"
#include "screens/item_grid.h"
#include "sound/vt_sound.h"
#include "ui/ui_form.h"

using namespace SpriteFlags;

namespace {

constexpr const char* kFormFile = "menus/level/level.def";
constexpr uint32_t kCoverZ = 965, kActionZ = 966, kFormZ = 1009, kIconZ = 1017;
constexpr int kItemTileKind = 10;
constexpr int32_t kIconDepth = 10;
constexpr uint32_t kFaded = ALPHA_LAYER | ALPHA_AUTO;
constexpr int32_t kOpaque = 32;
constexpr int kPurgeBelowMB = 3;

Layer* AddLayer(View* view, const StatBox& box, uint32_t z) {
  Layer* layer = new Layer;
  view->AddDrawableAt(layer, box.x, box.y, box.w, box.h, z);
  return layer;
}

// A layer held by a view is deleted through that view, and only a loose one directly. The caller's
// pointer is cleared, so a second call does nothing.
void DeleteLayer(Layer** layer) {
  if (*layer == nullptr) return;
  if ((*layer)->view != nullptr) (*layer)->view->DeleteDrawable(*layer);
  else delete *layer;
  *layer = nullptr;
}

// An empty slot gives -1, which keeps it apart from a worn piece whose value is 0.
int32_t PowerOf(const CarriedItem* worn) { return worn != nullptr ? worn->item->power : -1; }
int32_t UsesOf(const CarriedItem* worn) { return worn != nullptr ? worn->uses : -1; }

}  // namespace

StatValues StatValuesOf(const Hero& hero) {
  StatValues v;
  v.hth = hero.nHth, v.hthMax = hero.nHthMax, v.lev = hero.nLev;
  v.exp = hero.nExp, v.levExp = hero.nLevExp;
  v.dex = hero.nDex, v.str = hero.nStr, v.knw = hero.nKnw, v.res = hero.nRes, v.def = hero.nDef;
  v.armourPower = PowerOf(hero.Armor), v.shieldPower = PowerOf(hero.Shield);
  v.armourUses = UsesOf(hero.Armor), v.shieldUses = UsesOf(hero.Shield);
  v.money = hero.nMoney;
  return v;
}

// ---- building and tearing down ----

void StatPanel::Build(Game* game, World* world) {
  TearDown();
  game_ = game;
  world_ = world;
  View* view = game->GetView();
  const StatBox whole = {0, 0, view->W(), view->H()};
  const StatBox box = StatActionBox(view->W(), view->H());
  formLayer_ = AddLayer(view, box, kFormZ);
  coverLayer_ = AddLayer(view, whole, kCoverZ);
  actionLayer_ = AddLayer(view, box, kActionZ);
  iconLayer_ = AddLayer(view, whole, kIconZ);
  AddGridCovers(coverLayer_, view->W(), view->H());
  form_ = new UiForm(formLayer_, kFormFile);
  if (GameActionPlayer* player = game->ActionPlayer()) player->ReleaseLayer();
  game->cameraFrozen = true;
}

void StatPanel::TearDown() {
  if (form_ == nullptr) return;
  // The icons go while their layer still exists, and the form releases its hold before its layer
  // is deleted.
  if (armourIcon_ != nullptr) iconLayer_->DeleteSprite(armourIcon_);
  if (shieldIcon_ != nullptr) iconLayer_->DeleteSprite(shieldIcon_);
  armourIcon_ = shieldIcon_ = nullptr;
  form_->Release();
  DeleteLayer(&actionLayer_);
  DeleteLayer(&coverLayer_);
  DeleteLayer(&iconLayer_);
  DeleteLayer(&formLayer_);
  delete form_;
  form_ = nullptr;
  // Free heap is measured after the layers and form are gone, so the memory they gave back counts
  // before the caches are dropped.
  if (FreeHeapMB() < kPurgeBelowMB) PurgeGfxCaches();
  // The game must outlive a built panel, because the destructor also comes through here.
  game_->cameraFrozen = false;
}

// ---- the statistics ----

void StatPanel::Show(const StatValues& values, StatStyle style, const Hero* hero) {
  const StatTexts texts = FormatStats(values, style);
  for (int i = 0; i < kStatControlCount; ++i) {
    // Controls without a set text are skipped and keep what they showed before.
    if (texts.set[i]) SetControlText(form_, kStatControls[i], texts.text[i]);
  }
  AddIcons(hero);
  form_->Draw();
}

void StatPanel::AddIcons(const Hero* hero) {
  if (hero->Armor != nullptr && armourIcon_ == nullptr) armourIcon_ = AddIcon("armor", hero->Armor->item->icon);
  if (hero->Shield != nullptr && shieldIcon_ == nullptr) shieldIcon_ = AddIcon("shield", hero->Shield->item->icon);
}

Sprite* StatPanel::AddIcon(const char* piece, int32_t icon) {
  // Without a graphics layout every coordinate passed to WornIconPos is 0. The piece's key holds
  // two numbers, read at index 0 and 1.
  const IniFile* layout = world_->Graphics();
  auto get = [layout](const char* key, int index) {
    return layout != nullptr ? layout->GetInt(0, key, "inv", 0, index) : 0;
  };
  const StatPoint p = WornIconPos(get("itemx", 0), get("itemy", 0), get(piece, 0), get(piece, 1), iconLayer_->h);
  return world_->Tiles().GetTile(kItemTileKind, iconLayer_, p.x, p.y, kIconDepth, icon, kFaded);
}

// ---- fading ----

void StatPanel::SetFade(int32_t a) {
  // Only the form's sprites need the flags here; AddIcon already creates the icons with them.
  formLayer_->SetFlagsAll(kFaded);
  formLayer_->SetAlpha(a);
  iconLayer_->SetAlpha(a);
}

int StatPanel::Fade(int32_t delta) {
  iconLayer_->AddAlpha(delta);
  // Only the form layer's result is reported, so the icon layer does not prolong a fade.
  return formLayer_->AddAlpha(delta);
}

bool StatPanel::FadedIn() const { return formLayer_->Alpha() >= uint32_t(kOpaque); }

// ---- input ----

const char* StatPanel::Tap(int32_t x, int32_t y) {
  const char* command = "";
  // The form expects points relative to its layer: with the layer at (40, 30), a tap at (100, 50)
  // becomes (60, 20).
  const intptr_t point = UiPoint(x - formLayer_->x, y - formLayer_->y);
  return form_->HandleEvent(kUiTap, point, &command) == kUiCommand ? command : nullptr;
}

// The command is preset to an empty string, so the caller can read it whatever the result.
int StatPanel::Key(int32_t key, const char** command) {
  *command = "";
  return form_->HandleEvent(kUiKey, key, command);
}
