/*
 * Shows, fades and removes a full-screen picture with its side pieces. ShapeOf picks a column of a
 * layout table, ShowPicture loads that column's sprites into a layer and returns their pointers as
 * a group, and the other functions work on that group. The group must be used with the layer that
 * made it, and deleting clears its pointers so that later calls skip what is gone.
 */
#include "game/startup_pictures.h"

#include "gfx/layer.h"
#include "gfx/render_frame.h"
#include "gfx/sprite.h"

namespace {
constexpr int32_t kLongSide = 480;

const char kCoverBlack[] = "menus\\main\\cover_black.spr";
const char kLoadingBottom[] = "menus\\main\\loading2_bottom.spr";
const char kLoadingTop[] = "menus\\main\\loading2_top.spr";
const char kLoadingLeft[] = "menus\\main\\loading2_left.spr";
const char kLoadingRight[] = "menus\\main\\loading2_right.spr";

// The square shape has no pieces: ShowPicture skips entries with a null file.
constexpr PicturePlace kAlone = {0, 0, {{nullptr, 0, 0}, {nullptr, 0, 0}}};
}  // namespace

// The places stand in PictureShape order, because the shape is the array index. On a 480-wide
// surface the 320-wide picture starts at x 80 and ends at 400, leaving strips of 80 at x 0 and x
// 400; the tall shape does the same in y.
const PictureLayout kFirstLoadPicture = {
    "load\\load1.spr", 0, 1,
    {kAlone,
     {80, 0, {{kCoverBlack, 0, 0}, {kCoverBlack, 400, 0}}},
     {0, 80, {{kLoadingBottom, 0, 0}, {kLoadingBottom, 0, 400}}}},
};

const PictureLayout kSecondLoadPicture = {
    "load\\load2.spr", 1, 1,
    {kAlone,
     {80, 0, {{kLoadingLeft, 0, 0}, {kLoadingRight, 400, 0}}},
     {0, 80, {{kLoadingTop, 0, 0}, {kLoadingBottom, 0, 400}}}},
};

const PictureLayout kExitPicture = {
    "load\\exit_full.spr", 3, 1,
    {kAlone,
     {80, 0, {{kCoverBlack, 0, 0}, {kCoverBlack, 400, 0}}},
     {0, 80, {{kLoadingBottom, 0, 0}, {kLoadingBottom, 0, 400}}}},
};

PictureShape ShapeOf(int32_t width, int32_t height) {
  if (width == kLongSide) return kShapeWide;
  if (height == kLongSide) return kShapeTall;
  return kShapeSquare;
}

PictureGroup ShowPicture(Layer* layer, const PictureLayout& desc, PictureShape shape) {
  const PicturePlace& place = desc.places[shape];
  PictureGroup group;
  group.picture = layer->AddSpriteFromFile(desc.file, place.x, place.y, desc.z, 0, 0, 0);
  for (const PiecePlace& piece : place.pieces) {
    if (piece.file == nullptr) continue;
    // Loaded pieces are packed from the front, so the first pieceCount pointers are the ones in
    // use.
    group.pieces[group.pieceCount++] =
        layer->AddSpriteFromFile(piece.file, piece.x, piece.y, desc.pieceZ, 0, 0, 0);
  }
  return group;
}

void SetPictureAlpha(PictureGroup* group, int32_t alpha) {
  for (int i = 0; i < group->pieceCount; ++i) group->pieces[i]->SetAlpha(alpha);
  if (group->picture != nullptr) group->picture->SetAlpha(alpha);
}

// The picture stays in the group, so it can still be faded or deleted alone afterwards.
void DeletePieces(Layer* layer, PictureGroup* group) {
  for (int i = 0; i < group->pieceCount; ++i) {
    layer->DeleteSprite(group->pieces[i]);
    group->pieces[i] = nullptr;
  }
  group->pieceCount = 0;
}

void DeletePicture(Layer* layer, PictureGroup* group) {
  if (group->picture != nullptr) layer->DeleteSprite(group->picture);
  group->picture = nullptr;
  DeletePieces(layer, group);
}

void FadePicture(PictureGroup* group, Layer* invalidated, int32_t first, int32_t step,
                 int32_t steps) {
  // The last frame has alpha first + (steps - 1) * step: from 0 by 4, reaching 32 takes 9 steps.
  // With steps of 0 or less nothing is drawn and the alpha is unchanged.
  for (int32_t i = 0; i < steps; ++i) {
    SetPictureAlpha(group, first + i * step);
    if (invalidated != nullptr) invalidated->Invalidate();
    RenderWholeFrame();
  }
}
