/*
 * Shows a variable as one frame of a sprite and turns keys and taps into the next frame number.
 * HandleEvent stores that number and hands out the command without drawing, so the change appears
 * once Draw reads the variable again. Draw also sets the box that taps are measured against, so it
 * must run before a tap.
 */
#include "ui/ui_slider.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "ui/ui_page.h"

UiSlider::UiSlider(UiPage* holder, const char* spriteFile, Font* sliderFont, const char* command,
                   const char* objName, int32_t* var, const char* focusFile)
    : UiControl(holder, kUiKindSlider, spriteFile),
      font(sliderFont),
      focusFile_(DupString(focusFile)),
      command_(DupString(command)),
      var_(var) {
  SetObjName(objName);
}

UiSlider::~UiSlider() {
  Unload();
  MemFree(focusFile_);
  MemFree(command_);
}

void UiSlider::Load() {
  // Dropping earlier sprites first keeps a repeated Load from leaking them.
  Unload();
  slider_ = LoadSpriteFile(Text());
  overlay_ = LoadSpriteFile(focusFile_);
}

void UiSlider::Unload() {
  DeleteSprite(&slider_);
  DeleteSprite(&overlay_);
}

int32_t UiSlider::Current() const { return ClampFrame(var_ != nullptr ? *var_ : 0, Frames()); }

int32_t UiSlider::KeyValue(int32_t value, int32_t frames, intptr_t key) {
  if (key == kUiKeyRight || key == kUiKeySelect) return (value + 1) % frames;
  if (key == kUiKeyLeft) return value - 1 < 0 ? frames - 1 : value - 1;
  return -1;
}

int32_t UiSlider::TapValue(int32_t frames, int32_t dx, int32_t w) {
  if (w <= 0) return 0;
  // The product is 64-bit so that it cannot overflow. With 5 frames over 100 pixels, dx 45 gives
  // 2, while dx 100 gives 5, one past the last frame, hence the clamp.
  return ClampFrame(int32_t(int64_t(frames) * dx / w), frames);
}

void UiSlider::Draw(Layer* layer, int32_t* cursor) {
  if (slider_ == nullptr) return PlaceNothing(*cursor);
  Place(slider_->w, slider_->h, layer, cursor);
  AddCopy(layer, slider_, placedX, placedY, z, Current());
  if (focused && overlay_ != nullptr) AddCopy(layer, overlay_, placedX, placedY, z, 0);
}

int UiSlider::HandleEvent(int event, intptr_t param, const char** command) {
  if (command_ == nullptr) return kUiNotHandled;
  if (event == kUiCanFocus) return kUiHandled;
  int32_t next;
  if (event == kUiKey) {
    next = KeyValue(Current(), Frames(), param);
    if (next < 0) return kUiNotHandled;
  } else if (event == kUiTap) {
    next = TapValue(Frames(), int32_t(UiPointX(param)) - placedX, placedW);
  } else {
    return kUiNotHandled;
  }
  // Kept even without a variable, so LastValue can still tell which position was picked.
  lastValue_ = next;
  if (var_ != nullptr) page->SetVar(var_, next);
  PutCommand(command, command_);
  return kUiCommand;
}
