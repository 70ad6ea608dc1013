/*
 * Shows one sprite, taken from the text field's bitmap or else from the sprite file, and answers
 * events through an optional command. Load fills the sprite that Draw copies into the layer, and
 * the frame is chosen anew on each Draw.
 */
#include "ui/ui_bitmap.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"

namespace {
constexpr int32_t kDisabledFrame = 2;
}  // namespace

UiBitmap::UiBitmap(UiPage* holder, const char* image, const char* spriteFile, const char* command,
                   int32_t* phase, const char* objName)
    : UiControl(holder, kUiKindBitmap, image),
      spriteFile_(DupString(spriteFile)),
      command_(DupString(command)),
      phase_(phase) {
  SetObjName(objName);
}

UiBitmap::~UiBitmap() {
  Unload();
  MemFree(spriteFile_);
  MemFree(command_);
}

void UiBitmap::Load() {
  // Dropping the old sprite first lets Load run again without leaking it.
  Unload();
  loaded_ = Text()[0] != '\0' ? LoadBitmapFile(Text()) : LoadSpriteFile(spriteFile_);
}

void UiBitmap::Unload() { DeleteSprite(&loaded_); }

int32_t UiBitmap::WantedFrame() const {
  if (!enabled) return kDisabledFrame;
  return phase_ != nullptr ? *phase_ : focused;
}

void UiBitmap::Draw(Layer* layer, int32_t* cursor) {
  if (loaded_ == nullptr) return PlaceNothing(*cursor);
  Place(loaded_->w, loaded_->h, layer, cursor);
  AddCopy(layer, loaded_, placedX, placedY, z, WantedFrame());
}

int UiBitmap::HandleEvent(int event, intptr_t param, const char** command) {
  // param carries the changed variable's address, so only a bitmap bound to that variable answers.
  // This comes before the command test so that a bitmap without a command answers too.
  if (event == kUiVarChanged && phase_ != nullptr && param == intptr_t(phase_)) return kUiHandled;
  if (command_ == nullptr) return kUiNotHandled;
  if (event == kUiCanFocus) {
    PutCommand(command, command_);
    return kUiHandled;
  }
  if (event == kUiTap || (event == kUiKey && param == kUiKeySelect)) {
    PutCommand(command, command_);
    return kUiCommand;
  }
  return kUiNotHandled;
}
