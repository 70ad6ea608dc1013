// Bitmap: an RGB565 picture with an optional alpha plane (0..32, 32 opaque),
// held as one block (`pixels`, `alpha`) or cut into bands of `rowsPerBand`
// rows of at most 4 KB of pixels each (`bandPixels`, `bandAlpha`), so that big
// pictures never need one big heap block. Owned by the BitmapCache once
// registered there; the destructor frees every array. Sizes are in pixels.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

// Banding rule: 4096 / (2 x width) rows per band, at least 1, at most height.
int BandRowsFor(int width, int height);

class Bitmap : public HeapObject {
 public:
  // Layout bits for Create.
  static constexpr uint32_t kBanded = 1;
  static constexpr uint32_t kWithAlpha = 2;
  static constexpr uint32_t kExactLastBand = 4;  // last band holds only its rows (files)

  Bitmap() = default;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  ~Bitmap();

  // A bitmap of width x height with uninitialised pixels (alpha plane, when
  // asked for, likewise). Negative sizes count as 0; an empty bitmap is never
  // banded. Bands made in code hold rowsPerBand rows each.
  static Bitmap* Create(int width, int height, uint32_t layout);

  // Deep copy, banded or not; a banded copy gives every band rowsPerBand rows.
  Bitmap* Clone() const;

  // One-pixel outline in `colour` on key-coloured pixels (0xF81F) next to a
  // pixel that is not key-coloured: MakeOutline looks at all eight
  // neighbours, MakeOutline2 at the four direct ones. Afterwards the bitmap is
  // unbanded and has no alpha plane.
  void MakeOutline(uint16_t colour);
  void MakeOutline2(uint16_t colour);

  bool IsBanded() const { return bandCount > 0; }
  bool HasAlpha() const { return alpha != nullptr || bandAlpha != nullptr; }
  // Rows that band i really holds.
  int RowsInBand(int band) const;
  // Row y of the picture (0 <= y < height), banded or not; AlphaRow is null
  // without an alpha plane.
  uint16_t* Row(int y) const;
  uint8_t* AlphaRow(int y) const;
  uint16_t PixelAt(int x, int y) const { return Row(y)[x]; }

  int32_t width = 0;
  int32_t height = 0;
  uint16_t* pixels = nullptr;
  uint8_t* alpha = nullptr;
  int32_t bandCount = 0;
  int32_t rowsPerBand = 0;
  uint16_t** bandPixels = nullptr;
  uint8_t** bandAlpha = nullptr;

 private:
  void FreeArrays();
  void Outline(uint16_t colour, bool diagonals);
  bool HasNonKeyNeighbour(int x, int y, bool diagonals) const;
};
