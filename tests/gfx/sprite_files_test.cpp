// Sprites and layers over real files: .spr definitions and BMPs from a
// data archive through the file system and the caches.
#include <gtest/gtest.h>

#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_flags.h"
#include "tests/gfx/gfx_files_fixture.h"

namespace {

namespace sf = SpriteFlags;

// Definitions over gfx/torch.bmp (8 x 32) with a start frame, and the frame
// a new sprite of each starts on.
struct PhaseCase {
  const char* name;
  const char* text;
  int32_t frame, h;
};
// The bitmap has 32 rows. Without Stripes, or with 40, it is one image and the phase is ignored.
// Stripes = 8 gives 32/8 = 4 frames: phase 2 is taken as it is, while 9 lies past frame 3 and
// becomes -1.
const PhaseCase kPhaseCases[] = {
    {"gfx/still.spr", "bmp = \"gfx/torch.bmp\"\nDefPhase = 3\n", 0, 32},
    {"gfx/tall.spr", "bmp = \"gfx/torch.bmp\"\nStripes = 40\nDefPhase = 1\n", 0, 32},
    {"gfx/strip.spr", "bmp = \"gfx/torch.bmp\"\nStripes = 8\nDefPhase = 2\n", 2, 8},
    {"gfx/past.spr", "bmp = \"gfx/torch.bmp\"\nStripes = 8\nDefPhase = 9\n", -1, 8},
};

class SpriteFilesTest : public GfxFilesTest {
 protected:
  void SetUp() override {
    GfxFilesTest::SetUp();
    testzip::ZipBuilder zip;
    zip.Stored("gfx/torch.bmp", Bmp(8, 32, 0xFF102030))
        .Stored("gfx/glow.bmp", Bmp(8, 8, 0x80FFFFFF, 32))
        .Stored("gfx/torch.spr",
                "bmp = \"gfx/torch.bmp\"\nStripes = 8\nDefFlags = TRANS_COLOR\n"
                "Animation = \"burn\", 0, \"\", \"ABCD\"\n");
    for (const PhaseCase& c : kPhaseCases) zip.Stored(c.name, c.text);
    Start(zip);
  }
};

TEST_F(SpriteFilesTest, ALayerLoadsDefinitionsAndBitmapsByName) {
  Layer* layer = new Layer();
  Sprite* torch = layer->AddSpriteFromFile("gfx/torch.spr", 5, 6, 1, 0, 0, 0);
  ASSERT_NE(torch->def, nullptr);
  EXPECT_EQ(torch->h, 8);
  EXPECT_EQ(torch->flags, sf::TRANS_COLOR);
  // The file spells the name in lower case, so animation names match without regard to case. With
  // a delay of 0 each Animate call moves on one letter: A, B and C show frames 0, 1 and 2.
  torch->SetAnimation("BURN");
  for (int i = 0; i < 3; ++i) torch->Animate();
  EXPECT_EQ(torch->frame, 2);
  Sprite* glow = layer->AddBitmapSprite("gfx/glow.bmp", 0, 0, 2);
  // No definition text sets flags here; ALPHA_PIXEL comes from the alpha plane of the bitmap.
  EXPECT_EQ(glow->flags, sf::ALPHA_PIXEL);
  Sprite* second = layer->AddSpriteFromFile("gfx/torch.spr", 0, 0, 3, 0, 0, 0);
  EXPECT_EQ(second->def, torch->def);
  // The layer owns its sprites, so deleting it gives back both references to the shared
  // definition.
  delete layer;
  EXPECT_EQ(gSpriteDefCache->RefCount(gSpriteDefCache->ObjectAt(0)), 0);  // kept for reuse
}

TEST_F(SpriteFilesTest, ASingleImageStartsOnFrameZeroWhateverItsPhase) {
  for (const PhaseCase& c : kPhaseCases) {
    Sprite sprite;
    ASSERT_EQ(sprite.Load(c.name, false), 1) << c.name;
    EXPECT_EQ(sprite.frame, c.frame) << c.name;
    EXPECT_EQ(sprite.h, c.h) << c.name;
    // The offset counts pixels: frame 2 of 8 x 8 frames starts at 2*8*8 = 128. Frame -1 has to
    // give 0, since a negative product would wrap to a huge unsigned offset.
    EXPECT_EQ(sprite.frameOffset, c.frame > 0 ? uint32_t(c.frame * 8 * 8) : 0u) << c.name;
  }
}

// With false, Load reports a missing file by returning 0 and leaves def null. The layer's call has
// no such result and ends the program with code 1.
TEST_F(SpriteFilesTest, MissingFilesFailQuietlyOrEndTheProgram) {
  Sprite sprite;
  EXPECT_EQ(sprite.Load("gfx/none.spr", false), 0);
  EXPECT_EQ(sprite.def, nullptr);
  Layer layer;
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(layer.AddSpriteFromFile("gfx/none.spr", 0, 0, 0, 0, 0, 0)));
  EXPECT_EQ(halt_.code, 1);
}

TEST_F(SpriteFilesTest, PreloadKeepsABitmapWithoutAUser) {
  PreloadBitmap("gfx/torch.bmp");
  // Load flags are part of the cache key, so the lookup has to use 0, the flags PreloadBitmap
  // loads with. The second preload finds the same entry and adds none.
  const int index = gBitmapCache->Find("gfx/torch.bmp", 0);
  ASSERT_GE(index, 0);
  EXPECT_EQ(gBitmapCache->KeyAt(index)->refCount, 0);
  PreloadBitmap("gfx/torch.bmp");
  EXPECT_EQ(gBitmapCache->Count(), 1);
}

}  // namespace
