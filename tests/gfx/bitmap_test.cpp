/*
 * Checks how a Bitmap lays out its rows in memory, copies itself and draws outlines. A bitmap
 * keeps its pixels either in one block or in bands of a few rows, with an optional alpha plane
 * laid out alike, and Row and AlphaRow hide the difference. Tests fill bitmaps through those row
 * pointers, run one operation, compare pixels, and often end by checking that the heap is empty
 * again.
 */
#include "gfx/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "gfx/pixel_ops.h"
#include "tests/gfx/gfx_fixture.h"

namespace {

class BitmapTest : public GfxTest {};

TEST_F(BitmapTest, BandRowsFollowTheFourKilobyteRule) {
  // A row takes two bytes per pixel and a band gets as many whole rows as fit in 4096 bytes, at
  // least 1 and at most the height. 320 wide is 640 bytes, so 6 rows; 2049 wide doesn't fit and
  // still gets 1. Width 0 gives the full height.
  const struct { int w, h, rows; } cases[] = {
      {320, 320, 6}, {3000, 10, 1}, {10, 5, 5}, {2048, 4, 1}, {2049, 4, 1}, {1, 1, 1}, {0, 7, 7}, {16, 1000, 128},
  };
  for (const auto& c : cases) EXPECT_EQ(BandRowsFor(c.w, c.h), c.rows) << c.w << "x" << c.h;
}

TEST_F(BitmapTest, CodeMadeBandsAreAllFullAndRowsAddressTheirBand) {
  Bitmap* b = Bitmap::Create(320, 20, Bitmap::kBanded | Bitmap::kWithAlpha);
  ASSERT_EQ(b->bandCount, 4);
  // With 6 rows per band, 20 rows need four bands. The last holds just 2 rows but is still
  // allocated for 6, because kExactLastBand isn't set.
  EXPECT_GE(MemSize(b->bandPixels[3]), size_t(6 * 320 * 2));
  // Row 13 is the second row of band 2, which starts at row 12, hence one row of 320 pixels into
  // it.
  EXPECT_EQ(b->Row(13), b->bandPixels[2] + 320);
  EXPECT_EQ(b->AlphaRow(19), b->bandAlpha[3] + 320);
  delete b;
  EXPECT_EQ(HeapAllocated(), 0u);
}

Bitmap* Checkerboard(uint32_t layout) {
  // Seven pixels are 14 bytes, so a band holds 292 rows and 700 rows make bands of 292, 292 and
  // 116. The short last band is where kExactLastBand makes a difference.
  Bitmap* b = Bitmap::Create(7, 700, layout);
  for (int y = 0; y < b->height; ++y) {
    for (int x = 0; x < b->width; ++x) {
      b->Row(y)[x] = uint16_t(x * 1000 + y);
      if (b->AlphaRow(y) != nullptr) b->AlphaRow(y)[x] = uint8_t((x + y) % 33);
    }
  }
  return b;
}

TEST_F(BitmapTest, CloneCopiesBandedAndWholeBitmapsDeeply) {
  for (uint32_t layout : {0u, Bitmap::kWithAlpha, Bitmap::kBanded | Bitmap::kWithAlpha | Bitmap::kExactLastBand,
                          Bitmap::kBanded}) {
    Bitmap* source = Checkerboard(layout);
    Bitmap* copy = source->Clone();
    EXPECT_EQ(copy->IsBanded(), source->IsBanded());
    EXPECT_EQ(copy->HasAlpha(), source->HasAlpha());
    EXPECT_EQ(copy->rowsPerBand, source->rowsPerBand);
    for (int y = 0; y < source->height; ++y) {
      ASSERT_NE(copy->Row(y), source->Row(y));
      // 14 bytes are the row's seven pixels and nothing beyond them; the alpha row has one byte
      // per pixel.
      ASSERT_EQ(memcmp(copy->Row(y), source->Row(y), 14), 0) << y;
      if (source->HasAlpha()) {
        ASSERT_EQ(memcmp(copy->AlphaRow(y), source->AlphaRow(y), 7), 0) << y;
      }
    }
    // The source goes first, so a band shared with the copy would be freed twice.
    delete source;
    delete copy;
    EXPECT_EQ(HeapAllocated(), 0u);
  }
}

// Pictures as text: '.' key colour, '#' a solid pixel, 'o' the outline.
Bitmap* FromText(const char* const* rows, int w, int h, uint32_t layout) {
  Bitmap* b = Bitmap::Create(w, h, layout);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      b->Row(y)[x] = rows[y][x] == '.' ? kKeyColor : rows[y][x] == '#' ? 0x1234 : 0x0007;
      if (b->AlphaRow(y) != nullptr) b->AlphaRow(y)[x] = 32;
    }
  }
  return b;
}

void ExpectPicture(const Bitmap* b, const char* const* rows) {
  for (int y = 0; y < b->height; ++y) {
    for (int x = 0; x < b->width; ++x) {
      const uint16_t want = rows[y][x] == '.' ? kKeyColor : rows[y][x] == '#' ? 0x1234 : 0x0007;
      EXPECT_EQ(b->PixelAt(x, y), want) << x << "," << y;
    }
  }
}

TEST_F(BitmapTest, OutlinesRingOpaquePartsWithEightOrFourNeighbours) {
  const char* in[] = {"......", "......", "..#...", "......", "....#."};
  // Rings are one pixel wide: a fresh outline pixel must not start a ring of its own. The two
  // rings meet at column 3 of the fourth row, and neighbours beyond the bottom edge are skipped.
  const char* eight[] = {"......", ".ooo..", ".o#o..", ".ooooo", "...o#o"};
  const char* four[] = {"......", "..o...", ".o#o..", "..o.o.", "...o#o"};
  Bitmap* a = FromText(in, 6, 5, Bitmap::kBanded | Bitmap::kWithAlpha);
  a->MakeOutline(0x0007);
  ExpectPicture(a, eight);
  EXPECT_FALSE(a->IsBanded());
  EXPECT_FALSE(a->HasAlpha());
  Bitmap* b = FromText(in, 6, 5, 0);
  b->MakeOutline2(0x0007);
  ExpectPicture(b, four);
  delete a;
  delete b;
  EXPECT_EQ(HeapAllocated(), 0u);
}

TEST_F(BitmapTest, OutlineWithoutKeyPixelsKeepsThePictureUnbandedWithoutAlpha) {
  const char* in[] = {"#o#", "o#o"};
  Bitmap* b = FromText(in, 3, 2, Bitmap::kBanded | Bitmap::kWithAlpha);
  // White appears nowhere in the result since there is no key pixel to fill. The bitmap must still
  // end up in a single block without alpha, as it does when an outline is drawn.
  b->MakeOutline(0xFFFF);
  ExpectPicture(b, in);
  EXPECT_EQ(b->bandCount, 0);
  EXPECT_EQ(b->bandPixels, nullptr);
  EXPECT_EQ(b->alpha, nullptr);
  EXPECT_NE(b->pixels, nullptr);
  delete b;
}

}  // namespace
