// UiBitmap (BITMAP, and RULER over "ruler.zbm"): a picture from a bitmap
// file (IMG, the text field) or else a sprite file (SPR), optionally a
// command area. The frame shown is the PHASE variable's value, else the
// focus flag; a disabled bitmap shows frame 2 (frames brought into range).
// With a command it takes the focus, and answering whether it may (event 2)
// also leaves the command in a given slot: a pen press on it reaches the
// screen without a tap. Owned by its page; the variable by the form.
#pragma once

#include "ui/ui_control.h"

class UiBitmap : public UiControl {
 public:
  // Any name may be null; phase null: no variable.
  UiBitmap(UiPage* page, const char* image, const char* spriteFile, const char* command,
           int32_t* phase, const char* objName);
  ~UiBitmap() override;
  void Load() override;
  void Unload() override;
  void Draw(Layer* layer, int32_t* cursor) override;
  int HandleEvent(int event, intptr_t param, const char** command) override;

  // The frame Draw shows, before it is brought into the sprite's range.
  int32_t WantedFrame() const;
  const Sprite* Loaded() const { return loaded_; }

 private:
  char* spriteFile_;
  Sprite* loaded_ = nullptr;
  char* command_;
  int32_t* phase_;
};
