// WalkHud: the heads-up display over the map while the hero walks: a form
// (menus/walk/walk.def, or its _480 or _q variant for the view) on a layer
// of its own at depth 902 whose controls "place" and "stats" show the
// region of the hero's level and the hero's health, and under it, on a
// layer at depth 901, a health bar of two sprites: the black bar fixed,
// the red one sliding left as health drops (the form covers what slides
// out of the frame).
//
// The game application holds one, made once at the end of its Start and
// released by its Exit; the bar's layer and sprites stay with the view and
// go when the view is deleted. Every operation accepts a HUD never made.
//
// The form belongs to the layer above the game core: this class is
// declared here for the game and defined with the forms in ui/walk_hud.cpp.
// Positions are view pixels.
#pragma once

#include <cstdint>

class Layer;
class Sprite;
class UiForm;
class View;
class World;

class WalkHud {
 public:
  static constexpr uint32_t kFormDepth = 902;
  static constexpr uint32_t kBarDepth = 901;
  static constexpr int32_t kBarBlackDepth = 8;
  static constexpr int32_t kBarRedDepth = 9;
  static constexpr int32_t kBarTravel = 46;  // pixels between full and no health

  WalkHud() = default;
  WalkHud(const WalkHud&) = delete;
  WalkHud& operator=(const WalkHud&) = delete;

  // Builds the form on a new layer of view at (0, 0), on the page of the
  // graphics quality, then the health bar and the texts; draws. 1 when
  // made (a missing form or bar file is fatal).
  int Create(View* view, World* world, int cutsceneMode);
  // The bar's layer at depth 901 and its two sprites (mandatory files).
  void CreateHealthBar(View* view);
  // The red bar's x for this health of that maximum; y and depth stay.
  void SetHealthBar(int32_t health, int32_t maximum);
  // The bar and both texts from the world's hero; draws the form. Nothing
  // before Create.
  void Refresh(World* world, int cutsceneMode);
  // The page of the mode ("MAIN3" in cut-scene mode, else "MAIN" with
  // graphics quality, "MAIN2" without), then Refresh.
  void SelectPage(World* world, int cutsceneMode);
  // The application's exit: releases and deletes the form, deletes its
  // layer (the bar stays with the view). Safe to repeat.
  void Release();

  UiForm* Form() const { return form_; }
  Layer* FormLayer() const { return formLayer_; }
  Layer* BarLayer() const { return barLayer_; }
  Sprite* RedBar() const { return red_; }
  Sprite* BlackBar() const { return black_; }

 private:
  void SetTexts(World* world, int cutsceneMode);

  View* view_ = nullptr;
  Layer* formLayer_ = nullptr;
  Layer* barLayer_ = nullptr;
  Sprite* red_ = nullptr;
  Sprite* black_ = nullptr;
  UiForm* form_ = nullptr;
};

// The red bar's x in a view w pixels wide: w/2 - 69 + health x 46 / maximum,
// the offset kept within 0..46 (no maximum, or health above it, cannot push
// the bar out of its frame), computed in 64 bits.
int32_t HealthBarX(int32_t viewW, int32_t health, int32_t maximum);
// The HUD's page: "MAIN3" in cut-scene mode, else "MAIN" or "MAIN2".
const char* WalkHudPage(int graphicsQuality, int cutsceneMode);
