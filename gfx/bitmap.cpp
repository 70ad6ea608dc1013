/*
 * Creates, copies, frees and outlines 16-bit pictures kept either in one block or in bands of
 * rows. bandCount selects the form: at 0 Row and AlphaRow index the single block, otherwise they
 * find the band first. Cloning and outlining reach pixels through these two, so they work on both
 * forms.
 */
#include "gfx/bitmap.h"

#include <cstring>

#include "engine/heap.h"
#include "gfx/pixel_ops.h"

int BandRowsFor(int width, int height) {
  // A width of 100 gives 4096 / 200 = 20 rows, while a width of 3000 gives 0, raised to 1 below.
  // Width 0 is kept out of the division.
  int rows = width > 0 ? 4096 / (2 * width) : height;
  if (rows > height) rows = height;
  return rows < 1 ? 1 : rows;
}

namespace {

template <class T>
T* AllocArray(size_t count) {
  return static_cast<T*>(MemAlloc(count * sizeof(T)));
}

}  // namespace

Bitmap::~Bitmap() { FreeArrays(); }

// Resets the fields as well, because Outline calls it on a bitmap that lives on with a new block.
void Bitmap::FreeArrays() {
  MemFree(pixels);
  MemFree(alpha);
  for (int i = 0; i < bandCount; ++i) {
    if (bandPixels != nullptr) MemFree(bandPixels[i]);
    if (bandAlpha != nullptr) MemFree(bandAlpha[i]);
  }
  MemFree(bandPixels);
  MemFree(bandAlpha);
  pixels = nullptr;
  alpha = nullptr;
  bandPixels = nullptr;
  bandAlpha = nullptr;
  bandCount = 0;
  rowsPerBand = 0;
}

Bitmap* Bitmap::Create(int w, int h, uint32_t layout) {
  Bitmap* b = new Bitmap;
  b->width = w < 0 ? 0 : w;
  b->height = h < 0 ? 0 : h;
  const size_t area = size_t(b->width) * size_t(b->height);
  const bool withAlpha = (layout & kWithAlpha) != 0;
  if (!(layout & kBanded) || area == 0) {
    b->pixels = AllocArray<uint16_t>(area);
    if (withAlpha) b->alpha = AllocArray<uint8_t>(area);
    return b;
  }
  b->rowsPerBand = BandRowsFor(b->width, b->height);
  // Rounds up so that leftover rows get a band: 50 rows at 20 a band make 69 / 20 = 3 bands.
  const int bands = (b->height + b->rowsPerBand - 1) / b->rowsPerBand;
  b->bandPixels = AllocArray<uint16_t*>(size_t(bands));
  if (withAlpha) b->bandAlpha = AllocArray<uint8_t*>(size_t(bands));
  for (int i = 0; i < bands; ++i) {
    int rows = b->rowsPerBand;
    // With 50 rows at 20 a band, the last band gets 50 - 40 = 10 rows.
    if ((layout & kExactLastBand) && i == bands - 1) rows = b->height - i * b->rowsPerBand;
    const size_t n = size_t(rows) * size_t(b->width);
    b->bandPixels[i] = AllocArray<uint16_t>(n);
    if (withAlpha) b->bandAlpha[i] = AllocArray<uint8_t>(n);
  }
  b->bandCount = bands;
  return b;
}

int Bitmap::RowsInBand(int band) const {
  const int rest = height - band * rowsPerBand;
  return rest < rowsPerBand ? rest : rowsPerBand;
}

uint16_t* Bitmap::Row(int y) const {
  if (bandCount == 0) return pixels + size_t(y) * size_t(width);
  return bandPixels[y / rowsPerBand] + size_t(y % rowsPerBand) * size_t(width);
}

uint8_t* Bitmap::AlphaRow(int y) const {
  if (bandCount == 0) return alpha != nullptr ? alpha + size_t(y) * size_t(width) : nullptr;
  if (bandAlpha == nullptr) return nullptr;
  return bandAlpha[y / rowsPerBand] + size_t(y % rowsPerBand) * size_t(width);
}

Bitmap* Bitmap::Clone() const {
  // Copies by rows, not bands, since the source's last band may be shorter than the copy's.
  Bitmap* copy = Create(width, height, (IsBanded() ? kBanded : 0) | (HasAlpha() ? kWithAlpha : 0));
  const size_t rowBytes = size_t(width) * sizeof(uint16_t);
  for (int y = 0; y < height; ++y) {
    memcpy(copy->Row(y), Row(y), rowBytes);
    if (HasAlpha()) memcpy(copy->AlphaRow(y), AlphaRow(y), size_t(width));
  }
  return copy;
}

void Bitmap::MakeOutline(uint16_t colour) { Outline(colour, true); }
void Bitmap::MakeOutline2(uint16_t colour) { Outline(colour, false); }

bool Bitmap::HasNonKeyNeighbour(int x, int y, bool diagonals) const {
  for (int dy = -1; dy <= 1; ++dy) {
    const int ny = y + dy;
    if (ny < 0 || ny >= height) continue;
    const uint16_t* row = Row(ny);
    for (int dx = -1; dx <= 1; ++dx) {
      const int nx = x + dx;
      // Skips the pixel itself and, without diagonals, the four corners. Positions outside the
      // picture count as no neighbour.
      if ((dx == 0 && dy == 0) || (!diagonals && dx != 0 && dy != 0)) continue;
      if (nx >= 0 && nx < width && row[nx] != kKeyColor) return true;
    }
  }
  return false;
}

void Bitmap::Outline(uint16_t colour, bool diagonals) {
  // Neighbours are read from the old pixels, so the ring is one pixel wide.
  uint16_t* out = AllocArray<uint16_t>(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) {
    const uint16_t* src = Row(y);
    uint16_t* dst = out + size_t(y) * size_t(width);
    for (int x = 0; x < width; ++x) {
      const bool ring = src[x] == kKeyColor && HasNonKeyNeighbour(x, y, diagonals);
      dst[x] = ring ? colour : src[x];
    }
  }
  // The old arrays may go only now, as the loop above reads them to the end. Width and height stay
  // valid for the new block.
  FreeArrays();
  pixels = out;
}
