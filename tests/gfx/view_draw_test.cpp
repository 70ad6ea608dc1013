// Drawing a View: bands, marked rects, the coarse box test, and the frame's
// full redraw.
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame_step.h"
#include "gfx/drawable.h"
#include "gfx/render_frame.h"
#include "gfx/view.h"
#include "tests/gfx/target_buffer.h"
#include "tests/support/recording_app.h"

namespace {

// Records every clip it is drawn with and adds 1 to each pixel inside, so
// that a pixel drawn twice shows.
class Counter : public Drawable {
 public:
  // t->pixels is the address of pixel (0, 0) and the steps count bytes, so left and top need no
  // offset of their own. An empty clip changes no pixel but is still recorded.
  void Draw(DrawTarget* t) override {
    clips.push_back(Rect{t->left, t->top, t->right, t->bottom});
    for (int32_t y = t->top; y < t->bottom; ++y) {
      for (int32_t x = t->left; x < t->right; ++x) {
        ++*reinterpret_cast<uint16_t*>(t->pixels + y * t->yStep + x * t->xStep);
      }
    }
  }
  void CollectDirty() override { ++collected; }
  std::vector<Rect> clips;
  int collected = 0;
};

class ViewDrawTest : public AppTest {
 protected:
  // RenderBand is a global: a band left set here would limit what the next test's view draws.
  void TearDown() override {
    RenderBand = 0;
    AppTest::TearDown();
  }
  // A view of w x h outside any application, with one counter over it all.
  Counter* Setup(View* view, int32_t w, int32_t h) {
    view->SetSize(w, h);
    Counter* c = new Counter();
    view->AddDrawableAt(c, 0, 0, w, h, 0);
    c->SetSize(w, h);
    // Adding and sizing the counter may mark the view; after this reset a test sees the marks it
    // makes itself.
    view->ResetDirty();
    return c;
  }
};

TEST_F(ViewDrawTest, FiveBandsCoverTheViewFromTheTop) {
  // An edge is h * band / 5 rounded down. For 322 that is 64.4, 128.8, 193.2 and 257.6, hence 64,
  // 128, 193 and 257, and the odd rows land in bands 3 and 5.
  const struct { int32_t h; std::vector<int32_t> edges; } cases[] = {
      {320, {0, 64, 128, 192, 256, 320}}, {322, {0, 64, 128, 193, 257, 322}}};
  for (const auto& c : cases) {
    View view;
    Counter* counter = Setup(&view, 100, c.h);
    // Marked once for all five draws, so drawing one band must not use up the marks of the bands
    // after it.
    view.InvalidateAll();
    TargetBuffer buffer(100, 330);
    DrawTarget target = buffer.Whole();
    for (int band = 1; band <= 5; ++band) {
      counter->clips.clear();
      RenderBand = band;
      view.Draw(&target);
      ASSERT_EQ(counter->clips.size(), 1u) << c.h << " band " << band;
      EXPECT_EQ(counter->clips[0].top, c.edges[band - 1]) << c.h << " band " << band;
      EXPECT_EQ(counter->clips[0].bottom, c.edges[band]) << c.h << " band " << band;
    }
    EXPECT_EQ(counter->collected, 5);
    EXPECT_EQ(buffer.CountOff(Rect{0, 0, 100, c.h}, 1, 0), 0) << c.h;
  }
}

TEST_F(ViewDrawTest, ADrawableOnlyTouchingABandEdgeIsNotDrawnIntoIt) {
  View view;
  view.SetSize(320, 320);
  Counter* top = new Counter();
  view.AddDrawableAt(top, 0, 0, 0, 0, 0);
  top->SetSize(320, 64);  // rows 0..63: its bottom edge is band 2's top
  view.InvalidateAll();
  TargetBuffer buffer(320, 320);
  DrawTarget target = buffer.Whole();
  // Band 2 starts at row 64, which is also the drawable's exclusive bottom. A test that counted
  // touching edges as overlap would draw it with an empty clip.
  RenderBand = 2;
  view.Draw(&target);
  EXPECT_TRUE(top->clips.empty());
  // Band 1 shows that the drawable is marked and can be drawn, so the empty list above comes from
  // the band alone.
  RenderBand = 1;
  view.Draw(&target);
  EXPECT_EQ(top->clips.size(), 1u);
}

TEST_F(ViewDrawTest, EachPixelOfOverlappingMarksIsDrawnExactlyOnce) {
  View view;
  Counter* counter = Setup(&view, 320, 320);
  view.InvalidateRect(Rect{0, 0, 50, 50});
  view.InvalidateRect(Rect{40, 40, 100, 100});  // overlaps the first
  TargetBuffer buffer(320, 320);
  DrawTarget target = buffer.Whole();
  view.Draw(&target);
  // The two marks form no single rectangle, so several clips are needed, and those must not cover
  // the shared cells 4 and 5 twice.
  EXPECT_GT(counter->clips.size(), 1u);
  for (uint16_t v : buffer.px) EXPECT_LE(v, 1);
  // The marked cells, and nothing else, were drawn once.
  EXPECT_EQ(buffer.At(45, 45), 1);
  EXPECT_EQ(buffer.At(0, 0), 1);
  EXPECT_EQ(buffer.At(105, 105), 1);  // the cell holding the exclusive edge
  // With cells of 10 x 10 the edge at 100 falls into cell 10, pixels 100 to 109. So 105 is drawn
  // and 110 is the first pixel outside.
  EXPECT_EQ(buffer.At(110, 0), 0);
  EXPECT_EQ(buffer.At(0, 110), 0);
}

TEST_F(ViewDrawTest, HiddenDrawablesAreNeitherAskedNorDrawn) {
  View view;
  Counter* counter = Setup(&view, 100, 100);
  counter->visible = 0;
  // With the whole view marked, it is the cleared flag and not a lack of marks that keeps both
  // counts at zero.
  view.InvalidateAll();
  TargetBuffer buffer(100, 100);
  DrawTarget target = buffer.Whole();
  view.Draw(&target);
  EXPECT_EQ(counter->collected, 0);
  EXPECT_TRUE(counter->clips.empty());
}

TEST_F(ViewDrawTest, ViewsDrawAtTheirPlaceAndNeverOutsideTheBackBuffer) {
  View view;
  Counter* counter = Setup(&view, 100, 100);
  view.SetPos(250, 30);  // 30 columns hang over the right edge
  TargetBuffer buffer(320, 200);
  DrawTarget target = buffer.Whole();
  // Draw gets the caller's target by pointer and may shift and clip it for the view, but has to
  // hand it back as it was.
  const DrawTarget before = target;
  view.Draw(&target);
  EXPECT_EQ(target.pixels, before.pixels);
  EXPECT_EQ(target.right, before.right);
  ASSERT_FALSE(counter->clips.empty());
  // Clips are in the view's coordinates: 320 - 250 leaves 70 visible columns.
  for (const Rect& r : counter->clips) EXPECT_LE(r.right, 70);
  EXPECT_EQ(buffer.CountOff(Rect{250, 30, 320, 130}, 1, 0), 0);
}

class RenderFrameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app_ = NewApp("App");
    view_ = app_->CreateView();
    counter_ = new Counter();
    view_->AddDrawableAt(counter_, 0, 0, 320, 320, 0);
    counter_->SetSize(320, 320);
    gCurrentApp = app_;
    RenderBand = 0;
    // Needs gCurrentApp and band 0 from the lines above. It uses up the marks of the setup, so
    // later frames start with nothing to draw.
    RenderFrame();  // the first present shows everything
    counter_->clips.clear();
    log_.clear();
  }
  void TearDown() override {
    delete app_;
    AppTest::TearDown();
  }
  RecordingApp* app_ = nullptr;
  View* view_ = nullptr;
  Counter* counter_ = nullptr;
};

TEST_F(RenderFrameTest, EveryTwoHundredthFrameRedrawsAllAlsoWhenNothingChanged) {
  // RenderFrame counts before it tests: the first call makes 199 and finds nothing marked, the
  // second makes 200 and redraws. PreDraw and PostDraw run in both.
  FrameCounter = 198;
  RenderFrame();
  EXPECT_TRUE(counter_->clips.empty());
  RenderFrame();  // frame 200
  ASSERT_EQ(counter_->clips.size(), 1u);
  EXPECT_EQ(counter_->clips[0].right, 320);
  EXPECT_EQ(counter_->clips[0].bottom, 320);
  EXPECT_EQ(log_, (CallLog{"App.PreDraw 0", "App.PostDraw 0", "App.PreDraw 0", "App.PostDraw 0"}));
  EXPECT_EQ(app_->Grid().DirtyArea(), 0u);  // presented
}

TEST_F(RenderFrameTest, BandsCountOneFrameAndDrawTheirFifth) {
  FrameCounter = 199;
  for (int band = 1; band <= 5; ++band) {
    RenderBand = band;
    RenderFrame();
  }
  // Band 1 raises the counter from 199 to 200 and bands 2 to 5 leave it, so all five belong to the
  // full redraw.
  EXPECT_EQ(FrameCounter, 200u);
  ASSERT_EQ(counter_->clips.size(), 5u);
  EXPECT_EQ(counter_->clips[4].top, 256);
  // PreDraw comes with the first band and PostDraw with the last, once per frame and not once per
  // call.
  EXPECT_EQ(log_, (CallLog{"App.PreDraw 1", "App.PostDraw 5"}));
  EXPECT_EQ(surface_->GetBackBuffer()[0], 2);  // the first present and frame 200
  RenderBand = 0;
}

}  // namespace
