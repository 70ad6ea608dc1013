/*
 * Shows a title beside the current option and steps through the options on keys and taps. Draw
 * first lines current_ up with the variable, so a change made elsewhere shows at the next draw;
 * Step moves current_ and writes the variable back.
 */
#include "ui/ui_selection.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"

namespace {
constexpr int32_t kOptionGap = 10;

int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
}  // namespace

UiOption::~UiOption() {
  MemFree(title);
  MemFree(image);
}

UiSelection::UiSelection(UiPage* holder, const char* title, Font* titleFont, int32_t* var)
    : UiControl(holder, kUiKindSelect, title != nullptr ? title : ""), font(titleFont), var_(var) {}

void UiSelection::AddOption(const char* title, const char* image, int32_t optionValue,
                            int32_t nextBmp) {
  UiOption* option = new UiOption;
  option->nextBmp = nextBmp;
  option->title = DupString(title != nullptr ? title : "");
  option->image = DupString(image);
  option->value = optionValue;
  options_.Add(option);
}

// With equal values the first option wins; when none matches, the current option stays.
void UiSelection::FollowVariable() {
  if (var_ == nullptr) return;
  for (int i = 0; i < options_.Count(); ++i) {
    if (options_.At(i)->value == *var_) {
      current_ = i;
      return;
    }
  }
}

void UiSelection::Draw(Layer* layer, int32_t* cursor) {
  FollowVariable();
  const int32_t glyphFrame = focused ? 0 : 1;
  Sprite* title = RenderTitle(font, Text(), glyphFrame, layer);
  // Without a title sprite the option isn't drawn either, and the cursor stays put.
  if (title == nullptr) return PlaceNothing(*cursor);
  const bool hasOption = current_ >= 0 && current_ < options_.Count();
  Sprite* option = hasOption ? RenderTitle(font, options_.At(current_)->title, glyphFrame, layer) : nullptr;
  const int32_t top = *cursor + kMarginTop;
  const int32_t rowH = Max(title->h, option != nullptr ? option->h : 0);
  // Centres the lower sprite in the row: a title 20 high beside an option 30 high starts 5 below
  // top.
  layer->AddSprite(title, kMarginLeft, top + (rowH - title->h) / 2, z, 0, 0, 0);
  placedX = kMarginLeft;
  placedY = title->y;
  int32_t right = title->x + title->w, bottom = title->y + title->h;
  if (option != nullptr) {
    layer->AddSprite(option, kMarginLeft + title->w + kOptionGap, top + (rowH - option->h) / 2, z, 0, 0, 0);
    placedY = Min(placedY, option->y);
    right = Max(right, option->x + option->w);
    bottom = Max(bottom, option->y + option->h);
  }
  placedW = right - placedX;
  placedH = bottom - placedY;
  *cursor = top + rowH + kMarginBottom;
}

int UiSelection::Step(int delta, const char** command) {
  const int n = options_.Count();
  if (current_ < 0 || current_ >= n) current_ = 0;
  // Adding n keeps the sum from going negative: with three options, -1 from index 0 gives 2. n
  // must not be 0, which HandleEvent makes sure of.
  current_ = (current_ + delta + n) % n;
  const UiOption* option = options_.At(current_);
  if (var_ != nullptr) *var_ = option->value;
  // An option marked NextBmp but without an image counts as a plain step.
  if (option->nextBmp == 0 || option->image == nullptr) return kUiHandled;
  PutCommand(command, option->image);
  return kUiOptionImage;
}

int UiSelection::HandleEvent(int event, intptr_t param, const char** command) {
  if (event == kUiCanFocus) return kUiHandled;
  // Comes after the focus question, so an empty selection can still take the focus.
  if (options_.Count() == 0) return kUiNotHandled;
  if (event == kUiKey && param == kUiKeyRight) return Step(1, command);
  if ((event == kUiKey && param == kUiKeyLeft) || event == kUiTap) return Step(-1, command);
  return kUiNotHandled;
}
