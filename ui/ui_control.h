// UiControl: the base of the eight controls of a form page (texts, buttons,
// check boxes, selection lines, selections, bitmaps, sliders, empty boxes).
// Owned by its page. Each control draws itself into the form's target layer
// at the page's layout cursor, keeps the box it was drawn at for the page's
// pen hit tests, and answers UiEvents with UiResults. Sprites a control adds
// in Draw belong to the layer (UiForm::Draw clears it first), so a control
// never touches them again; the sprites it loads in Load are its own until
// Unload. Sizes and positions are pixels in the target layer.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "ui/ui_event.h"

class Font;
class Layer;
class Sprite;
class UiPage;

// Where a control of w x h lands, and the layout cursor afterwards.
struct UiPlacement {
  int32_t x;
  int32_t y;
  int32_t cursor;
};

// The attributes placement reads, as written in the file.
struct UiPlaceAttrs {
  int32_t x;         // -1 automatic by align; other negatives from the right edge
  int32_t y;         // -1 at the cursor; other negatives from the bottom edge
  int32_t align;     // UiAlign
  int32_t noHeight;  // non-zero: the cursor stays
};

// y: cursor + top margin, layer height + Y, or Y. x: by align within the
// margins for -1, layer width + X for other negatives, else X as the left,
// centre or right edge. The cursor moves by top margin + h + bottom margin.
UiPlacement PlaceControl(const UiPlaceAttrs& attrs, int32_t w, int32_t h, int32_t layerW,
                         int32_t layerH, int32_t cursor);

// A mark sprite M and a title sprite T in one row (SELECTLINE, CHECK):
// 2 pixels between them when both exist, the shorter moved down by half the
// difference; the title first with align right, else the mark first.
// Offsets are from the row's left and top.
struct UiRow {
  int32_t w, h;
  int32_t markX, markY;
  int32_t titleX, titleY;
};
UiRow LayOutRow(int32_t markW, int32_t markH, int32_t titleW, int32_t titleH, bool alignRight);

// A frame index inside 0..count - 1 (0 for count < 1).
int32_t ClampFrame(int32_t frame, int32_t count);

class UiControl : public HeapObject {
 public:
  static constexpr int32_t kMarginLeft = 5;
  static constexpr int32_t kMarginTop = 1;
  static constexpr int32_t kMarginRight = 5;
  static constexpr int32_t kMarginBottom = 1;

  // text: the control's text field, copied; null for none.
  UiControl(UiPage* page, int32_t kind, const char* text);
  UiControl(const UiControl&) = delete;
  UiControl& operator=(const UiControl&) = delete;
  // Frees the text field and OBJNAME.
  virtual ~UiControl();
  // The page was activated: load the control's own sprites (a missing file
  // is fatal).
  virtual void Load() = 0;
  // The page was deactivated: delete them. Safe to repeat.
  virtual void Unload() = 0;
  // Adds fresh sprites to the layer, sets the placed box and moves *cursor.
  virtual void Draw(Layer* layer, int32_t* cursor) = 0;
  // command may be null (then nothing is written).
  virtual int HandleEvent(int event, intptr_t param, const char** command) = 0;

  // The text field: the title of TEXT, BUTTON, CHECK, SELECTION and
  // SELECTLINE, the image file of a BITMAP, the command of an EMPTY, the
  // sprite file of a SLIDER. Text() is "" for none. SetText stores a copy
  // (text may be the current text itself; null is ""); the copy lives until
  // the next SetText or the control's deletion.
  const char* Text() const { return text_ != nullptr ? text_ : ""; }
  bool HasText() const { return text_ != nullptr; }
  void SetText(const char* text);

  const char* ObjName() const { return objName_; }
  void SetObjName(const char* name);  // copy; null for none

  // Inside the placed box, edges excluded, compared as unsigned 32-bit
  // numbers so that a box starting left of or above the origin holds nothing.
  bool Holds(intptr_t point) const;

  int32_t align = kUiAlignLeft;
  int32_t focused = 0;             // set only by the page
  int32_t x = -1, y = -1;          // X, Y attributes
  int32_t width = -1, height = -1; // WIDTH, HEIGHT attributes
  int32_t z = 0;
  int32_t placedX = 0, placedY = 0, placedW = 0, placedH = 0;  // as last drawn
  int32_t noHeight = 0;
  int32_t enabled = 1;        // screens set it; disabled controls take no focus or taps
  int32_t visible = 1;        // invisible: not drawn, focused or tapped
  int32_t keyFocusable = 1;   // 0: never takes the focus (taps still reach it)
  int32_t kind;               // UiControlKind
  UiPage* page;               // the holder

 protected:
  // Places a w x h control (PlaceControl) and stores its box.
  void Place(int32_t w, int32_t h, const Layer* layer, int32_t* cursor);
  // Nothing drawn: an empty box at the cursor, which stays.
  void PlaceNothing(int32_t cursor);
  UiPlaceAttrs PlaceAttrs() const { return UiPlaceAttrs{x, y, align, noHeight}; }

  // Points the slot at text ("" for null); a null slot is left alone.
  static void PutCommand(const char** command, const char* text);
  // A text rendered with the font's glyph frame (null without a font).
  static Sprite* RenderText(Font* font, const char* text, int32_t glyphFrame, int32_t wrap,
                            int fontAlign, int32_t colourOn, uint32_t colour);
  // A title: left-aligned, no colour, wrapped at the layer's width.
  static Sprite* RenderTitle(Font* font, const char* text, int32_t glyphFrame, const Layer* layer);
  // A new sprite sharing source's definition, at a frame brought into range,
  // added to the layer.
  static Sprite* AddCopy(Layer* layer, const Sprite* source, int32_t x, int32_t y, int32_t z,
                         int32_t frame);
  // Mandatory loads; null for a null or empty name.
  static Sprite* LoadSpriteFile(const char* name);
  static Sprite* LoadBitmapFile(const char* name);
  static void DeleteSprite(Sprite** sprite);
  // SELECTLINE and CHECK: the title (when not empty) and a copy of the mark
  // (when loaded) side by side, placed as one row. Without either nothing is
  // drawn and the cursor stays. Returns the mark's copy (null without one).
  Sprite* DrawMarkedRow(Layer* layer, int32_t* cursor, Font* font, int32_t glyphFrame,
                        const Sprite* mark, int32_t markFrame);
  // Frames of a loaded sprite, at least 1.
  static int32_t FramesOf(const Sprite* sprite);

  char* text_;  // null: none (an EMPTY without command, a BITMAP without image)
  char* objName_ = nullptr;
};
