// UiSlider (SLIDER): a sprite whose frames are its positions (SPR, the text
// field), showing the variable's value. Only a slider with a command (PAGE)
// takes the focus and taps: the right and select keys step up (wrapping),
// the left key down (to the last frame below 0), a tap picks the position
// under the pen; each change goes through UiPage::SetVar and reports the
// command. Values outside the frames are brought into range first. FOCUS
// names an overlay drawn over it while focused. Owned by its page; the
// variable by the form.
#pragma once

#include "ui/ui_control.h"

class UiSlider : public UiControl {
 public:
  UiSlider(UiPage* page, const char* spriteFile, Font* font, const char* command,
           const char* objName, int32_t* var, const char* focusFile);
  ~UiSlider() override;
  void Load() override;
  void Unload() override;
  void Draw(Layer* layer, int32_t* cursor) override;
  int HandleEvent(int event, intptr_t param, const char** command) override;

  // The value after a key (-1 for a key the slider ignores), and after a tap
  // at x pixels from the box's left edge of w pixels; frames >= 1.
  static int32_t KeyValue(int32_t value, int32_t frames, intptr_t key);
  static int32_t TapValue(int32_t frames, int32_t dx, int32_t w);

  int32_t LastValue() const { return lastValue_; }

  Font* font;

 private:
  int32_t Frames() const { return FramesOf(slider_); }
  int32_t Current() const;

  char* focusFile_;
  Sprite* slider_ = nullptr;
  Sprite* overlay_ = nullptr;
  char* command_;
  int32_t lastValue_ = 0;
  int32_t* var_;
};
