// UiPage: one page of a form: its controls in file order, an optional
// background image, the focus, two hotkey controls, and the routing of
// events to the controls. Owned by its form. While the page is active
// (Activate .. Deactivate) its image is held from the BitmapCache and its
// controls have loaded their sprites; Deactivate is safe to repeat.
//
// Routing (HandleEvent): keys go to the focused control, except that up and
// down (and left and right on a BITMAP) move the focus to the previous or
// next control that qualifies, and keys 8 and 9 press the hotkey controls.
// A pen move gives the focus to the control under the pen; a tap goes to
// the controls under the pen in page order until one handles it. A control
// qualifies for key focus when it is visible, enabled and key-focusable, is
// no hotkey control, and answers 4 to event 2.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "engine/ptr_array.h"
#include "ui/ui_control.h"

class Bitmap;
class UiBitmap;
class UiButton;
class UiCheck;
class UiEmpty;
class UiForm;
class UiSelectLine;
class UiSelection;
class UiSlider;
class UiText;

class UiPage : public HeapObject {
 public:
  // A copy of the name (null is ""); no image, no controls, focus index 0.
  UiPage(UiForm* form, const char* name);
  UiPage(const UiPage&) = delete;
  UiPage& operator=(const UiPage&) = delete;
  // Deactivates, then deletes the controls.
  ~UiPage();

  const char* Name() const { return name_; }
  const char* ImageName() const { return image_; }
  // Releases a loaded background and keeps a copy of the name (null or ""
  // for none); the new image is loaded at the next Activate.
  void SetImage(const char* name);

  // Loads the image (COLORCORRECT, mandatory) and every control's sprites;
  // no control has the focus afterwards.
  void Activate();
  void Deactivate();
  bool IsActive() const { return active_ != 0; }

  // The background at (0, 0, depth 0), then each visible control from the
  // layout start down. A control with Y other than -1 first moves the
  // cursor there (a negative Y counts from the layer's bottom edge).
  void Draw(Layer* layer);

  // command: the caller's slot, or null for a slot of the page's own.
  int HandleEvent(int event, intptr_t param, const char** command);
  // Gives the focus to the first control that qualifies and returns it. When
  // none does, the focus index becomes 0 with no control marked, so that
  // later keys reach the first control.
  UiControl* FocusFirst();
  // The first control of that OBJNAME (case-insensitive), or null.
  UiControl* FindControl(const char* name) const;
  // The text replacement of SetControlText on this page alone: the
  // control's new copy, or null when the page has no such control.
  const char* SetControlText(const char* name, const char* text);

  // Stores the value and tells every control (event 256 with ref).
  void SetVar(int32_t* ref, int32_t value);
  void Broadcast(int event, intptr_t param, const char** command);

  // Creating controls (the file reader's attributes; names are copied).
  UiEmpty* AddEmpty(const char* command);
  UiBitmap* AddBitmap(const char* image, const char* spriteFile, const char* command, int32_t* phase,
                      const char* objName);
  UiText* AddText(const char* title, Font* font, const char* objName);
  UiSelectLine* AddSelectLine(const char* title, Font* font, int32_t value, int32_t* var,
                              const char* markFile);
  UiCheck* AddCheck(const char* title, Font* font, int32_t* var, const char* boxFile, int32_t value,
                    int32_t stateCount, const char* command, const char* objName,
                    const char* focusFile);
  UiSlider* AddSlider(const char* spriteFile, Font* font, const char* command, const char* objName,
                      int32_t* var, const char* focusFile);
  UiButton* AddButton(const char* title, Font* font, const char* command, const char* objName);
  UiSelection* AddSelection(const char* title, Font* font, int32_t* var);

  int ControlCount() const { return controls_.Count(); }
  UiControl* ControlAt(int i) const { return controls_.At(i); }
  int32_t FocusIndex() const { return focus_; }
  // The control the focus index names, or null.
  UiControl* FocusedControl() const;
  UiForm* Form() const { return form_; }

  UiControl* hotkeyA = nullptr;  // key 8
  UiControl* hotkeyB = nullptr;  // key 9
  int32_t layoutStart = 0;

 private:
  using Handler = int (UiPage::*)(intptr_t param, const char** command, int* answering);
  struct Route {
    int event;
    Handler handler;
  };
  static const Route kRoutes[];

  int OnKey(intptr_t key, const char** command, int* answering);
  int OnPenMove(intptr_t point, const char** command, int* answering);
  int OnTap(intptr_t point, const char** command, int* answering);
  int OnDropFocus(intptr_t, const char**, int*);
  int PressHotkey(UiControl* hotkey, const char** command, int* answering);
  // The option-image rule after a result 5 from control `answering`.
  int HandOnImage(int answering, const char** command);

  template <class T>
  T* Adopt(T* control) {
    controls_.Add(control);
    return control;
  }
  bool Qualifies(UiControl* c);
  int IndexOf(const UiControl* control) const;
  // The next qualifying control from the focus in steps of dir (wrapping,
  // at most one round), or -1.
  int Search(int dir);
  void MoveFocus(int index);
  void DropFocus();
  void ReleaseImage();

  char* name_;
  char* image_ = nullptr;
  Bitmap* bitmap_ = nullptr;  // a BitmapCache reference while active
  UiForm* form_;
  PtrArray<UiControl> controls_;
  int32_t focus_ = 0;
  int32_t active_ = 0;
};
