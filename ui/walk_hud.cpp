// WalkHud's form and bar (declared in game/walk_hud.h, where the game core
// sees it).
#include "game/walk_hud.h"

#include <cstdio>

#include "game/save_index.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "ui/form_file.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"
#include "ui/walk_box_forms.h"

namespace {
constexpr const char* kFormFile = "menus/walk/walk.def";
constexpr const char* kBlackBarFile = "menus\\walk\\hpcsikblack2.spr";
constexpr const char* kRedBarFile = "menus\\walk\\hpcsikred2.spr";
constexpr int32_t kBarLeft = 23;         // both bars start at w/2 - 23
constexpr int32_t kBlackBarAbove = 24;   // the black bar at h - 24
constexpr int32_t kRedBarAbove = 1;      // the red one at h - 1

// A layer fixed to the screen: the camera moves the map, not the HUD.
Layer* NewScreenLayer(View* view, uint32_t depth) {
  Layer* layer = new Layer;
  layer->flags &= ~kDrawableFollowsViewOrigin;
  view->AddDrawable(layer, depth);
  return layer;
}

// The control's text on the current page; nothing without the control.
void SetOnPage(UiForm* form, const char* control, const char* text) {
  UiPage* page = form->CurrentPage();
  if (page != nullptr) page->SetControlText(control, text);
}
}  // namespace

int WalkHud::Create(View* view, World* world, int cutsceneMode) {
  view_ = view;
  formLayer_ = NewScreenLayer(view, kFormDepth);
  formLayer_->SetPos(0, 0);
  char path[128];
  form_ = new UiForm(formLayer_, FormFileForView(kFormFile, view->W(), view->H(), path));
  form_->GotoPage(WalkHudPage(world->Settings().graphicsQuality, 0));
  form_->Draw();
  SetWalkHudForm(form_);  // the walking state's taps go to this form
  CreateHealthBar(view);
  Refresh(world, cutsceneMode);
  return 1;
}

void WalkHud::CreateHealthBar(View* view) {
  view_ = view;
  barLayer_ = NewScreenLayer(view, kBarDepth);
  const int32_t x = view->W() / 2 - kBarLeft;
  black_ = barLayer_->AddSpriteFromFile(kBlackBarFile, x, view->H() - kBlackBarAbove, kBarBlackDepth, 0, 0, 0);
  red_ = barLayer_->AddSpriteFromFile(kRedBarFile, x, view->H() - kRedBarAbove, kBarRedDepth, 0, 0, 0);
}

void WalkHud::SetHealthBar(int32_t health, int32_t maximum) {
  if (red_ == nullptr || view_ == nullptr) return;
  red_->SetPos(HealthBarX(view_->W(), health, maximum), red_->y, red_->z);
}

void WalkHud::SetTexts(World* world, int cutsceneMode) {
  const Hero* hero = world->GetHero();
  const char* region = HeroRegionName(*world);
  char stats[32];
  snprintf(stats, sizeof stats, "Health: %d", int(hero->nHth));
  SetOnPage(form_, "place", cutsceneMode != 0 || region == nullptr ? "" : region);
  SetOnPage(form_, "stats", stats);
}

void WalkHud::Refresh(World* world, int cutsceneMode) {
  if (form_ == nullptr || world == nullptr) return;
  const Hero* hero = world->GetHero();
  SetHealthBar(hero->nHth, hero->nHthMax);
  SetTexts(world, cutsceneMode);
  form_->Draw();
}

void WalkHud::SelectPage(World* world, int cutsceneMode) {
  if (form_ == nullptr || world == nullptr) return;
  form_->GotoPage(WalkHudPage(world->Settings().graphicsQuality, cutsceneMode));
  Refresh(world, cutsceneMode);
}

void WalkHud::Release() {
  if (form_ != nullptr) {
    SetWalkHudForm(nullptr);
    form_->Release();
    delete form_;
    form_ = nullptr;
  }
  delete formLayer_;
  formLayer_ = nullptr;
}
