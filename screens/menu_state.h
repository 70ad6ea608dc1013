// MenuState ("Menu"): the main menu over the darkened game, with its
// settings and about pages. Entered at the start, from the map and back
// from the load screen; it continues the game, starts a new one (asking
// first when there is one to lose), goes to the load and save screens,
// edits the settings, shows the about pages with their bird and ends the
// application. Registered with the game by RegisterMenuState.
//
// While entered it owns four screen-fixed layers of the game's view (the
// black backdrop at 1000, the form at 1002, the question at 11002, the
// about bird at 12000) and the forms on them; Leave deletes them all.
// Alphas are 0..32; times are logic ticks.
#pragma once

#include <cstdint>

#include "game/screen_state.h"

class Layer;
class Sprite;
class UiForm;
class VTSOUND;
struct SaveBookkeeping;
struct WorldSettings;

enum MenuMode : int32_t {
  kMenuMain = 0,  // the main and settings pages
  kMenuContinue = 1,
  kMenuNewGame = 2,
  kMenuLoad = 3,
  kMenuSave = 4,
  kMenuAbout = 6,
};

// ---- rules as plain functions ----

// Which of CONT, LOAD and SAVE may be pressed.
struct MenuEnables {
  bool cont, load, save;
};
MenuEnables MenuButtonsEnabled(const SaveBookkeeping& saves, int32_t heroHealth);

// What a settings change asks of the sound manager: a new configuration
// when both volumes were 0 before (the kit may not run yet), else the two
// volumes. Volumes are the levels x 64, within 0..256.
struct MenuSoundChange {
  bool configure;
  int32_t quality, music, sound;
};
MenuSoundChange MenuSoundFor(const WorldSettings& before, const WorldSettings& after);
void ApplySoundChange(VTSOUND* sound, const MenuSoundChange& change);

// The about page after page (1..8, then 1 again).
int32_t NextAboutPageNumber(int32_t page);

class MenuState : public ScreenState {
 public:
  static constexpr uint32_t kBackdropZ = 1000;
  static constexpr uint32_t kFormZ = 1002;
  static constexpr uint32_t kQuestionZ = 11002;
  static constexpr uint32_t kAboutZ = 12000;
  static constexpr int32_t kBackdropAlpha = 24;  // darkest backdrop
  static constexpr int32_t kAboutTicks = 400;    // ticks per about page
  static constexpr int32_t kAboutPages = 8;
  static constexpr int32_t kQuestionW = 203, kQuestionH = 106;

  MenuState() = default;
  // A menu deleted while entered (its game deleted without leaving) frees
  // its forms; the layers went with the view.
  ~MenuState() override;

  // arg 1: back from the load screen (the backdrop is dark at once).
  void Enter(intptr_t arg) override;
  void Leave(const char* nextName) override;
  void Tick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;

  // ---- the pages and the game (menu_state.cpp) ----
  void ShowAbout();
  void NextAboutPage();
  void AnimateAboutBird();
  void CloseAbout();
  void ApplySettings();
  void EndSettings();
  void AskNewGame();
  void CloseQuestion();
  void StartNewGame();

  // Runs one of the form's commands that comes from a key (fromKey) or the
  // pen; false when the text is none of the menu's commands.
  bool RunCommand(const char* command, bool fromKey);

  int32_t Closing() const { return closing_; }
  int32_t Mode() const { return mode_; }
  int32_t AboutPage() const { return aboutPage_; }
  int32_t AboutTimer() const { return aboutTimer_; }
  UiForm* MenuForm() const { return menuForm_; }
  UiForm* QuestionForm() const { return questionForm_; }
  Layer* BackdropLayer() const { return backdropLayer_; }
  Layer* FormLayer() const { return formLayer_; }
  Layer* QuestionLayer() const { return questionLayer_; }
  Layer* AboutLayer() const { return aboutLayer_; }
  Sprite* Backdrop() const { return backdrop_; }
  Sprite* Bird() const { return bird_; }

 private:
  struct Command;
  static const Command kCommands[];

  void BuildBackdrop(intptr_t arg);
  void BuildMenuForm();
  void LoadVars();
  void StoreVars();
  void UpdateButtons();
  void StartClosing();
  // Draws the menu form; while it fades out its new sprites fade with it.
  void DrawMenu();
  void DrawForm(UiForm* form);
  void SelectHudPage();
  void DeleteLayers();

  // Commands (the table in menu_input.cpp).
  void OnContinue();
  void OnNew();
  void OnLoad();
  void OnSave();
  void OnExit();
  void OnYes();
  void SwitchToGameIo(int32_t mode, intptr_t arg);

  // Input (menu_input.cpp).
  UiForm* InputForm() const;
  void OnKeyPress(int32_t key);
  void OnKeyRelease(int32_t key);
  void AfterKeyAnswer(UiForm* form, int answer, const char* command);
  void OnPenRelease(UiForm* form, intptr_t point);

  int32_t closing_ = 0;
  int32_t mode_ = kMenuMain;
  int32_t aboutPage_ = 1;
  int32_t aboutTimer_ = kAboutTicks;
  UiForm* menuForm_ = nullptr;
  UiForm* questionForm_ = nullptr;
  Layer* backdropLayer_ = nullptr;
  Layer* formLayer_ = nullptr;
  Layer* questionLayer_ = nullptr;
  Layer* aboutLayer_ = nullptr;
  Sprite* backdrop_ = nullptr;
  Sprite* bird_ = nullptr;
};

// Sets the game's factory for "Menu"; call before the Game is made.
void RegisterMenuState();
