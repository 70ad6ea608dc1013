// The main menu's life: Enter, Tick and Leave, the about pages, the
// settings and the new game. Input and the command table are in
// menu_input.cpp.
#include "screens/menu_state.h"

#include <cstdio>

#include "engine/heap.h"
#include "engine/random.h"
#include "game/game.h"
#include "game/game_states.h"
#include "game/save_index.h"
#include "game/walk_hud.h"
#include "game/world.h"
#include "gfx/bitmap.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "sound/vt_sound.h"
#include "ui/form_file.h"
#include "ui/ui_control.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"

namespace {

// SetStateFactory files the factory under this index, so the number and the state's name have to
// stay in step.
constexpr int kMenuStateIndex = 3;  // "Menu" in kGameStateNames
constexpr const char* kMenuFile = "menus/main/menu.def";
constexpr const char* kQuestionFile = "menus/io/confirm_reset.def";
constexpr const char* kBirdFile = "menus/main/aboutbird.spr";
constexpr const char* kNewGameQuestion = "Do you want to\nstart a new game?";
constexpr uint32_t kFadeFlags = SpriteFlags::ALPHA_LAYER | SpriteFlags::ALPHA_AUTO;
constexpr int32_t kOpaque = 32;
// At 2 a tick the backdrop goes from 0 to its darkest, 24, in 12 ticks.
constexpr int32_t kBackdropStep = 2;
// Takes the form from 32 to 0 in 16 ticks when the menu closes.
constexpr int32_t kFadeStep = -2;
constexpr int32_t kQuestionY = 80;
constexpr int32_t kAskY = 100, kAskYTall = 180;
constexpr int32_t kBirdX = -30, kBirdY = 10, kBirdYTall = 90;
constexpr int32_t kBirdZ = 10000;
constexpr int32_t kBirdEndX = 1000, kBirdRestartX = 10;
constexpr int32_t kRandomSpan = 15;
constexpr int kPurgeBelowMB = 6;
constexpr int32_t kTallView = 480;

// The form variables and the settings they mirror.
struct MenuVar {
  const char* name;
  // A pointer to member lets LoadVars and StoreVars walk one table in both directions.
  int32_t WorldSettings::*setting;
};
// A setting without a row here is neither shown by the form nor written back from it.
constexpr MenuVar kMenuVars[] = {
    {"MusicVol", &WorldSettings::musicVolume},     {"SoundVol", &WorldSettings::soundVolume},
    {"SndQuality", &WorldSettings::soundQuality},  {"HighGraphics", &WorldSettings::graphicsQuality},
    {"Weather", &WorldSettings::weatherEffects},   {"AutoHeal", &WorldSettings::autoHealing},
    {"AutoEquip", &WorldSettings::autoEquipping},
};

// A layer fixed to the screen at (x, y): the camera moves only the map.
Layer* AddScreenLayer(View* view, uint32_t depth) {
  Layer* layer = new Layer;
  layer->flags &= ~kDrawableFollowsViewOrigin;
  view->AddDrawable(layer, depth);
  return layer;
}

// A sprite over a black picture of w x h that only it uses.
Sprite* NewBlackSprite(int32_t w, int32_t h) {
  Sprite* sprite = new Sprite;
  // The bitmap is filled by hand below, a 16-bit pixel of 0 being black.
  sprite->CreateBitmap(w, h, false);
  Bitmap* bitmap = sprite->GetBitmap();
  for (int32_t y = 0; y < bitmap->height; ++y) {
    uint16_t* row = bitmap->Row(int(y));
    for (int32_t x = 0; x < bitmap->width; ++x) row[x] = 0;
  }
  return sprite;
}

void SetEnabled(UiForm* form, const char* name, bool enabled) {
  // Only the page now open is searched. A control that is on another page, or missing, is passed
  // over silently, so callers need not know which page is up.
  UiPage* page = form->CurrentPage();
  UiControl* control = page != nullptr ? page->FindControl(name) : nullptr;
  if (control != nullptr) control->enabled = enabled ? 1 : 0;
}

// Deletes the layer with its sprites; the view draws again where it was.
void DeleteLayer(View* view, Layer** layer) {
  // Takes the address of the pointer so that the member itself ends up null and a second call does
  // nothing.
  if (*layer != nullptr) view->DeleteDrawable(*layer);
  *layer = nullptr;
}

GameState* MakeMenuState() { return new MenuState; }

}  // namespace

// ---- rules ------------------------------------------------------------------

MenuEnables MenuButtonsEnabled(const SaveBookkeeping& saves, int32_t heroHealth) {
  // A dead hero can neither continue nor save, but loading depends on the saves alone: health 0
  // with savesExist 1 gives only LOAD.
  const bool alive = heroHealth > 0;
  return MenuEnables{saves.continuePossible != 0 && alive, saves.savesExist != 0,
                     saves.gameStarted != 0 && alive};
}

MenuSoundChange MenuSoundFor(const WorldSettings& before, const WorldSettings& after) {
  // The old volumes decide whether to configure, the new ones are what gets set. Going from 0 and
  // 0 to levels 2 and 3 gives configure with 128 and 192; going from 1 and 0 to the same levels
  // sets only the two volumes.
  return MenuSoundChange{before.musicVolume == 0 && before.soundVolume == 0, after.soundQuality,
                         VTSOUND::LevelVolume(after.musicVolume), VTSOUND::LevelVolume(after.soundVolume)};
}

void ApplySoundChange(VTSOUND* sound, const MenuSoundChange& change) {
  if (sound == nullptr) return;
  // Configure takes both volumes along with the quality, so the separate calls below would be
  // redundant. Without configure the quality in the change is not used.
  if (change.configure) {
    sound->Configure(change.quality, change.music, change.sound);
    return;
  }
  sound->SetMusicVolume(change.music);
  sound->SetSoundVolume(change.sound);
}

int32_t NextAboutPageNumber(int32_t page) {
  // Page 8 wraps to 1, and a number outside 1..8, such as 0 or 9, also restarts at 1.
  return page >= 1 && page < MenuState::kAboutPages ? page + 1 : 1;
}

void RegisterMenuState() { SetStateFactory(kMenuStateIndex, MakeMenuState); }

// ---- enter, tick, leave -------------------------------------------------------

MenuState::~MenuState() {
  // Leave sets both pointers to null, so after a normal exit there is nothing to free here. No
  // layer is touched, because the view may already have taken them along.
  UiForm* forms[] = {questionForm_, menuForm_};
  for (UiForm* form : forms) {
    if (form == nullptr) continue;
    form->Release();
    delete form;
  }
}

// The order matters: the form has to exist before LoadVars and UpdateButtons write to it, and it
// is drawn again only after both, so that the values and the disabled buttons show.
void MenuState::Enter(intptr_t arg) {
  ScreenState::Enter(arg);
  bound.game->ClearMapBlocks();
  bound.game->ReleaseNpcSprites();  // only when memory is short
  closing_ = 0;
  mode_ = kMenuMain;
  BuildBackdrop(arg);
  BuildMenuForm();
  LoadVars();
  UpdateButtons();
  menuForm_->Draw();
  // Flags and alpha come after the draw, since drawing puts new sprites into the layer.
  formLayer_->SetFlagsAll(kFadeFlags);
  formLayer_->SetAlpha(kOpaque);
  View* view = bound.game->GetView();
  questionLayer_ = AddScreenLayer(view, kQuestionZ);
  // The question is a small box, so its layer must not follow the view's size; the flag goes
  // before the fixed size is set.
  questionLayer_->flags &= ~kDrawableFollowsViewSize;
  // A first place, 59 on a view 320 wide; AskNewGame positions the layer again each time it opens
  // the question.
  questionLayer_->SetPos(view->W() / 2 - 101, kQuestionY);
  questionLayer_->SetSize(kQuestionW, kQuestionH);
  aboutLayer_ = AddScreenLayer(view, kAboutZ);
  bound.game->SetPlayTimeRunning(0);
}

void MenuState::BuildBackdrop(intptr_t arg) {
  backdropLayer_ = AddScreenLayer(bound.game->GetView(), kBackdropZ);
  // The picture takes its size from the layer, so the layer has to be made first.
  backdrop_ = NewBlackSprite(backdropLayer_->w, backdropLayer_->h);
  // With arg 1 the backdrop starts at 24 and Tick leaves it alone. With any other arg it starts
  // clear and Tick darkens it step by step.
  backdrop_->SetAlpha(arg == 1 ? kBackdropAlpha : 0);
  backdropLayer_->AddSprite(backdrop_, 0, 0, int32_t(kBackdropZ), 0, SpriteFlags::ALPHA_LAYER, 0);
}

void MenuState::BuildMenuForm() {
  View* view = bound.game->GetView();
  formLayer_ = AddScreenLayer(view, kFormZ);
  char path[64];
  menuForm_ = new UiForm(formLayer_, FormFileForView(kMenuFile, view->W(), view->H(), path));
  menuForm_->Draw();
}

void MenuState::LoadVars() {
  const WorldSettings& settings = bound.world->Settings();
  for (const MenuVar& v : kMenuVars) menuForm_->SetVar(v.name, settings.*v.setting);
}

// Overwrites every setting in the table, changed or not, so the form must hold valid values:
// LoadVars has to have run before.
void MenuState::StoreVars() {
  WorldSettings& settings = bound.world->Settings();
  for (const MenuVar& v : kMenuVars) settings.*v.setting = menuForm_->GetVar(v.name);
}

void MenuState::UpdateButtons() {
  // Worked out once on entry from the save flags and the hero's health; StartNewGame changes those
  // flags without coming back here, as the menu is then closing.
  const MenuEnables on = MenuButtonsEnabled(bound.world->Saves(), bound.hero->nHth);
  SetEnabled(menuForm_, "CONT", on.cont);
  SetEnabled(menuForm_, "LOAD", on.load);
  SetEnabled(menuForm_, "SAVE", on.save);
}

// While the menu is open this darkens the backdrop; once closing_ is set it fades the form instead
// and switches the state when the alpha reaches 0. The about pages keep running in both cases, as
// long as the mode is kMenuAbout.
void MenuState::Tick() {
  if (!closing_) {
    if (backdrop_->alpha < kBackdropAlpha) backdrop_->SetAlpha(backdrop_->alpha + kBackdropStep);
  } else if (formLayer_->AddAlpha(kFadeStep) == 0) {
    // The argument tells the walking state whether a new game was started (1) or the old one goes
    // on (0). SwitchState comes last because Leave deletes the layers used above.
    bound.game->SwitchState("Walking", mode_ == kMenuNewGame ? 1 : 0);
    return;  // left: the layers are gone
  }
  if (mode_ != kMenuAbout) return;
  // From 400, the bird moves on 399 ticks and the 400th turns the page, which sets the timer back
  // to 400.
  if (--aboutTimer_ > 0) {
    AnimateAboutBird();
  } else {
    NextAboutPage();
  }
}

// Every Draw replaces the layer's sprites, so the new ones take the fade's
// flags and its alpha so far.
void MenuState::DrawMenu() {
  menuForm_->Draw();
  if (!closing_) return;
  formLayer_->SetFlagsAll(kFadeFlags);
  // Setting the alpha the layer already has looks idle, but it passes the value on to the sprites
  // just drawn.
  formLayer_->SetAlpha(int32_t(formLayer_->Alpha()));
}

// Only marks the menu as closing; the fade and the state switch happen in Tick. The alpha is not
// reset, so the fade goes on from where the form stands.
void MenuState::StartClosing() {
  closing_ = 1;
  formLayer_->SetFlagsAll(kFadeFlags);
}

void MenuState::Leave(const char*) {
  // menuForm_ doubles as the mark of an entered menu: Enter sets it and only Leave clears it.
  if (menuForm_ == nullptr) return;  // never entered, or left already
  // Has to come before DeleteLayers, because CloseQuestion still clears the question layer.
  if (questionForm_ != nullptr) CloseQuestion();
  menuForm_->Release();
  delete menuForm_;
  menuForm_ = nullptr;
  // The layers own these two sprites and DeleteLayers frees them, so the pointers are only dropped
  // here.
  bird_ = nullptr;
  backdrop_ = nullptr;
  DeleteLayers();
  // Both map layers are made visible and redrawn whatever their state was, so the map is back for
  // the next state.
  bound.game->GroundLayer()->visible = 1;
  bound.game->GroundLayer()->Invalidate();
  bound.game->ObjectLayer()->visible = 1;
  bound.game->ObjectLayer()->Invalidate();
  // Measured after the menu's own form and layers are gone, so their memory counts as free, and
  // before the NPC sprites are asked for again.
  if (FreeHeapMB() < kPurgeBelowMB) PurgeGfxCaches();
  bound.game->RestoreNpcSprites();
}

void MenuState::DeleteLayers() {
  View* view = bound.game->GetView();
  DeleteLayer(view, &backdropLayer_);
  DeleteLayer(view, &formLayer_);
  DeleteLayer(view, &questionLayer_);
  DeleteLayer(view, &aboutLayer_);
}

// ---- about pages --------------------------------------------------------------

void MenuState::ShowAbout() {
  // This mode is what makes Tick run the page timer and the bird.
  mode_ = kMenuAbout;
  aboutTimer_ = kAboutTicks;
  aboutPage_ = 1;
  menuForm_->GotoPage("ABOUT1");
  DrawMenu();
  if (bird_ != nullptr) return;  // one bird, however often the pages open
  const bool tall = bound.game->GetView()->H() == kTallView;
  // The random part varies the height by less than 15 pixels: from 10 on a normal view, from 90 on
  // one 480 high.
  const int32_t y = (tall ? kBirdYTall : kBirdY) + Rand() % kRandomSpan;
  bird_ = aboutLayer_->AddSpriteFromFile(kBirdFile, kBirdX, y, kBirdZ, 0, 0, 0);
  bird_->SetAnimation("Anim");
}

void MenuState::NextAboutPage() {
  // Resets the timer first, so each page gets its full 400 ticks.
  aboutTimer_ = kAboutTicks;
  aboutPage_ = NextAboutPageNumber(aboutPage_);
  char page[16];
  // Page 3 gives "ABOUT3", the page's name in the form file; the number stays within 1..8, so 16
  // bytes are ample.
  snprintf(page, sizeof page, "ABOUT%d", int(aboutPage_));
  menuForm_->GotoPage(page);
  DrawMenu();
}

void MenuState::AnimateAboutBird() {
  if (bird_ == nullptr) return;
  int32_t x = bird_->x + 1;
  // The bird moves one pixel a tick. From 1000 the next step would be 1001, so it starts over near
  // x 10, at the same height.
  if (x > kBirdEndX) x = kBirdRestartX + Rand() % kRandomSpan;
  bird_->SetPos(x, bird_->y, bird_->z);
  bird_->Animate();
}

void MenuState::CloseAbout() {
  // Deleted and forgotten together, so the next ShowAbout makes a new bird with a new random
  // height.
  if (bird_ != nullptr) aboutLayer_->DeleteSprite(bird_);
  bird_ = nullptr;
  mode_ = kMenuMain;
  aboutTimer_ = kAboutTicks;
  aboutPage_ = 1;
  menuForm_->GotoPage("MAIN");
  DrawMenu();
}

// ---- settings -----------------------------------------------------------------

void MenuState::ApplySettings() {
  // A copy, not a reference: StoreVars writes into the same settings object, and the old volumes
  // are needed afterwards to choose the kind of sound change.
  const WorldSettings before = bound.world->Settings();
  StoreVars();
  // Reads the graphics quality StoreVars has just written, so it cannot move above it; the HUD is
  // refreshed only once its page is chosen.
  SelectHudPage();
  bound.game->ClearMapBlocks();
  bound.game->Hud().Refresh(bound.world, bound.game->CutsceneMode());
  ApplySoundChange(gVtSound, MenuSoundFor(before, bound.world->Settings()));
}

void MenuState::SelectHudPage() {
  UiForm* hud = bound.game->Hud().Form();
  if (hud != nullptr) hud->GotoPage(WalkHudPage(bound.world->Settings().graphicsQuality, 0));
}

void MenuState::EndSettings() {
  // Saves what the world holds, which is what ApplySettings stored; values changed in the form
  // since then are not read here.
  bound.world->SaveSettings();
  menuForm_->GotoPage("MAIN");
  DrawMenu();
}

// ---- new game -----------------------------------------------------------------

void MenuState::AskNewGame() {
  const View* view = bound.game->GetView();
  // Centres the box: on a view 320 wide x is (320 - 204) / 2 = 58.
  questionLayer_->SetPos((view->W() - 204) / 2, view->H() == kTallView ? kAskYTall : kAskY);
  questionForm_ = new UiForm(questionLayer_, kQuestionFile);
  questionForm_->Draw();
  SetControlText(questionForm_, "question", kNewGameQuestion);
  // The question text is set after the first draw, so a second one is needed to show it.
  questionForm_->Draw();
}

void MenuState::CloseQuestion() {
  if (questionForm_ == nullptr) return;
  // The form lets go first, then the layer drops the sprites, then the form is deleted. The null
  // pointer left at the end marks that no question is open.
  questionForm_->Release();
  questionLayer_->Clear();
  delete questionForm_;
  questionForm_ = nullptr;
}

// A snapshot that does not load leaves the menu as it was: moving the old
// game on as a new one would lose it.
void MenuState::StartNewGame() {
  if (!bound.world->LoadNewGame()) return;
  // Tick reads this mode when the fade ends and passes 1 to the walking state.
  mode_ = kMenuNewGame;
  bound.game->SetRegionName(HeroRegionName(*bound.world));
  const Hero* hero = bound.hero;
  // Hero and level are read after the load, so this is the new game's position; a hero without a
  // level goes to level 0.
  bound.game->GoToLevel(hero->level != nullptr ? hero->level->Uid() : 0, hero->PosX, hero->PosY, hero->DrawDir);
  bound.game->SetCutsceneMode(1);  // the HUD shows its cut-scene page
  bound.game->Music().SetLocked(false);  // a new story's region music plays again
  StartClosing();
  SaveBookkeeping& saves = bound.world->Saves();
  saves.gameStarted = 1;
  saves.savesExist = 1;
  saves.continuePossible = 1;  // so that shutdown keeps the new game
}
