// The bitmap cache over real files: sharing by name and flags, the magic
// whatever the extension, keeping and preloading, mandatory failures.
#include "gfx/bitmap_cache.h"

#include <gtest/gtest.h>

#include "gfx/bmp_reader.h"
#include "tests/gfx/gfx_files_fixture.h"
#include "tests/gfx/gfx_fixture.h"

namespace {

class BitmapCacheTest : public GfxFilesTest {
 protected:
  void SetUp() override {
    GfxFilesTest::SetUp();
    // The entries set name against content: ruler.zbm holds a real bitmap under a foreign
    // extension, while notes.bmp holds text under the usual one. The archive must be complete
    // before Start takes it.
    testzip::ZipBuilder zip;
    zip.Stored("tiles/grass.bmp", Bmp(8, 8, 0xFF00F800))
        .Stored("menus/ruler.zbm", Bmp(3, 2, 0xFFF80000, 8))
        .Stored("menus/notes.bmp", "not a picture")
        .Stored("@fx/flash.bmp", Bmp(2, 2, 0xFFFFFFFF));
    Start(zip);
  }
};

TEST_F(BitmapCacheTest, SameNameAndFlagsShareOneBitmapOtherFlagsLoadAnother) {
  Bitmap* a = gBitmapCache->Get("tiles/grass.bmp", 0, true);
  Bitmap* b = gBitmapCache->Get("tiles/GRASS.BMP", 0, true);
  // The load flags are part of the key, so the flipped picture gets an entry of its own and leaves
  // the count of the plain one at 2.
  Bitmap* flipped = gBitmapCache->Get("tiles/grass.bmp", BitmapLoadFlags::FLIPHORZ, true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(gBitmapCache->RefCount(a), 2);
  EXPECT_NE(flipped, a);
  // The picture has a single colour, so flipping can't change a pixel; what matters is that the
  // two bitmaps are separate.
  EXPECT_EQ(flipped->PixelAt(0, 0), a->PixelAt(0, 0));
  EXPECT_EQ(gBitmapCache->Count(), 2);
  // The archive finds this spelling too, but the cache's first letter
  // compares exactly: a second copy.
  EXPECT_NE(gBitmapCache->Get("Tiles/grass.bmp", 0, true), a);
  EXPECT_EQ(gBitmapCache->Count(), 3);
}

TEST_F(BitmapCacheTest, TheMagicDecidesWhateverTheExtension) {
  Bitmap* ruler = gBitmapCache->Get("menus/ruler.zbm", 0, true);
  ASSERT_NE(ruler, nullptr);
  // This is the last column and row of the 3 by 2 picture. Red 0xF8 keeps its top five bits, 31,
  // which gives 0xF800 in the 16-bit format.
  EXPECT_EQ(ruler->PixelAt(2, 1), 0xF800);
  // With the last argument false a failed decode gives null instead of halting, and it leaves no
  // entry behind: the count stays at 1 for the ruler.
  EXPECT_EQ(gBitmapCache->Get("menus/notes.bmp", 0, false), nullptr);
  EXPECT_EQ(gBitmapCache->Count(), 1);
}

TEST_F(BitmapCacheTest, AMandatoryFileThatDoesNotDecodeIsFatalLikeAMissingOne) {
  for (const char* name : {"menus/notes.bmp", "menus/absent.bmp"}) {
    EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(gBitmapCache->Get(name, 0, true))) << name;
    // A file that is there but doesn't decode halts with the same text as an absent one, so the
    // message can't tell the two apart.
    EXPECT_EQ(halt_.line1, std::string("Failed to open file:\n") + name + "\nexiting application.");
  }
  EXPECT_EQ(gBitmapCache->Get("menus/absent.bmp", 0, false), nullptr);
}

TEST_F(BitmapCacheTest, AKeptBitmapComesBackWithoutReadingTheFileAgain) {
  WritePool("save/shot.bmp", Bmp(1, 1, 0xFF0000F8));
  Bitmap* first = gBitmapCache->Get("save/shot.bmp", 0, true);
  gBitmapCache->Release(first);
  EXPECT_EQ(gBitmapCache->RefCount(first), 0);
  // The file is rewritten in red while the blue picture sits in the cache without users. A Get
  // that read the file again would show 0xF800 instead of 0x001F.
  WritePool("save/shot.bmp", Bmp(1, 1, 0xFFF80000));
  Bitmap* again = gBitmapCache->Get("save/shot.bmp", 0, true);
  EXPECT_EQ(again, first);
  EXPECT_EQ(gBitmapCache->RefCount(again), 1);
  EXPECT_EQ(again->PixelAt(0, 0), 0x001F);  // the old picture
  // Purge drops bitmaps that have no users, so the reference has to go first. After the purge the
  // old pointers must not be used.
  gBitmapCache->Release(again);
  gBitmapCache->Purge();
  Bitmap* fresh = gBitmapCache->Get("save/shot.bmp", 0, true);
  EXPECT_EQ(fresh->PixelAt(0, 0), 0xF800);
}

TEST_F(BitmapCacheTest, AtNamesAreNeverKept) {
  // The release takes the count to zero, and for a name starting with @ that removes the entry at
  // once, where an ordinary bitmap would be kept.
  gBitmapCache->Release(gBitmapCache->Get("@fx/flash.bmp", 0, true));
  EXPECT_EQ(gBitmapCache->Count(), 0);
}

TEST_F(BitmapCacheTest, ColourCorrectionMakesASeparateEntryWithTheSamePixels) {
  Bitmap* plain = gBitmapCache->Get("tiles/grass.bmp", 0, true);
  Bitmap* corrected = gBitmapCache->Get("tiles/grass.bmp", BitmapLoadFlags::COLORCORRECT, true);
  EXPECT_NE(plain, corrected);
  EXPECT_EQ(corrected->PixelAt(3, 3), plain->PixelAt(3, 3));
  // Entries stand in load order here, so index 1 is the second one loaded.
  EXPECT_EQ(gBitmapCache->KeyAt(1)->flags, BitmapLoadFlags::COLORCORRECT);
}

TEST_F(BitmapCacheTest, PreloadKeepsABitmapWithoutUsersOnlyWhenKeeping) {
  gBitmapCache->SetKeepUnreferenced(false);
  gBitmapCache->Preload("tiles/grass.bmp", 0);
  // Preload loads a bitmap and holds no reference to it, so with keeping off it is gone again by
  // the time the call returns.
  EXPECT_EQ(gBitmapCache->Count(), 0);
  gBitmapCache->SetKeepUnreferenced(true);
  gBitmapCache->Preload("tiles/grass.bmp", 0);
  // The other spelling finds the kept entry, so the count stays at one and its reference count at
  // 0.
  gBitmapCache->Preload("tiles/GRASS.bmp", 0);
  ASSERT_EQ(gBitmapCache->Count(), 1);
  EXPECT_EQ(gBitmapCache->KeyAt(0)->refCount, 0);
  // Preload treats its file as mandatory: an absent one halts.
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(gBitmapCache->Preload("tiles/absent.bmp", 0)));
}

TEST_F(BitmapCacheTest, LoadBmpFileReadsThroughTheFileSystem) {
  Bitmap* b = LoadBmpFile(gFileSystem, "menus/ruler.zbm", 0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->width, 3);
  // The bitmap was loaded outside the cache and belongs to the caller, who deletes it. A missing
  // file or a null file system gives null without halting.
  delete b;
  EXPECT_EQ(LoadBmpFile(gFileSystem, "menus/absent.bmp", 0), nullptr);
  EXPECT_EQ(LoadBmpFile(nullptr, "menus/ruler.zbm", 0), nullptr);
}

}  // namespace
