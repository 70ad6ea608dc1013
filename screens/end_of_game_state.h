// EndOfGameState ("EndOfGame"): the full-screen picture of the hero's death
// (game over) or of one of the story's two endings. Over a black backdrop
// (depth 954) the picture's layer (depth 1000) fades in one step a tick;
// a key press or a pen-down, even during the fade-in, stops the death
// sound and fades out from the alpha reached. Then an ending asks the
// launcher to end the application; game over clears the game in progress,
// plays the title music and opens the load screen ("GameIO" 0).
//
// Enter takes a pointer at the ending number (kEndings), or 0 for game
// over; only 1 and 2 are endings, any other number is game over. The
// state owns its backdrop and layer from Enter to Leave; the ground and
// object layers are hidden meanwhile.
#pragma once

#include <cstdint>

#include "game/screen_state.h"

class Background;
class Layer;

// The ending an Enter argument names: 1 or 2, else 0 (game over).
int32_t EndingOf(intptr_t arg);
// The picture of that ending ("screens\gameover.bmp" for game over).
const char* EndingPicture(int32_t ending);

class EndOfGameState : public ScreenState {
 public:
  static constexpr uint32_t kPictureZ = 1000;
  static constexpr uint32_t kBackdropZ = 954;
  static constexpr int32_t kDeathVolume = 255;

  EndOfGameState() = default;
  ~EndOfGameState() override;

  void Enter(intptr_t ending) override;
  void Leave(const char* nextName) override;
  void Tick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;

  // ---- what tests look at ----
  int32_t Ending() const { return ending_; }
  bool Closing() const { return closing_ != 0; }
  int32_t Ticks() const { return ticks_; }
  int DeathChannel() const { return deathChannel_; }
  Layer* PictureLayer() const { return layer_; }

 private:
  void Close();
  void ToLoadScreen();
  void Free();

  int32_t closing_ = 0;
  int32_t ticks_ = 0;
  int32_t ending_ = 0;
  int deathChannel_ = -1;
  Layer* layer_ = nullptr;
  Background* backdrop_ = nullptr;
};

// Sets the factory of "EndOfGame" (before the Game is made).
void RegisterEndOfGameState();
