/*
 * Checks which layout a screen size selects, then shows each startup picture on a layer and
 * compares the sprites' files, positions and depths with a table. The sprites come from a demo
 * archive, so the archive, file system and resource caches must be in place before a layer is
 * used. Other cases cover fading, removing only the side pieces, and the fatal error when a
 * piece's file is absent.
 */
#include "game/startup_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "tests/data/data_archive.h"
#include "tests/gfx/gfx_files_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_module.h"

namespace {

TEST(PictureShape, WidthFourEightyWinsThenHeight) {
  struct Case { int32_t w, h; PictureShape shape; };
  // 480x480 is wide because the width is tested first; 479x481 is square because neither side is
  // exactly 480.
  const Case cases[] = {
      {480, 320, kShapeWide}, {480, 480, kShapeWide}, {320, 480, kShapeTall},
      {320, 320, kShapeSquare}, {160, 160, kShapeSquare}, {479, 481, kShapeSquare},
  };
  for (const Case& c : cases) EXPECT_EQ(ShapeOf(c.w, c.h), c.shape) << c.w << "x" << c.h;
}

// File, position and depth of a shown sprite.
struct Placed {
  std::string file;
  int32_t x, y, z;
  bool operator==(const Placed& o) const {
    return file == o.file && x == o.x && y == o.y && z == o.z;
  }
};

// GoogleTest finds this by name lookup and uses it to print both lists when a comparison fails.
void PrintTo(const Placed& p, std::ostream* out) {
  *out << p.file << " at " << p.x << "," << p.y << " z " << p.z;
}

// The demo archive mounted with both caches, as the game runs them.
class StartupPicturesTest : public GfxFilesTest {
 protected:
  // Calls ModuleTest's SetUp directly and mounts the archive itself. The order matters: the caches
  // are created over the file system, which follows the archive.
  void SetUp() override {
    ModuleTest::SetUp();
    StartWithArchive(datatest::ReadFileBytes(DemoArchive()));
    gFileSystem = new FileSystem;
    CreateResourceCaches(gFileSystem);
    layer_ = new Layer;
  }
  void TearDown() override {
    delete layer_;
    GfxFilesTest::TearDown();
  }

  // A sprite keeps only a pointer to its definition, so the file name is found by looking for that
  // same pointer in the cache. The "?" matches no expected file, so an unknown definition fails
  // the comparison.
  static std::string FileOf(const Sprite* s) {
    for (int i = 0; i < gSpriteDefCache->Count(); ++i) {
      if (gSpriteDefCache->ObjectAt(i) == s->def) return gSpriteDefCache->KeyAt(i)->name;
    }
    return "?";
  }
  static Placed PlacedOf(const Sprite* s) { return {FileOf(s), s->x, s->y, s->z}; }

  Layer* layer_ = nullptr;
};

TEST_F(StartupPicturesTest, EachPictureSitsWithItsPiecesWhereTheScreenShapeSaysAtItsDepths) {
  const std::string cover = "menus\\main\\cover_black.spr";
  const std::string bottom = "menus\\main\\loading2_bottom.spr";
  const std::string top = "menus\\main\\loading2_top.spr";
  const std::string left = "menus\\main\\loading2_left.spr";
  const std::string right = "menus\\main\\loading2_right.spr";
  struct Case {
    const PictureLayout* desc;
    PictureShape shape;
    std::vector<Placed> shown;  // the picture, then its pieces
  };
  // On a wide screen the picture starts at x 80 and the second piece at 400, which leaves 320 for
  // the picture between them; tall uses the same numbers on y. Square has no pieces. Depths belong
  // to each picture: the exit picture sits at 3 while its pieces stay at 1.
  const Case cases[] = {
      {&kFirstLoadPicture, kShapeSquare, {{"load\\load1.spr", 0, 0, 0}}},
      {&kFirstLoadPicture, kShapeWide,
       {{"load\\load1.spr", 80, 0, 0}, {cover, 0, 0, 1}, {cover, 400, 0, 1}}},
      {&kFirstLoadPicture, kShapeTall,
       {{"load\\load1.spr", 0, 80, 0}, {bottom, 0, 0, 1}, {bottom, 0, 400, 1}}},
      {&kSecondLoadPicture, kShapeSquare, {{"load\\load2.spr", 0, 0, 1}}},
      {&kSecondLoadPicture, kShapeWide,
       {{"load\\load2.spr", 80, 0, 1}, {left, 0, 0, 1}, {right, 400, 0, 1}}},
      {&kSecondLoadPicture, kShapeTall,
       {{"load\\load2.spr", 0, 80, 1}, {top, 0, 0, 1}, {bottom, 0, 400, 1}}},
      {&kExitPicture, kShapeSquare, {{"load\\exit_full.spr", 0, 0, 3}}},
      {&kExitPicture, kShapeWide,
       {{"load\\exit_full.spr", 80, 0, 3}, {cover, 0, 0, 1}, {cover, 400, 0, 1}}},
      {&kExitPicture, kShapeTall,
       {{"load\\exit_full.spr", 0, 80, 3}, {bottom, 0, 0, 1}, {bottom, 0, 400, 1}}},
  };
  for (const Case& c : cases) {
    PictureGroup group = ShowPicture(layer_, *c.desc, c.shape);
    std::vector<Placed> shown = {PlacedOf(group.picture)};
    for (int i = 0; i < group.pieceCount; ++i) shown.push_back(PlacedOf(group.pieces[i]));
    EXPECT_EQ(shown, c.shown) << c.desc->file << " shape " << c.shape;
    // The layer's count shows that no sprite was added beyond those the group lists.
    EXPECT_EQ(layer_->Count(), int(c.shown.size()));
    DeletePicture(layer_, &group);
    EXPECT_EQ(layer_->Count(), 0);
    EXPECT_EQ(group.picture, nullptr);
    EXPECT_EQ(group.pieceCount, 0);
  }
}

TEST_F(StartupPicturesTest, AlphaReachesThePictureAndBothPieces) {
  // The wide shape is used because it gives two pieces, so both array slots are checked.
  PictureGroup group = ShowPicture(layer_, kFirstLoadPicture, kShapeWide);
  SetPictureAlpha(&group, 16);
  EXPECT_EQ(group.picture->alpha, 16);
  EXPECT_EQ(group.pieces[0]->alpha, 16);
  EXPECT_EQ(group.pieces[1]->alpha, 16);
  DeletePieces(layer_, &group);
  EXPECT_EQ(layer_->Count(), 1) << "the picture stays";
}

TEST_F(StartupPicturesTest, AMissingPieceIsFatalAndNamesIt) {
  const std::vector<uint8_t> archive = DemoArchiveWithout({"menus/main/cover_black.spr"});
  ASSERT_FALSE(archive.empty());
  // SetUp has already mounted the full archive, so everything built on it is taken down from the
  // layer back to the file system, then rebuilt over the reduced one.
  delete layer_;
  DestroyResourceCaches();
  delete gFileSystem;
  StartWithArchive(archive);
  gFileSystem = new FileSystem;
  CreateResourceCaches(gFileSystem);
  layer_ = new Layer;
  // The wide exit picture needs the cover piece on both sides, so the first one already stops the
  // program.
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(ShowPicture(layer_, kExitPicture, kShapeWide)));
  EXPECT_EQ(halt_.code, 1);
  EXPECT_EQ(halt_.line1, "Failed to open file:\nmenus\\main\\cover_black.spr\nexiting application.");
}

}  // namespace
