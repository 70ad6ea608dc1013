/*
 * Checks how the surface picks its size from the screen described in EngineGlobals and how Present
 * copies the back buffer into the frame buffer: upright or turned, by marked cells or whole, with
 * or without bars. A test describes a screen, builds the surface, fills the back buffer with a
 * pattern, marks cells and presents. It then compares the entire frame buffer with an expected
 * image, so a pixel written in the wrong place counts as much as one left out. Describing the
 * screen has to come before building the surface, which reads it then.
 */
#include "gfx/vt_palm_surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/critical_error.h"
#include "engine/debug_text.h"
#include "gfx/dirty_grid.h"
#include "gfx/render_frame.h"
#include "tests/support/module_fixture.h"

namespace {

// Where picture pixel (x, y) should appear: frame-buffer row and column.
struct Spot {
  int32_t row, column;
};
using Placement = std::function<Spot(int32_t x, int32_t y)>;

// Steps by 37 along a row and 1009 down a column, modulo 65536: (1, 0) gives 38 and (0, 1) gives
// 1010, so swapped axes show. The 1 keeps pixel (0, 0) from looking like a cleared bar.
uint16_t Pattern(int32_t x, int32_t y) { return uint16_t(x * 37 + y * 1009 + 1); }

// A surface over a frame buffer of the test's making: guard bytes on both
// sides, everything filled with a sentinel, so that every byte the present
// writes can be accounted for.
class SurfaceTest : public ModuleTest {
 protected:
  static constexpr uint32_t kGuard = 64;
  static constexpr uint8_t kSentinelByte = 0xC3;
  static constexpr uint16_t kSentinel = 0xC3C3;

  void SetUp() override {
    host::LauncherOptions o = SmallOptions();
    // Describe takes a fresh area for each screen and gives none back, so the arena has to hold
    // all the frame buffers of a test.
    o.arenaBytes = 48u << 20;
    StartLauncher(o);
    UseHeap(3u << 20);
    FrameCounter = 1;  // not a bar frame unless a test says so
  }
  void TearDown() override {
    delete surface_;
    // Building a surface sets this global to the screen's row width, so the next test would
    // inherit it.
    SetDebugRowWidth(kDebugRowWidthNarrow);
  }

  // Describes the launcher's screen in EngineGlobals, with its natural steps.
  void Describe(char letter, int32_t w, int32_t h, uint32_t rotation = 0) {
    fbW_ = w;
    fbH_ = h;
    areaBytes_ = uint32_t(w * h * 2) + 2 * kGuard;
    // The arena hands out an address as the module's globals hold it; Ptr turns it into a host
    // pointer for the checks here.
    const uint32_t addr = launcher_->arena().Alloc(areaBytes_);
    area_ = launcher_->arena().Ptr(addr);
    memset(area_, kSentinelByte, areaBytes_);
    // The frame buffer begins after the first guard, so a write just before or just past it lands
    // in bytes that GuardsUntouched compares.
    launcher_->SetGlobalU32(eg::kFrameBuffer, addr + kGuard);
    launcher_->SetGlobalU32(eg::kScreenWidth, uint32_t(w));
    launcher_->SetGlobalU32(eg::kScreenHeight, uint32_t(h));
    // Steps are in bytes: 2 for a 16-bit pixel and 2 * w for a row, with no padding between rows.
    launcher_->SetGlobalU32(eg::kStepX, 2);
    launcher_->SetGlobalU32(eg::kStepY, uint32_t(2 * w));
    launcher_->SetGlobalU32(eg::kRotation, rotation);
    uint8_t* record = launcher_->arena().Ptr(launcher_->GlobalU32(eg::kDisplayRecord));
    record[eg::kDisplayModeByte] = uint8_t(letter);
  }

  // The constructor reads the globals, so Describe runs first. Each call also brings a frame
  // buffer full of sentinels and an empty grid, which lets one test present several times without
  // earlier pixels showing through.
  VTPALMSURFACE* Make(char letter, int32_t w, int32_t h, uint32_t rotation = 0) {
    Describe(letter, w, h, rotation);
    delete surface_;
    surface_ = new VTPALMSURFACE(1, 320, 320);
    // Sized by what the surface settled on, which can differ from the 320 x 320 passed in: 'L'
    // gives 480 x 320.
    grid_.Init(Rect{0, 0, surface_->Width(), surface_->Height()});
    return surface_;
  }

  void FillPattern() {
    uint16_t* back = surface_->GetBackBuffer();
    for (int32_t y = 0; y < surface_->Height(); ++y) {
      for (int32_t x = 0; x < surface_->Width(); ++x) back[y * surface_->Width() + x] = Pattern(x, y);
    }
  }

  uint16_t Fb(int32_t row, int32_t column) const {
    uint16_t p;
    memcpy(&p, area_ + kGuard + 2 * (size_t(row) * fbW_ + column), 2);
    return p;
  }

  bool GuardsUntouched() const {
    for (uint32_t i = 0; i < kGuard; ++i) {
      if (area_[i] != kSentinelByte || area_[areaBytes_ - 1 - i] != kSentinelByte) return false;
    }
    return true;
  }

  // The frame buffer should hold the pattern at the placement of every
  // picture pixel inside `copied` and the sentinel everywhere else, bars
  // (rows that read 0) excepted. Returns the number of wrong pixels.
  int CountWrong(const Placement& place, const Rect& copied, int32_t barRows = 0) const {
    std::vector<uint16_t> expected(size_t(fbW_) * fbH_, kSentinel);
    for (int32_t row = 0; row < fbH_; ++row) {
      if (row < barRows || row >= fbH_ - barRows) {
        for (int32_t c = 0; c < fbW_; ++c) expected[size_t(row) * fbW_ + c] = 0;
      }
    }
    for (int32_t y = copied.top; y < copied.bottom; ++y) {
      for (int32_t x = copied.left; x < copied.right; ++x) {
        const Spot s = place(x, y);
        expected[size_t(s.row) * fbW_ + s.column] = Pattern(x, y);
      }
    }
    int wrong = 0;
    for (int32_t row = 0; row < fbH_; ++row) {
      for (int32_t c = 0; c < fbW_; ++c) wrong += Fb(row, c) != expected[size_t(row) * fbW_ + c];
    }
    return wrong;
  }

  Rect Whole() const { return Rect{0, 0, surface_->Width(), surface_->Height()}; }

  VTPALMSURFACE* surface_ = nullptr;
  DirtyGrid grid_;
  uint8_t* area_ = nullptr;
  uint32_t areaBytes_ = 0;
  int32_t fbW_ = 0, fbH_ = 0;
};

Spot Upright(int32_t x, int32_t y) { return {y, x}; }

TEST_F(SurfaceTest, TheModeDecidesTheSizeAndTheBackBufferStartsBlack) {
  struct Case {
    char letter;
    int32_t w, h;
    int32_t width, height;
  };
  // 'L' is 480 x 320 on a wide and on a tall screen alike, while 'H' keeps 320 x 320 and leaves
  // the rest of the screen unused.
  const Case cases[] = {{'L', 480, 320, 480, 320}, {'L', 320, 480, 480, 320},
                        {'Q', 320, 480, 320, 480}, {'6', 160, 160, 160, 160},
                        {'H', 480, 320, 320, 320}};
  for (const Case& c : cases) {
    Make(c.letter, c.w, c.h);
    EXPECT_EQ(surface_->Width(), c.width) << c.letter;
    EXPECT_EQ(surface_->Height(), c.height) << c.letter;
    EXPECT_EQ(surface_->backYStep, 2 * c.width);
    const uint16_t* back = surface_->GetBackBuffer();
    int lit = 0;
    for (int32_t i = 0; i < c.width * c.height; ++i) lit += back[i] != 0;
    EXPECT_EQ(lit, 0) << c.letter;
  }
}

TEST_F(SurfaceTest, ModeSOnATallScreenLeavesTheHeightAt320) {
  Make('S', 320, 480);
  EXPECT_EQ(surface_->Width(), 320);
  EXPECT_EQ(surface_->Height(), 320);
  EXPECT_EQ(launcher_->GlobalU32(eg::kScreenHeight), 320u);
  EXPECT_EQ(launcher_->GlobalU32(eg::kScreenWidth), 320u);
  // Make describes the screen afresh and so restores the height of 480 that 'S' had overwritten;
  // 'P' then has to leave it alone.
  Make('P', 320, 480);
  EXPECT_EQ(launcher_->GlobalU32(eg::kScreenHeight), 480u) << "only 'S' rewrites it";
}

TEST_F(SurfaceTest, AScreenNoModeFitsEndsInError9001) {
  struct Case {
    char letter;
    int32_t w, h;
  };
  const Case cases[] = {{'L', 320, 320}, {'L', 400, 400}, {'Q', 240, 480}, {'P', 320, 240},
                        {'S', 320, 240}, {'6', 100, 160}, {'H', 320, 240}, {'H', 240, 480},
                        {'H', 200, 320}};
  for (const Case& c : cases) {
    Describe(c.letter, c.w, c.h);
    // Cleared for each case, since a record left by the case before would satisfy the checks
    // below.
    halt_ = HaltRecord{};
    EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(new VTPALMSURFACE(1, 320, 320)))
        << c.letter << " " << c.w << "x" << c.h;
    EXPECT_EQ(halt_.code, 9001);
    EXPECT_EQ(halt_.line1, "VTPALMSURFACE Init error");
    EXPECT_EQ(halt_.line2, "Display mode not supported");
    EXPECT_EQ(Fb(0, 0), 0x3333) << "the error screen is shown";
    EXPECT_TRUE(GuardsUntouched());
  }
  Describe('P', 320, 320);
  // 320 x 320 fits 'P', so the missing frame buffer is the sole reason for the error here.
  launcher_->SetGlobalU32(eg::kFrameBuffer, 0);
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(new VTPALMSURFACE(1, 320, 320))) << "no frame buffer";
  EXPECT_EQ(halt_.code, 9001);
}

TEST_F(SurfaceTest, TheErrorScreenUsesTheRowsTheScreenReallyHas) {
  struct Case {
    char letter;
    int32_t w, h;
    int rowWidth;
  };
  // The width follows the screen and not the picture: 'P' on 480 x 320 shows 320 columns but has
  // rows of 480, and 'L' on 320 x 480 is 480 wide but has rows of 320.
  const Case cases[] = {{'L', 480, 320, 480}, {'H', 480, 320, 480}, {'P', 480, 320, 480},
                        {'L', 320, 480, 320}, {'H', 320, 480, 320}, {'P', 320, 320, 320}};
  for (const Case& c : cases) {
    Make(c.letter, c.w, c.h);
    EXPECT_EQ(DebugRowWidth(), c.rowWidth) << c.letter << " " << c.w << "x" << c.h;
  }
  // On the 480-wide 'H' screen the grey panel spans whole rows, nothing more.
  Make('H', 480, 320);
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(FatalError("x")));
  int grey = 0;
  for (int32_t c = 0; c < 480; ++c) grey += Fb(112, c) == 0x3333;
  EXPECT_EQ(grey, 480);
  // White at the start of row 113 shows that the grey ends exactly with row 112.
  EXPECT_EQ(Fb(113, 0), 0xFFFF);
  EXPECT_EQ(Fb(116, 479), kSentinel);
}

TEST_F(SurfaceTest, TurnedPresentPutsEveryPixelWhereTheScreenShowsIt) {
  struct Case {
    char letter;
    int32_t w, h;
    uint32_t rotation;
    Placement place;
  };
  // For 'L' without rotation, picture (0, 0) lands in row 0, column 319, and (479, 319) in row
  // 479, column 0. 'H' adds (480 - 320) / 2 = 80 rows above the picture; rotated, its x runs
  // upwards from row 80 + 319 = 399. On 480 x 480 it still uses columns 0 to 319 and is not
  // centred sideways.
  const Case cases[] = {
      {'L', 320, 480, 0, [](int32_t x, int32_t y) { return Spot{x, 319 - y}; }},
      {'L', 320, 480, 1, [](int32_t x, int32_t y) { return Spot{479 - x, y}; }},
      {'H', 320, 480, 0, [](int32_t x, int32_t y) { return Spot{80 + x, 319 - y}; }},
      {'H', 320, 480, 1, [](int32_t x, int32_t y) { return Spot{399 - x, y}; }},
      {'H', 480, 480, 0, [](int32_t x, int32_t y) { return Spot{80 + x, 319 - y}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.letter << " " << c.w << "x" << c.h << " rot " << c.rotation);
    Make(c.letter, c.w, c.h, c.rotation);
    FillPattern();
    grid_.MarkAll();
    surface_->Present(&grid_);
    EXPECT_EQ(CountWrong(c.place, Whole()), 0);
    EXPECT_TRUE(GuardsUntouched());
    EXPECT_EQ(grid_.DirtyArea(), 0u) << "the present clears the grid";
  }
}

TEST_F(SurfaceTest, TurnedPresentCopiesOnlyTheMarkedCellsEvenWhenMostlyDirty) {
  const Placement place = [](int32_t x, int32_t y) { return Spot{80 + x, 319 - y}; };
  Make('H', 320, 480, 0);
  FillPattern();
  grid_.Mark(Rect{10, 20, 50, 60});  // cells of 10 x 10: columns 1-5, rows 2-6
  surface_->Present(&grid_);
  // The edges 50 and 60 lie in column 5 and row 6, and cells are copied whole, so the copy reaches
  // 60 and 70.
  EXPECT_EQ(CountWrong(place, Rect{10, 20, 60, 70}), 0);

  Make('H', 320, 480, 0);
  FillPattern();
  // 22 * 32 = 704 of 1024 cells, a share at which an upright present copies the whole picture.
  grid_.Mark(Rect{0, 0, 319, 219});  // 22 of 32 rows: more than half
  surface_->Present(&grid_);
  EXPECT_EQ(CountWrong(place, Rect{0, 0, 320, 220}), 0) << "never widened when turned";
  EXPECT_TRUE(GuardsUntouched());
}

// Cells of 10 x 10 on a 320 x 320 picture: 512 of 1024 cells are exactly half.
TEST_F(SurfaceTest, MoreThanHalfDirtyCopiesTheWholePicture) {
  struct Case {
    char letter;
    int32_t w, h;
    Placement place;
  };
  // A picture row is 640 bytes. On 'P' a screen row is as long, so the copy can run through; on
  // 'H' it is 960, and a single block would shear the picture.
  const Case cases[] = {
      {'P', 320, 320, Upright},  // equal row steps: one block
      {'H', 480, 320, [](int32_t x, int32_t y) { return Spot{y, 80 + x}; }},  // row by row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.letter);
    Make(c.letter, c.w, c.h);
    FillPattern();
    // The edge 159 stays within row 15, which gives 16 * 32 = 512 cells; an edge of 160 would mark
    // row 16 as well and pass the half.
    grid_.Mark(Rect{0, 0, 319, 159});  // rows 0-15, every column
    ASSERT_EQ(grid_.DirtyArea(), 320u * 320u / 2);
    surface_->Present(&grid_);
    EXPECT_EQ(CountWrong(c.place, Rect{0, 0, 320, 160}), 0) << "exactly half: by rectangle";

    Make(c.letter, c.w, c.h);
    FillPattern();
    grid_.Mark(Rect{0, 0, 319, 159});
    // Column 10, row 25 makes 513 cells. The mark lies far below the others, so the rows between
    // are filled only if the whole picture is copied.
    grid_.Mark(Rect{100, 250, 101, 251});  // one cell more
    surface_->Present(&grid_);
    EXPECT_EQ(CountWrong(c.place, Whole()), 0) << "one cell more: the whole picture";
    EXPECT_TRUE(GuardsUntouched());
  }
}

TEST_F(SurfaceTest, BarsAreClearedEveryHundredFramesWithTheScreensRows) {
  struct Case {
    char letter;
    int32_t w, h;
    uint32_t rotation;
    bool bars;
  };
  // Bars are 80 rows above and below an 'H' picture on a screen 480 high. On 480 x 320 the unused
  // parts are columns at the sides, and those stay untouched.
  const Case cases[] = {{'H', 320, 480, 0, true},  {'H', 320, 480, 1, true},
                        {'H', 480, 480, 0, true},  {'X', 320, 480, 0, false},
                        {'H', 480, 320, 0, false}, {'L', 320, 480, 0, false}};
  const Placement none = [](int32_t, int32_t) { return Spot{0, 0}; };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.letter << " " << c.w << "x" << c.h << " rot " << c.rotation);
    for (uint32_t frame : {100u, 101u, 200u}) {
      Make(c.letter, c.w, c.h, c.rotation);
      FrameCounter = frame;
      // With an empty grid the bars are the one thing this call can write, so clearing them must
      // not depend on marked cells.
      surface_->Present(&grid_);  // nothing marked
      const bool cleared = c.bars && frame % 100 == 0;
      EXPECT_EQ(CountWrong(none, Rect{0, 0, 0, 0}, cleared ? 80 : 0), 0) << frame;
      EXPECT_TRUE(GuardsUntouched());
    }
  }
}

// A launcher whose screen is not the frame buffer learns of each new picture
// once, and of no present that wrote nothing.
TEST_F(SurfaceTest, APresentThatWroteSomethingTellsTheLauncherOnce) {
  int notices = 0;
  launcher_->SetCallObserver([&notices](uint32_t selector) {
    if (selector == kSelectorPictureShown) ++notices;
  });
  Make('P', 320, 320);
  surface_->Present(&grid_);
  EXPECT_EQ(notices, 0) << "nothing marked, nothing written";
  grid_.Mark(Rect{10, 10, 20, 20});
  surface_->Present(&grid_);
  EXPECT_EQ(notices, 1);
  grid_.MarkAll();
  surface_->Present(&grid_);
  EXPECT_EQ(notices, 2);
  Make('H', 320, 480);
  FrameCounter = 100;  // the bars are cleared
  // Make emptied the grid, so this notice comes from the bars alone.
  surface_->Present(&grid_);
  EXPECT_EQ(notices, 3);
  // The observer holds a reference to the local `notices` and must be gone before the test
  // returns.
  launcher_->SetCallObserver(nullptr);
}

}  // namespace
