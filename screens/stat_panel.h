// StatPanel: what the level-up and statistics screens share: the cover,
// action, form and icon layers in the game's view, the one form
// "menus/level/level.def" on the form layer, and the worn armour's and
// shield's icons. A screen builds it in Enter and tears it down in Leave;
// between the two the panel owns its layers (the view holds them), the
// form and, through the icon layer, the icons.
//
// The layers stand at depths 965 (cover), 966 (action), 1009 (form) and
// 1017 (icons); the action and form layers share one box (StatActionBox).
// Alphas run 0..32; the form and icon layers fade together.
#pragma once

#include <cstdint>

#include "screens/stat_rules.h"

class Game;
class GameActionPlayer;
class Hero;
class IniFile;
class Layer;
class Sprite;
class UiForm;
class World;

class StatPanel {
 public:
  StatPanel() = default;
  StatPanel(const StatPanel&) = delete;
  StatPanel& operator=(const StatPanel&) = delete;
  ~StatPanel() { TearDown(); }

  // The layers, the covers and the form; the player (when the game has
  // one) lets go of its drawing layer, so that its next action draws over
  // this panel's action layer.
  void Build(Game* game, World* world);
  // Icons, layers and form; safe to repeat. Below 3 MB of free heap the
  // graphics caches are purged. The game's camera is frozen from Build to
  // here.
  void TearDown();
  bool Built() const { return form_ != nullptr; }

  // The texts of the controls, the icons of the worn pieces (made once),
  // then the form drawn.
  void Show(const StatValues& values, StatStyle style, const Hero* hero);
  // The form's sprites fade with the layer, which (with the icon layer)
  // starts at alpha a.
  void SetFade(int32_t a);
  // The form and icon layers' alphas by delta; 1 while a form sprite
  // changed.
  int Fade(int32_t delta);
  // The form layer's alpha has reached 32.
  bool FadedIn() const;

  // A pen tap (view point) on the form: its command, or null.
  const char* Tap(int32_t x, int32_t y);
  // A key to the form: its result, with the command in *command.
  int Key(int32_t key, const char** command);

  UiForm* Form() const { return form_; }
  Layer* CoverLayer() const { return coverLayer_; }
  Layer* ActionLayer() const { return actionLayer_; }
  Layer* FormLayer() const { return formLayer_; }
  Layer* IconLayer() const { return iconLayer_; }
  Sprite* ArmourIcon() const { return armourIcon_; }
  Sprite* ShieldIcon() const { return shieldIcon_; }

 private:
  void AddIcons(const Hero* hero);
  Sprite* AddIcon(const char* piece, int32_t icon);

  Game* game_ = nullptr;
  World* world_ = nullptr;
  Layer* iconLayer_ = nullptr;
  Layer* coverLayer_ = nullptr;
  Layer* actionLayer_ = nullptr;
  Layer* formLayer_ = nullptr;
  UiForm* form_ = nullptr;
  Sprite* armourIcon_ = nullptr;
  Sprite* shieldIcon_ = nullptr;
};

// The hero's values as the panel shows them (worn pieces included).
StatValues StatValuesOf(const Hero& hero);
