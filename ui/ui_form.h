// UiForm: a screen's panel built from one form definition file: pages of
// controls drawn into one target Layer, a font cache, and named form
// variables that controls read and write. A screen builds it in Enter on a
// layer of its own, draws it after every change, feeds it UiEvents and acts
// on the UiResults and command strings that come back: a command starting
// with '*' is the screen's ("*YES"); any other names a page of this form,
// which the form goes to by itself. The screen calls Release and then
// deletes the form in Leave, and deletes the layer afterwards; Release is
// safe to repeat. Pages, controls, fonts and variables live with the form.
//
// Variables: each is its own heap object, so the references controls keep
// (int32_t*, pointer-sized in event 256) stay valid while variables are
// added. A number variable holds an int32; a text variable (a quoted CONST
// value) holds its text apart from its number, which starts at 0.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "engine/ptr_array.h"
#include "ui/ui_event.h"

class Font;
class Layer;
class Sprite;
class UiControl;
class UiPage;

struct UiVar : HeapObject {
  char* name = nullptr;  // owned; compared without regard to ASCII case
  int32_t isString = 0;  // 1 for a text variable
  int32_t value = 0;
  char* text = nullptr;  // owned text of a text variable, else null
  ~UiVar();
};

struct UiFontEntry : HeapObject {
  char* name = nullptr;  // owned
  Font* font = nullptr;  // owned
  ~UiFontEntry();
};

class UiForm : public HeapObject {
 public:
  // Reads the file (LoadDef; a missing file is fatal), loads the check and
  // radio sprites (mandatory) and activates the first page.
  UiForm(Layer* target, const char* path);
  UiForm(const UiForm&) = delete;
  UiForm& operator=(const UiForm&) = delete;
  ~UiForm();

  // Deletes the check and radio sprites and deactivates the current page.
  void Release();
  // Clears the target layer (deleting its sprites) and draws the current page.
  void Draw();
  // Empties the slot (to "") first; without a slot a form-local one is used.
  // A form without pages answers 1. A result 3 whose command does not start
  // with '*' also goes to the page of that name; the result stays 3.
  int HandleEvent(int event, intptr_t param, const char** command);

  // Deactivates the current page and activates the named one (found without
  // regard to case); nothing for an unknown or the current page. No draw.
  void GotoPage(const char* name);
  // The same by index; nothing outside 0..PageCount() - 1.
  void GotoPageAt(int index);
  int FindPage(const char* name) const;  // -1 when absent
  // The first control of that OBJNAME on any page, in page order; or null.
  UiControl* FindControl(const char* name) const;
  UiControl* FocusFirst();
  UiPage* CurrentPage() const;  // null for a form without pages
  int CurrentPageIndex() const { return current_; }
  int PageCount() const { return pages_.Count(); }
  UiPage* PageAt(int i) const { return pages_.At(i); }
  UiPage* AddPage(const char* name);
  Layer* Target() const { return target_; }

  // The cached font of that name (case-insensitive), else loaded from
  // "fonts/<name>.fnt" (a missing file is fatal); null is "font1".
  Font* GetFont(const char* name);

  // The number of the first variable of that name; 0 and nothing created
  // when absent.
  int32_t GetVar(const char* name) const;
  // The text of a text variable, else null.
  const char* GetVarText(const char* name) const;
  // A reference to the first variable of that name's number, appending a
  // number variable with 0 when absent; null for a null name.
  int32_t* VarRef(const char* name);
  // Sets the first variable of that name (appending it when absent) and
  // returns the old number (0 for a new one). Controls are not told.
  int32_t SetVar(const char* name, int32_t value);
  // Appends a variable without looking for an existing one (CONST); text
  // null makes a number variable.
  void AddVar(const char* name, int32_t value, const char* text);
  int VarCount() const { return vars_.Count(); }
  const UiVar* VarAt(int i) const { return vars_.At(i); }

  // Hooks screens call that do nothing here.
  void Update() {}
  int PreHandleEvent(int, intptr_t, const char**) { return 0; }
  int PenHook(int, int32_t, int32_t) { return 0; }

  // Empties the pages and reads the file's pages, controls and variables.
  void LoadDef(const char* path);

 private:
  void Init();
  UiVar* FindVar(const char* name) const;

  PtrArray<UiPage> pages_;
  int32_t current_ = 0;
  PtrArray<UiFontEntry> fonts_;
  Sprite* checkSprite_ = nullptr;
  Sprite* radioSprite_ = nullptr;
  PtrArray<UiVar> vars_;
  Layer* target_;
};

// The text field of the first control of that OBJNAME on any page becomes a
// copy of text (which may be the control's own text; null is ""); nothing
// when there is no such control.
void SetControlText(UiForm* form, const char* name, const char* text);
// The same, returning the control's copy (null when there is no such
// control). It stays valid until that control's text is replaced again or
// the form is deleted: callers that keep it copy it.
const char* SetControlTextAlt(UiForm* form, const char* name, const char* text);
// When the form's page has no focused control, its first control takes the
// focus: true then (the caller redraws); false when one has it or there
// is no page.
bool FocusFirstIfUnfocused(UiForm* form);
