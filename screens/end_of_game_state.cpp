/*
 * Shows one picture over black when the game is over or a story ending is reached, and then
 * decides where the program goes. Enter builds the two layers and hides the map's, Tick moves the
 * picture's alpha up or down by closing_, and input merely sets that flag through Close. A
 * non-null layer_ marks the screen as up: Tick, Close and Leave do nothing without it.
 */
#include "screens/end_of_game_state.h"

#include "engine/input_map.h"
#include "engine/launcher.h"
#include "game/game.h"
#include "game/game_states.h"
#include "game/world.h"
#include "gfx/background.h"
#include "gfx/layer.h"
#include "gfx/view.h"
#include "screens/picture_screen.h"
#include "sound/sound_kit.h"
#include "sound/vt_sound.h"

namespace {

constexpr int kEndOfGameStateIndex = 11;
constexpr int32_t kPictureDepth = 100;
constexpr const char* kDeathSound = "sfx\\death.wav";
constexpr const char* kTitleMusic = "music\\title-ending.xm";
constexpr const char* kPictures[] = {"screens\\gameover.bmp", "screens\\end1.bmp", "screens\\end2.bmp"};

GameState* MakeEndOfGameState() { return new EndOfGameState; }

}  // namespace

// The argument is the address of the number, not the number itself; a pointer to 3 gives 0, like
// no pointer.
int32_t EndingOf(intptr_t arg) {
  const int32_t ending = arg != 0 ? *reinterpret_cast<const int32_t*>(arg) : 0;
  return ending == 1 || ending == 2 ? ending : 0;
}

// The range is checked again because callers may pass a number that did not come from EndingOf,
// and it indexes three pictures.
const char* EndingPicture(int32_t ending) { return kPictures[ending == 1 || ending == 2 ? ending : 0]; }

EndOfGameState::~EndOfGameState() { Free(); }

void EndOfGameState::Enter(intptr_t arg) {
  // Entering twice without a Leave would otherwise lose the earlier layers.
  Free();
  ScreenState::Enter(arg);
  Game* game = bound.game;
  game->Music().SetLocked(false);
  game->StopMusic();
  // Without a sound system the channel is -1, which Close takes as nothing to stop.
  deathChannel_ = gVtSound != nullptr ? gVtSound->PlaySample(kDeathSound, kDeathVolume, SoundKit::kFreeChannel, 0) : -1;
  closing_ = 0;
  ticks_ = 0;
  ending_ = EndingOf(arg);
  View* view = game->GetView();
  layer_ = AddPictureLayer(view, kPictureZ, EndingPicture(ending_), kPictureDepth);
  backdrop_ = AddBlackBackdrop(view, kBackdropZ);
  game->GroundLayer()->visible = 0;
  game->ObjectLayer()->visible = 0;
}

void EndOfGameState::Tick() {
  if (layer_ == nullptr) return;
  ++ticks_;
  if (closing_ == 0) {
    layer_->AddAlpha(1);
    return;
  }
  // The fade-out runs until the alpha is back at 0; only then does the next step follow.
  if (layer_->AddAlpha(-1) != 0) return;
  if (ending_ != 0) RequestQuit();
  else ToLoadScreen();
}

void EndOfGameState::ToLoadScreen() {
  bound.game->PlayMusic(kTitleMusic, 0);
  SaveBookkeeping& saves = bound.world->Saves();
  // Both flags are cleared before the switch, so the load screen opens with no game in progress.
  saves.continuePossible = 0;
  saves.gameStarted = 0;
  bound.game->SwitchState("GameIO", 0);
}

// The sound is stopped once: its channel may carry another sound later.
void EndOfGameState::Close() {
  if (layer_ == nullptr) return;
  closing_ = 1;
  if (deathChannel_ >= 0 && gVtSound != nullptr) gVtSound->StopSound(deathChannel_);
  deathChannel_ = -1;
}

void EndOfGameState::OnKey(int32_t pressed, int32_t, int32_t) {
  if (pressed == 1) Close();
}

void EndOfGameState::OnPen(int32_t kind, int32_t, int32_t) {
  if (kind == kPenDown) Close();
}

void EndOfGameState::Leave(const char*) {
  // Without a layer there was no Enter to undo, so the map's layers are left alone.
  if (layer_ == nullptr) return;
  Free();
  bound.game->GroundLayer()->visible = 1;
  bound.game->GroundLayer()->Invalidate();
  bound.game->ObjectLayer()->visible = 1;
  bound.game->ObjectLayer()->Invalidate();
}

// Runs from Enter, Leave and the destructor, so both pointers must be null afterwards or a second
// call would delete them again.
void EndOfGameState::Free() {
  DeleteAndForget(&backdrop_);
  DeleteAndForget(&layer_);
}

void RegisterEndOfGameState() { SetStateFactory(kEndOfGameStateIndex, MakeEndOfGameState); }
