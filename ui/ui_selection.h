// UiSelection (SELECTION): a title and the title of the current option in
// one row at the left margin; the right key steps to the next option, the
// left key and a tap to the previous one (both wrap), and the variable takes
// the option's value. An option with NextBmp hands its image to the control
// that follows on the page (result 5 with the image name in the slot). A
// selection without options shows its title, takes the focus and answers 1
// to keys and taps. X, ALIGN, WIDTH and NOHEIGHT do not apply. Owned by its
// page; the font and the variable by the form.
#pragma once

#include "engine/ptr_array.h"
#include "ui/ui_control.h"

struct UiOption : HeapObject {
  int32_t nextBmp = 0;
  char* title = nullptr;  // owned
  char* image = nullptr;  // owned, or null
  int32_t value = 0;
  ~UiOption();
};

class UiSelection : public UiControl {
 public:
  UiSelection(UiPage* page, const char* title, Font* font, int32_t* var);
  void Load() override {}
  void Unload() override {}
  void Draw(Layer* layer, int32_t* cursor) override;
  int HandleEvent(int event, intptr_t param, const char** command) override;

  // Appends an option with copies of title and image (null for none).
  void AddOption(const char* title, const char* image, int32_t value, int32_t nextBmp);
  int OptionCount() const { return options_.Count(); }
  const UiOption* OptionAt(int i) const { return options_.At(i); }
  int32_t CurrentIndex() const { return current_; }

  Font* font;

 private:
  // The first option holding the variable's value becomes current.
  void FollowVariable();
  int Step(int delta, const char** command);

  PtrArray<UiOption> options_;
  int32_t* var_;
  int32_t current_ = 0;
};
