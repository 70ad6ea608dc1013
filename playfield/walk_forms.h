// WalkForms: what the walking state needs of the forms, which live in the
// layer above the playfield: its message and question boxes and the taps on
// the walking HUD. The forms' layer installs the one implementation at
// start-up (ui/walk_box_forms.h); without one the state opens no box and
// the HUD gives no command. A box's form belongs to the caller between
// OpenBox and CloseBox; its layer stays the caller's throughout.
//
// Points are in the box layer's pixels (boxes) or the view's (the HUD).
#pragma once

#include <cstdint>

class Layer;
class UiForm;

class WalkForms {
 public:
  // The form of that file on layer, drawn with text in its control.
  virtual UiForm* OpenBox(Layer* layer, const char* file, const char* control, const char* text) = 0;
  // Releases and deletes the form; the layer is cleared by the caller.
  virtual void CloseBox(UiForm* form) = 0;
  // A pen event of that kind (3 moved, 4 down, 5 up): moves give the form
  // a pen move and redraw on a focus change; a release drops the focus and
  // taps. The command a control gave (the form's own text), else null.
  virtual const char* BoxPen(UiForm* form, int32_t kind, int32_t x, int32_t y) = 0;
  // A key for the form: with nothing focused a key the form does not take
  // focuses the first control; the command a control gave, else null.
  virtual const char* BoxKey(UiForm* form, int32_t key) = 0;
  // The walking HUD's answer to a tap, or null.
  virtual const char* HudTap(int32_t x, int32_t y) = 0;

 protected:
  ~WalkForms() = default;
};

// The installed implementation, or null.
WalkForms* GetWalkForms();
void SetWalkForms(WalkForms* forms);
