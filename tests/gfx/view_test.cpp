/*
 * Checks which cells a change marks, both in a view's own grid and in the application's screen
 * grid, and who owns a drawable. The fixture builds an application with one view and wipes both
 * kinds of marks; a test then makes one change and reads grid rows as bit masks, bit n standing
 * for column n. Since setup steps mark cells too, Clean has to run between them and the change
 * under test.
 */
#include "gfx/view.h"

#include <gtest/gtest.h>

#include "gfx/drawable.h"
#include "tests/support/recording_app.h"

namespace {

class Box : public Drawable {
 public:
  explicit Box(bool* deleted = nullptr) : deleted_(deleted) {}
  ~Box() override {
    if (deleted_) *deleted_ = true;
  }
  void Draw(DrawTarget*) override {}

 private:
  bool* deleted_;
};

class ViewTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    app_ = NewApp("App");
    view_ = app_->CreateView();
    Clean();
  }
  void TearDown() override {
    delete app_;
    AppTest::TearDown();
  }
  void Clean() {
    app_->Grid().Clear();
    app_->ClearViewDirty();
  }

  RecordingApp* app_ = nullptr;
  View* view_ = nullptr;
};

TEST_F(ViewTest, InvalidationMarksTheViewAndTheScreenAtTheViewsPosition) {
  view_->SetSize(100, 100);
  view_->SetPos(200, 100);
  Clean();
  view_->InvalidateRect(Rect{0, 0, 5, 5});
  EXPECT_EQ(app_->Grid().Row(10), 1u << 20);  // screen cell (20, 10)
  EXPECT_NE(view_->Grid().DirtyArea(), 0u);
  EXPECT_EQ(view_->Grid().Row(0) & 1u, 1u);
}

TEST_F(ViewTest, DrawableChangesMarkOnlyWhenAttachedAndChanged) {
  // Without a view there is nothing to mark, so Invalidate leaves even the drawable's own flag at
  // 0.
  Box loose;
  loose.wholeInvalid = 0;
  loose.Invalidate();
  EXPECT_EQ(loose.wholeInvalid, 0u);

  Box* box = new Box();
  box->flags = kDrawableFollowsViewSize;
  view_->AddDrawableAt(box, 10, 10, 20, 20, 5);
  EXPECT_EQ(box->view, view_);
  EXPECT_EQ(box->w, 20);
  Clean();
  box->SetPos(10, 10);
  box->SetSize(20, 20);
  box->SetOrigin(0, 0);
  EXPECT_EQ(app_->Grid().DirtyArea(), 0u);
  box->SetPos(100, 10);  // the old and the new place
  // The box covers 10 to 30 before and 100 to 120 after; the exclusive edges 30 and 120 still mark
  // cells 3 and 12.
  EXPECT_EQ(app_->Grid().Row(1), 0xEu | 0x7u << 10);  // columns 1-3 and 10-12
}

TEST_F(ViewTest, RemoveDetachesDeleteDestroysAndDrawablesLeaveOnTheirOwn) {
  bool deleted = false;
  Box* box = new Box(&deleted);
  view_->AddDrawable(box, 0);
  // Removing only detaches: the box stays alive, belongs to the caller and can be added again. A
  // second removal finds nothing and returns 0.
  EXPECT_EQ(view_->RemoveDrawable(box), 1);
  EXPECT_EQ(box->view, nullptr);
  EXPECT_EQ(view_->RemoveDrawable(box), 0);
  view_->AddDrawable(box, 0);
  Clean();
  EXPECT_EQ(view_->DeleteDrawable(box), 1);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(app_->Grid().DirtyArea(), 320u * 320u);

  Box* other = new Box();
  view_->AddDrawable(other, 3);
  // The destructor takes the drawable out of its view, which would otherwise keep a dangling
  // pointer.
  delete other;
  EXPECT_EQ(view_->Drawables().Count(), 0);
}

TEST_F(ViewTest, MovingAViewMarksItsOldAndNewScreenArea) {
  View* front = app_->CreateView();
  front->SetSize(100, 100);
  Clean();
  front->SetPos(200, 0);
  // Screen cells are 10 x 10: columns 0-10 (old) and 20-30 (new), rows 0-10.
  const uint32_t expected = 0x7FFu | (0x7FFu << 20);
  for (int r = 0; r <= 10; ++r) EXPECT_EQ(app_->Grid().Row(r), expected) << r;
  EXPECT_EQ(app_->Grid().Row(11), 0u);
  EXPECT_EQ(view_->Grid().Row(0) & 0x7FFu, 0x7FFu);  // what the moved view uncovered
  EXPECT_NE(front->Grid().DirtyArea(), 0u);
  Clean();
  front->SetPos(200, 0);
  front->SetSize(100, 100);
  EXPECT_EQ(app_->Grid().DirtyArea(), 0u);
  front->SetSize(50, 50);
  // The new size ends in row 5, so marks in row 10 can only come from the area the view gave up.
  EXPECT_EQ(view_->Grid().Row(10) & (0x7FFu << 20), 0x7FFu << 20);
}

}  // namespace
