/*
 * Keeps a page's controls in order, draws them down a layout cursor and passes events on to them.
 * HandleEvent picks a handler from kRoutes; the handler also reports which control answered, so
 * that an option's image can be handed to the control after it. Activate takes the background and
 * the sprites and Deactivate gives them back, so both bracket the drawing. While the page runs,
 * focus_ and the controls' focused flags change together, in Activate, MoveFocus, DropFocus and
 * FocusFirst.
 */
#include "ui/ui_page.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "gfx/bitmap_cache.h"
#include "gfx/bmp_reader.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_button.h"
#include "ui/ui_check.h"
#include "ui/ui_empty.h"
#include "ui/ui_select_line.h"
#include "ui/ui_selection.h"
#include "ui/ui_slider.h"
#include "ui/ui_text.h"

// An event without a route is answered as not handled and reaches no control this way; Broadcast
// is the path for those.
const UiPage::Route UiPage::kRoutes[] = {
    {kUiKey, &UiPage::OnKey},
    {kUiTap, &UiPage::OnTap},
    {kUiPenMove, &UiPage::OnPenMove},
    {kUiDropFocus, &UiPage::OnDropFocus},
};

UiPage::UiPage(UiForm* form, const char* name) : name_(DupString(name != nullptr ? name : "")), form_(form) {}

UiPage::~UiPage() {
  // Must come before the controls are cleared, because it calls Unload on each of them.
  Deactivate();
  controls_.Clear();
  MemFree(name_);
  MemFree(image_);
}

void UiPage::ReleaseImage() {
  if (bitmap_ != nullptr && gBitmapCache != nullptr) gBitmapCache->Release(bitmap_);
  // Cleared even when the cache no longer exists, so a second call does nothing and Draw can't use
  // a released bitmap.
  bitmap_ = nullptr;
}

void UiPage::SetImage(const char* name) {
  ReleaseImage();
  // Copied before the old name is freed, so passing the page's own ImageName() works.
  char* copy = name != nullptr && name[0] != '\0' ? DupString(name) : nullptr;
  MemFree(image_);
  image_ = copy;
}

void UiPage::Activate() {
  // Gives back what an earlier Activate took, so the image reference is never held twice.
  Deactivate();
  if (image_ != nullptr && gBitmapCache != nullptr) {
    bitmap_ = gBitmapCache->Get(image_, BitmapLoadFlags::COLORCORRECT, true);
  }
  for (int i = 0; i < controls_.Count(); ++i) {
    controls_.At(i)->focused = 0;
    controls_.At(i)->Load();
  }
  // From here keys are not handled until FocusFirst or a pen move sets a focus.
  focus_ = -1;
  active_ = 1;
}

void UiPage::Deactivate() {
  if (!active_) return;
  active_ = 0;
  ReleaseImage();
  for (int i = 0; i < controls_.Count(); ++i) controls_.At(i)->Unload();
}

void UiPage::Draw(Layer* layer) {
  if (bitmap_ != nullptr) {
    Sprite* background = new Sprite;
    background->SetBitmap(bitmap_);
    layer->AddSprite(background, 0, 0, 0, 0, 0, 0);
  }
  // Controls move this on as they draw. On a layer 240 high, a control with Y=-30 sets it to 210
  // first; -1 means to follow the control before.
  int32_t cursor = layoutStart;
  for (int i = 0; i < controls_.Count(); ++i) {
    UiControl* c = controls_.At(i);
    // A hidden control takes no room: even its Y is ignored, and the next control moves up.
    if (!c->visible) continue;
    // A bottom-relative Y moves the cursor to where the control lands, so
    // that the controls after it follow below it.
    if (c->y != -1) cursor = c->y < 0 ? layer->h + c->y : c->y;
    c->Draw(layer, &cursor);
  }
}

// Routing.

int UiPage::HandleEvent(int event, intptr_t param, const char** command) {
  // Lets the handlers write a command, and HandOnImage read one, without checking for null.
  const char* own = "";
  if (command == nullptr) command = &own;
  if (controls_.Count() == 0) return kUiNotHandled;
  for (const Route& route : kRoutes) {
    if (route.event != event) continue;
    int answering = -1;
    const int result = (this->*route.handler)(param, command, &answering);
    // The option-image result stays inside the page: the caller gets kUiHandled and an empty
    // command instead.
    return result == kUiOptionImage ? HandOnImage(answering, command) : result;
  }
  return kUiNotHandled;
}

// Tries the hotkeys, then a focus move, and last the focused control itself. Without a focused
// control nothing happens, not even for a hotkey.
int UiPage::OnKey(intptr_t key, const char** command, int* answering) {
  UiControl* focus = FocusedControl();
  if (focus == nullptr) return kUiNotHandled;
  if (key == kUiKeyHotkeyA && hotkeyA != nullptr) return PressHotkey(hotkeyA, command, answering);
  if (key == kUiKeyHotkeyB && hotkeyB != nullptr) return PressHotkey(hotkeyB, command, answering);
  const bool bitmap = focus->kind == kUiKindBitmap;
  int dir = 0;
  // Left and right move the focus only from a bitmap; elsewhere they go to the control, where a
  // selection uses them to step through its options.
  if (key == kUiKeyUp || (bitmap && key == kUiKeyLeft)) dir = -1;
  if (key == kUiKeyDown || (bitmap && key == kUiKeyRight)) dir = 1;
  // When no control qualifies, the key falls through to the focused control. When only the focused
  // one does, the search comes back to it and the result is still kUiFocusMoved.
  const int found = dir != 0 ? Search(dir) : -1;
  if (found >= 0) {
    MoveFocus(found);
    return kUiFocusMoved;
  }
  *answering = focus_;
  return focus->HandleEvent(kUiKey, key, command);
}

// A hotkey control gets a select key wherever the focus is; a disabled or
// hidden one does nothing, as it would for the pen.
int UiPage::PressHotkey(UiControl* hotkey, const char** command, int* answering) {
  if (!hotkey->enabled || !hotkey->visible) return kUiNotHandled;
  *answering = IndexOf(hotkey);
  return hotkey->HandleEvent(kUiKey, kUiKeySelect, command);
}

// The first control in page order that holds the point and accepts focus wins. Hotkey controls
// aren't excluded here, unlike in Qualifies. Moving off all such controls drops the focus.
int UiPage::OnPenMove(intptr_t point, const char** command, int*) {
  int pen = -1;
  for (int i = 0; i < controls_.Count() && pen < 0; ++i) {
    UiControl* c = controls_.At(i);
    if (c->visible && c->enabled && c->keyFocusable && c->Holds(point) &&
        c->HandleEvent(kUiCanFocus, 0, command) == kUiHandled) {
      pen = i;
    }
  }
  if (pen >= 0 && pen == focus_) return kUiNotHandled;
  if (pen >= 0) {
    MoveFocus(pen);
    return kUiFocusMoved;
  }
  if (focus_ < 0) return kUiNotHandled;
  DropFocus();
  return kUiFocusMoved;
}

// Leaves the focus where it is. A control that declines the tap lets it through to a later one at
// the same point.
int UiPage::OnTap(intptr_t point, const char** command, int* answering) {
  for (int i = 0; i < controls_.Count(); ++i) {
    UiControl* c = controls_.At(i);
    if (!c->visible || !c->enabled || !c->Holds(point)) continue;
    const int result = c->HandleEvent(kUiTap, point, command);
    if (result == kUiNotHandled) continue;
    *answering = i;
    return result;
  }
  return kUiNotHandled;
}

int UiPage::OnDropFocus(intptr_t, const char**, int*) {
  if (focus_ < 0) return kUiNotHandled;
  DropFocus();
  return kUiFocusMoved;
}

// The option's image goes to the control after the selection (a BITMAP's
// image name); the page reloads so it shows. With nothing after it there
// is nothing to hand it to.
int UiPage::HandOnImage(int answering, const char** command) {
  const char* image = *command;
  *command = "";
  if (answering < 0 || answering + 1 >= controls_.Count()) return kUiHandled;
  // The new name has to be set before the reload below, since the control's sprites are loaded in
  // Activate.
  controls_.At(answering + 1)->SetText(image);
  Deactivate();
  Activate();
  return kUiHandled;
}

// Focus.

bool UiPage::Qualifies(UiControl* c) {
  // The flags are tested first and the control is asked last. The command slot is null here, so a
  // control must not write to it on kUiCanFocus.
  return c->visible && c->enabled && c->keyFocusable && c != hotkeyA && c != hotkeyB &&
         c->HandleEvent(kUiCanFocus, 0, nullptr) == kUiHandled;
}

int UiPage::Search(int dir) {
  const int n = controls_.Count();
  int i = focus_;
  for (int step = 0; step < n; ++step) {
    // Adding n keeps the index in range when stepping back: with three controls, from 0 by -1, -1
    // % 3 is -1, and -1 + 3 gives 2. An empty page never gets here, so n isn't 0.
    i = ((i + dir) % n + n) % n;
    if (Qualifies(controls_.At(i))) return i;
  }
  return -1;
}

// The old control has its flag cleared before it hears of the loss; the new one only gets its
// flag, no event. index must be valid.
void UiPage::MoveFocus(int index) {
  if (UiControl* old = FocusedControl()) {
    old->focused = 0;
    old->HandleEvent(kUiFocusLost, 0, nullptr);
  }
  controls_.At(index)->focused = 1;
  focus_ = index;
}

void UiPage::DropFocus() {
  if (UiControl* old = FocusedControl()) {
    old->focused = 0;
    old->HandleEvent(kUiFocusLost, 0, nullptr);
  }
  focus_ = -1;
}

UiControl* UiPage::FocusFirst() {
  // Only the flags are cleared; unlike MoveFocus, no control is sent kUiFocusLost.
  for (int i = 0; i < controls_.Count(); ++i) controls_.At(i)->focused = 0;
  for (int i = 0; i < controls_.Count(); ++i) {
    if (!Qualifies(controls_.At(i))) continue;
    controls_.At(i)->focused = 1;
    focus_ = i;
    return controls_.At(i);
  }
  focus_ = 0;
  return nullptr;
}

UiControl* UiPage::FocusedControl() const {
  // The range check covers both -1 (no focus) and index 0 on a page without controls.
  return focus_ >= 0 && focus_ < controls_.Count() ? controls_.At(focus_) : nullptr;
}

int UiPage::IndexOf(const UiControl* control) const {
  for (int i = 0; i < controls_.Count(); ++i) {
    if (controls_.At(i) == control) return i;
  }
  return -1;
}

// Lookups and variables.

UiControl* UiPage::FindControl(const char* name) const {
  if (name == nullptr) return nullptr;
  for (int i = 0; i < controls_.Count(); ++i) {
    const char* own = controls_.At(i)->ObjName();
    if (own != nullptr && EqualNoCase(own, name)) return controls_.At(i);
  }
  return nullptr;
}

const char* UiPage::SetControlText(const char* name, const char* text) {
  UiControl* c = FindControl(name);
  if (c == nullptr) return nullptr;
  c->SetText(text);
  return c->Text();
}

void UiPage::SetVar(int32_t* ref, int32_t value) {
  *ref = value;
  // Sent after the store, so controls already read the new value. The address tells them which
  // variable changed.
  Broadcast(kUiVarChanged, intptr_t(ref), nullptr);
}

void UiPage::Broadcast(int event, intptr_t param, const char** command) {
  // Reaches hidden and disabled controls too, and ignores their answers.
  for (int i = 0; i < controls_.Count(); ++i) controls_.At(i)->HandleEvent(event, param, command);
}

// Creating controls.

UiEmpty* UiPage::AddEmpty(const char* command) { return Adopt(new UiEmpty(this, command)); }

// Each Add method gives its control to controls_, which the destructor clears. The order of the
// calls is also the order of drawing, taps and focus.
UiBitmap* UiPage::AddBitmap(const char* image, const char* spriteFile, const char* command,
                            int32_t* phase, const char* objName) {
  return Adopt(new UiBitmap(this, image, spriteFile, command, phase, objName));
}

UiText* UiPage::AddText(const char* title, Font* font, const char* objName) {
  return Adopt(new UiText(this, title, font, objName));
}

UiSelectLine* UiPage::AddSelectLine(const char* title, Font* font, int32_t value, int32_t* var,
                                    const char* markFile) {
  return Adopt(new UiSelectLine(this, title, font, value, var, markFile));
}

UiCheck* UiPage::AddCheck(const char* title, Font* font, int32_t* var, const char* boxFile,
                          int32_t value, int32_t stateCount, const char* command,
                          const char* objName, const char* focusFile) {
  return Adopt(new UiCheck(this, title, font, var, boxFile, value, stateCount, command, objName, focusFile));
}

UiSlider* UiPage::AddSlider(const char* spriteFile, Font* font, const char* command,
                            const char* objName, int32_t* var, const char* focusFile) {
  return Adopt(new UiSlider(this, spriteFile, font, command, objName, var, focusFile));
}

UiButton* UiPage::AddButton(const char* title, Font* font, const char* command, const char* objName) {
  return Adopt(new UiButton(this, title, font, command, objName));
}

UiSelection* UiPage::AddSelection(const char* title, Font* font, int32_t* var) {
  return Adopt(new UiSelection(this, title, font, var));
}
