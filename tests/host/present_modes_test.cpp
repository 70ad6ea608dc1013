// The launchers and the module agree on every display mode: the screens the
// launcher accepts are the ones the surface supports, placed the same way,
// and what the surface presents is what the launcher cuts out as the picture.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/dirty_grid.h"
#include "gfx/display_mode.h"
#include "gfx/render_frame.h"
#include "gfx/vt_palm_surface.h"
#include "host/display_layout.h"
#include "tests/support/module_fixture.h"

namespace {

const uint32_t kSizes[] = {100, 160, 240, 320, 400, 480, 640};

struct Screen {
  char mode;
  uint32_t w, h;
  bool rotated;
};

// Every mode letter, screen and rotation flag of the size grid.
template <class Visit>
void ForEachScreen(Visit visit) {
  for (const char* m = host::kDisplayModes; *m != 0; ++m) {
    for (uint32_t w : kSizes) {
      for (uint32_t h : kSizes) {
        for (bool rotated : {false, true}) visit(Screen{*m, w, h, rotated});
      }
    }
  }
}

// The launcher gives 2-byte pixels in rows of the screen's width.
DisplayMode ModuleMode(const Screen& s) {
  return ChooseDisplayMode(LauncherScreen{s.mode, int32_t(s.w), int32_t(s.h), 2, int32_t(2 * s.w),
                                          s.rotated ? 1u : 0u});
}

TEST(PresentModesTest, TheLauncherOffersOnlyScreensTheSurfaceSupportsPlacedAlike) {
  int offered = 0;
  ForEachScreen([&](const Screen& s) {
    const host::DisplayLayout layout = host::LayoutDisplay(s.mode, s.w, s.h, s.rotated);
    const DisplayMode mode = ModuleMode(s);
    SCOPED_TRACE(testing::Message() << s.mode << " " << s.w << "x" << s.h << " rot " << s.rotated);
    if (layout.error != nullptr) return;
    ++offered;
    ASSERT_TRUE(mode.supported);
    EXPECT_EQ(uint32_t(mode.width), layout.pictureWidth);
    EXPECT_EQ(uint32_t(mode.height), layout.pictureHeight);
    EXPECT_EQ(mode.start, 2 * layout.startPixel);
    EXPECT_EQ(mode.xStep, 2 * layout.xStep);
    EXPECT_EQ(mode.yStep, 2 * layout.yStep);
  });
  EXPECT_GT(offered, 40);
}

class PresentModesRun : public ModuleTest {
 protected:
  void SetUp() override {}

  // Starts a launcher on the screen, presents a known picture through the
  // surface and returns what the launcher cuts out of its frame buffer.
  std::vector<uint16_t> Present(const Screen& s, std::vector<uint16_t>* drawn) {
    host::LauncherOptions o = SmallOptions();
    o.displayMode = s.mode;
    o.screenWidth = s.w;
    o.screenHeight = s.h;
    o.rotated = s.rotated;
    StartLauncher(o);
    UseHeap(2u << 20);
    const size_t fbPixels = size_t(s.w) * s.h;
    uint16_t* fb = launcher_->FrameBuffer();
    for (size_t i = 0; i < fbPixels; ++i) fb[i] = kSentinel;

    VTPALMSURFACE* surface = new VTPALMSURFACE(1, 320, 320);
    uint16_t* back = surface->GetBackBuffer();
    const int32_t n = surface->Width() * surface->Height();
    for (int32_t i = 0; i < n; ++i) back[i] = uint16_t(i * 14 + 2);
    drawn->assign(back, back + n);
    DirtyGrid grid;
    grid.Init(Rect{0, 0, surface->Width(), surface->Height()});
    grid.MarkAll();
    FrameCounter = 1;
    surface->Present(&grid);
    delete surface;

    const host::DisplayLayout layout = host::LayoutDisplay(s.mode, s.w, s.h, s.rotated);
    untouched_ = 0;
    for (size_t i = 0; i < fbPixels; ++i) untouched_ += fb[i] == kSentinel;
    return host::LogicalPicture(fb, fbPixels, layout);
  }

  static constexpr uint16_t kSentinel = 0xC3C3;  // odd: the picture is all even
  size_t untouched_ = 0;
};

TEST_F(PresentModesRun, EveryOfferedScreenShowsThePresentedPicture) {
  int runs = 0;
  ForEachScreen([&](const Screen& s) {
    const host::DisplayLayout layout = host::LayoutDisplay(s.mode, s.w, s.h, s.rotated);
    if (layout.error != nullptr) return;
    SCOPED_TRACE(testing::Message() << s.mode << " " << s.w << "x" << s.h << " rot " << s.rotated);
    std::vector<uint16_t> drawn;
    const std::vector<uint16_t> shown = Present(s, &drawn);
    EXPECT_TRUE(shown == drawn);
    const size_t picture = size_t(layout.pictureWidth) * layout.pictureHeight;
    EXPECT_EQ(untouched_, size_t(s.w) * s.h - picture) << "nothing beside the picture is written";
    ++runs;
  });
  EXPECT_GT(runs, 40);
}

}  // namespace
