// The full-screen pictures of start-up and shutdown: a 320 x 320 picture
// and, on a 480-wide or 480-high surface, two side pieces that fill the rest
// of the screen. The sprites belong to the layer they are shown on; a
// PictureGroup only names them. Alphas run 0..32 (32 opaque).
#pragma once

#include <cstdint>

class Layer;
class Sprite;

enum PictureShape : int {
  kShapeSquare = 0,  // the picture fills the surface
  kShapeWide = 1,    // 480 wide: pieces left and right
  kShapeTall = 2,    // 480 high: pieces above and below
  kPictureShapes = 3,
};

// Width 480 wins over height 480; anything else is square.
PictureShape ShapeOf(int32_t width, int32_t height);

struct PiecePlace {
  const char* file;  // null: no piece
  int32_t x, y;
};

struct PicturePlace {
  int32_t x, y;
  PiecePlace pieces[2];
};

// One picture with its pieces for every shape, and the depths in the layer.
struct PictureLayout {
  const char* file;
  int32_t z;
  int32_t pieceZ;
  PicturePlace places[kPictureShapes];
};

extern const PictureLayout kFirstLoadPicture;
extern const PictureLayout kSecondLoadPicture;
extern const PictureLayout kExitPicture;

struct PictureGroup {
  Sprite* picture = nullptr;
  Sprite* pieces[2] = {nullptr, nullptr};
  int pieceCount = 0;
};

// Loads the picture, then its pieces, into the layer; every file is
// mandatory (a missing one ends in the fatal "Failed to open file").
PictureGroup ShowPicture(Layer* layer, const PictureLayout& desc, PictureShape shape);
void SetPictureAlpha(PictureGroup* group, int32_t alpha);
void DeletePieces(Layer* layer, PictureGroup* group);
// The picture, then its pieces.
void DeletePicture(Layer* layer, PictureGroup* group);

// steps whole frames: the group's alpha is first, first + step, ...; when
// invalidated is given, that whole layer is marked before each frame.
void FadePicture(PictureGroup* group, Layer* invalidated, int32_t first, int32_t step,
                 int32_t steps);
