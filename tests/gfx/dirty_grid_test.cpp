/*
 * Checks the grid that records which parts of an area need redrawing: how the area divides into
 * cells, which cells a rectangle marks, how many pixels they cover and how they turn back into
 * rectangles. The fixture lays the grid over 320 x 320 pixels before each test, and a test that
 * needs another size calls Init again. Marks pile up until Clear, and the helpers read them either
 * as one 32-bit word a row, bit 0 being the leftmost column, or as the clipped rectangles that
 * ToRects puts in a list.
 */
#include "gfx/dirty_grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/rect_list.h"
#include "tests/gfx/rect_compare.h"
#include "tests/support/module_fixture.h"


namespace {

class DirtyGridTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(1u << 20);
    grid_.Init(Rect{0, 0, 320, 320});  // cells of 10 x 10
  }
  std::vector<uint32_t> Rows() const {
    std::vector<uint32_t> rows;
    for (int r = 0; r < DirtyGrid::kCells; ++r) rows.push_back(grid_.Row(r));
    return rows;
  }
  std::vector<Rect> Rects(const Rect& clip) const {
    RectList list;
    grid_.ToRects(&list, clip);
    std::vector<Rect> rects;
    for (int i = 0; i < list.Count(); ++i) rects.push_back(list.At(i));
    return rects;
  }

  DirtyGrid grid_;
};

TEST_F(DirtyGridTest, CellsFollowTheCoveredSize) {
  // A cell is the covered size over 32, rounded up, so that 32 cells reach the far edge: 322 gives
  // 11 and 1 gives 1. An empty area gives cells of 0.
  const struct { Rect r; int32_t cellW, cellH; } cases[] = {
      {{0, 0, 320, 320}, 10, 10}, {{0, 0, 480, 320}, 15, 10}, {{0, 0, 322, 1}, 11, 1},
      {{0, 0, 0, 0}, 0, 0}};
  for (const auto& c : cases) {
    grid_.Init(c.r);
    EXPECT_EQ(grid_.CellW(), c.cellW);
    EXPECT_EQ(grid_.CellH(), c.cellH);
  }
}

TEST_F(DirtyGridTest, MarkTakesTheCellsTouchedIncludingTheExclusiveEdges) {
  const struct { Rect mark; int firstRow, lastRow; uint32_t bits; } cases[] = {
      {{0, 0, 10, 10}, 0, 1, 0x3},               // the edge cell is marked too
      {{0, 0, 9, 9}, 0, 0, 0x1},
      {{-5, -5, 5, 5}, 0, 0, 0x1},               // clipped at the top left
      {{315, 315, 400, 400}, 31, 31, 1u << 31},  // clipped at the bottom right
      {{0, 0, 320, 320}, 0, 31, 0xFFFFFFFFu},
      {{319, 0, 320, 10}, 0, 1, 1u << 31},       // only the last column
      {{0, 319, 10, 320}, 31, 31, 0x3},          // only the last row
      {{319, 319, 320, 320}, 31, 31, 1u << 31},
      {{400, 400, 500, 500}, -1, -1, 0},         // outside: nothing
      {{-50, -50, -10, -10}, -1, -1, 0},
      {{20, 20, 20, 40}, -1, -1, 0},             // empty
  };
  for (const auto& c : cases) {
    grid_.Clear();
    grid_.Mark(c.mark);
    std::vector<uint32_t> expected(DirtyGrid::kCells, 0);
    // A firstRow of -1 ends the loop at once, which leaves the expected rows zero for marks that
    // touch nothing.
    for (int r = c.firstRow; r >= 0 && r <= c.lastRow; ++r) expected[r] = c.bits;
    EXPECT_EQ(Rows(), expected) << c.mark.left << "," << c.mark.top;
  }
}

TEST_F(DirtyGridTest, AreaCountsMarkedCellsInPixels) {
  EXPECT_EQ(grid_.DirtyArea(), 0u);
  grid_.Mark(Rect{0, 0, 10, 10});
  // Edge 10 falls in cell 1, so the mark takes 2 x 2 cells of 100 pixels.
  EXPECT_EQ(grid_.DirtyArea(), 400u);
  grid_.MarkAll();
  EXPECT_EQ(grid_.DirtyArea(), 320u * 320u);
}

TEST_F(DirtyGridTest, IdenticalRowsMergeIntoBandsOfColumnRuns) {
  grid_.MarkAll();
  EXPECT_EQ(Rects(Rect{0, 0, 320, 320}), (std::vector<Rect>{{0, 0, 320, 320}}));
  // The clip cuts at pixels, not at cells: 64 and 128 are no multiples of 10.
  EXPECT_EQ(Rects(Rect{0, 64, 320, 128}), (std::vector<Rect>{{0, 64, 320, 128}}));

  grid_.Clear();
  grid_.Mark(Rect{0, 0, 15, 25});   // columns 0-1, rows 0-2
  grid_.Mark(Rect{50, 0, 55, 25});  // column 5, rows 0-2
  grid_.Mark(Rect{0, 50, 5, 55});   // column 0, row 5
  const Rect all{0, 0, 320, 320};
  // Rows 0-2 share one word and make a band with two column runs; the empty rows 3 and 4 yield
  // nothing. Bands come top to bottom, the runs in them left to right.
  EXPECT_EQ(Rects(all), (std::vector<Rect>{{0, 0, 20, 30}, {50, 0, 60, 30}, {0, 50, 10, 60}}));
  // A clip that misses a band still yields it, empty.
  const std::vector<Rect> clipped = Rects(Rect{0, 40, 320, 320});
  ASSERT_EQ(clipped.size(), 3u);
  EXPECT_TRUE(clipped[0].IsEmpty());
  EXPECT_EQ(clipped[2], (Rect{0, 50, 10, 60}));
}

}  // namespace
