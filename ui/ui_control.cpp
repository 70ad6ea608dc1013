/*
 * Holds the geometry and sprite handling that the concrete controls share. A control's Draw
 * renders or copies its sprites, passes their size to Place, which runs PlaceControl and records
 * the box, and then adds the sprites at that box. Holds later tests pen points against the
 * recorded box, so hits follow the last draw. Sprites from the load helpers stay with the caller,
 * and AddCopy gives the layer a duplicate.
 */
#include "ui/ui_control.h"

#include "engine/heap.h"
#include "engine/string_util.h"
#include "gfx/font.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/text_layout.h"

namespace {

// For a 50 wide control on a 200 wide layer, x -1 gives 5 at left, 75 centred and 145 at right.
// Any other negative x ignores align: -20 gives 180. Because -1 means automatic, it cannot ask for
// one pixel from the right edge.
int32_t PlacedX(const UiPlaceAttrs& a, int32_t w, int32_t layerW) {
  constexpr int32_t left = UiControl::kMarginLeft;
  constexpr int32_t right = UiControl::kMarginRight;
  if (a.x == -1) {
    if (a.align == kUiAlignCentre) return left + (layerW - left - right - w) / 2;
    if (a.align == kUiAlignRight) return layerW - right - w;
    return left;
  }
  if (a.x < 0) return layerW + a.x;
  if (a.align == kUiAlignCentre) return a.x - w / 2;
  if (a.align == kUiAlignRight) return a.x - w;
  return a.x;
}

int32_t PlacedY(const UiPlaceAttrs& a, int32_t layerH, int32_t cursor) {
  if (a.y == -1) return cursor + UiControl::kMarginTop;
  return a.y < 0 ? layerH + a.y : a.y;
}

}  // namespace

UiPlacement PlaceControl(const UiPlaceAttrs& attrs, int32_t w, int32_t h, int32_t layerW,
                         int32_t layerH, int32_t cursor) {
  UiPlacement p;
  p.x = PlacedX(attrs, w, layerW);
  p.y = PlacedY(attrs, layerH, cursor);
  // The cursor advances even when attrs.y fixed the position, unless noHeight is set: a height of
  // 20 moves it by 22.
  p.cursor = attrs.noHeight ? cursor : cursor + UiControl::kMarginTop + h + UiControl::kMarginBottom;
  return p;
}

UiRow LayOutRow(int32_t markW, int32_t markH, int32_t titleW, int32_t titleH, bool alignRight) {
  // Zeroed so that whichever item comes first keeps offset 0. A 16x16 mark before a 40x10 title
  // gives a 58x16 row, with the title at 18, 3.
  UiRow row{};
  const int32_t gap = markW > 0 && titleW > 0 ? 2 : 0;
  row.w = markW + gap + titleW;
  row.h = markH > titleH ? markH : titleH;
  row.markY = (row.h - markH) / 2;
  row.titleY = (row.h - titleH) / 2;
  if (alignRight) {
    row.markX = titleW + gap;
  } else {
    row.titleX = markW + gap;
  }
  return row;
}

int32_t ClampFrame(int32_t frame, int32_t count) {
  // The upper bound goes first: a count of 0 makes the frame -1, which the next line lifts to 0.
  if (frame >= count) frame = count - 1;
  return frame < 0 ? 0 : frame;
}

UiControl::UiControl(UiPage* holder, int32_t controlKind, const char* text)
    : kind(controlKind), page(holder), text_(DupString(text)) {}

UiControl::~UiControl() {
  MemFree(text_);
  MemFree(objName_);
}

void UiControl::SetText(const char* text) {
  // Copied before the old one goes: text may be the current text.
  char* copy = DupString(text != nullptr ? text : "");
  MemFree(text_);
  text_ = copy;
}

void UiControl::SetObjName(const char* name) {
  char* copy = DupString(name);
  MemFree(objName_);
  objName_ = copy;
}

bool UiControl::Holds(intptr_t point) const {
  // A box at 10 with width 5 holds 11 to 14. A start of -3 turns into a number above any 16-bit
  // coordinate, so the first test fails.
  const uint32_t px = UiPointX(point), py = UiPointY(point);
  return px > uint32_t(placedX) && px < uint32_t(placedX + placedW) && py > uint32_t(placedY) &&
         py < uint32_t(placedY + placedH);
}

void UiControl::Place(int32_t w, int32_t h, const Layer* layer, int32_t* cursor) {
  const UiPlacement p = PlaceControl(PlaceAttrs(), w, h, layer->w, layer->h, *cursor);
  placedX = p.x;
  placedY = p.y;
  placedW = w;
  placedH = h;
  *cursor = p.cursor;
}

void UiControl::PlaceNothing(int32_t cursor) {
  placedX = x;
  placedY = cursor;
  placedW = 0;
  placedH = 0;
}

void UiControl::PutCommand(const char** command, const char* text) {
  if (command != nullptr) *command = text != nullptr ? text : "";
}

Sprite* UiControl::RenderText(Font* font, const char* text, int32_t glyphFrame, int32_t wrap,
                              int fontAlign, int32_t colourOn, uint32_t colour) {
  if (font == nullptr) return nullptr;
  // The frame is set on the font's own glyph sprite, which other controls using that font share,
  // so it has to be set anew before the text is built.
  if (Sprite* glyphs = font->glyphSprite) glyphs->SetFrame(ClampFrame(glyphFrame, glyphs->FrameCount()));
  return font->CreateTextSprite(text, wrap, colourOn, colour, kOutlineNone, fontAlign, -1, 0);
}

Sprite* UiControl::RenderTitle(Font* font, const char* text, int32_t glyphFrame, const Layer* layer) {
  return RenderText(font, text, glyphFrame, layer->w, kTextAlignLeft, 0, 0);
}

Sprite* UiControl::AddCopy(Layer* layer, const Sprite* source, int32_t px, int32_t py, int32_t pz,
                           int32_t frame) {
  // Clearing the layer deletes the sprites in it, so it gets a copy and the source survives for
  // the next draw.
  Sprite* copy = new Sprite(*source);
  copy->SetFrame(ClampFrame(frame, copy->FrameCount()));
  // Frame 0 here keeps the frame just set.
  layer->AddSprite(copy, px, py, pz, 0, 0, 0);
  return copy;
}

Sprite* UiControl::LoadSpriteFile(const char* name) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  Sprite* sprite = new Sprite;
  sprite->Load(name, true);
  return sprite;
}

Sprite* UiControl::LoadBitmapFile(const char* name) {
  if (name == nullptr || name[0] == '\0') return nullptr;
  Sprite* sprite = new Sprite;
  sprite->BindBitmapFile(name, true);
  return sprite;
}

void UiControl::DeleteSprite(Sprite** sprite) {
  // Deleting null does nothing, so clearing the pointer lets Unload be repeated.
  delete *sprite;
  *sprite = nullptr;
}

int32_t UiControl::FramesOf(const Sprite* sprite) {
  const int32_t n = sprite != nullptr ? sprite->FrameCount() : 0;
  return n < 1 ? 1 : n;
}

Sprite* UiControl::DrawMarkedRow(Layer* layer, int32_t* cursor, Font* font, int32_t glyphFrame,
                                 const Sprite* mark, int32_t markFrame) {
  // An empty title counts as no title, so it adds neither width nor the 2 pixel gap.
  Sprite* title = Text()[0] != '\0' ? RenderTitle(font, Text(), glyphFrame, layer) : nullptr;
  if (title == nullptr && mark == nullptr) {
    PlaceNothing(*cursor);
    return nullptr;
  }
  const UiRow row = LayOutRow(mark != nullptr ? mark->w : 0, mark != nullptr ? mark->h : 0,
                              title != nullptr ? title->w : 0, title != nullptr ? title->h : 0,
                              align == kUiAlignRight);
  Place(row.w, row.h, layer, cursor);
  if (title != nullptr) layer->AddSprite(title, placedX + row.titleX, placedY + row.titleY, z, 0, 0, 0);
  if (mark == nullptr) return nullptr;
  return AddCopy(layer, mark, placedX + row.markX, placedY + row.markY, z, markFrame);
}
