// Sprite definition files: every key, the defaults, the flag symbols, the
// colour-correction and pixel-alpha rules, validation of data that later
// code divides by or blends with, and sharing through the cache.
#include "gfx/sprite_def.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/bmp_reader.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "tests/gfx/gfx_files_fixture.h"

namespace {

namespace sf = SpriteFlags;
namespace lf = BitmapLoadFlags;

// The archive holds a 16 x 64 bitmap without alpha and an 8 x 8 one with it, for rules that depend
// on the bitmap. A definition from Parse doesn't come from gSpriteDefCache, so the test deletes it
// itself, which also gives back its bitmap reference.
class SpriteDefTest : public GfxFilesTest {
 protected:
  void SetUp() override {
    GfxFilesTest::SetUp();
    testzip::ZipBuilder zip;
    zip.Stored("gfx/hero.bmp", Bmp(16, 64, 0xFF102030))           // 24 bits
        .Stored("gfx/glow.bmp", Bmp(8, 8, 0x80FFFFFF, 32))         // alpha plane
        .Stored("gfx/hero.spr", "bmp = \"gfx/hero.bmp\"\nStripes = 16\n")
        .Stored("gfx/broken.spr", "Stripes = 16\n");
    Start(zip);
  }

  // Parses a definition over gfx/hero.bmp (or another bitmap).
  SpriteDef* Parse(const std::string& keys, const char* bmpName = "gfx/hero.bmp") {
    const std::string text = std::string("bmp = \"") + bmpName + "\"\n" + keys;
    return SpriteDef::Load(gBitmapCache, text.c_str(), 0);
  }
};

// The text mixes the accepted forms: flags separated by | or by a space, hexadecimal and negative
// numbers, and a comment line. Stripes = 16 over the 64 rows gives 64/16 = 4 frames.
TEST_F(SpriteDefTest, EveryKeyIsRead) {
  SpriteDef* def = Parse(
      "; a comment\n"
      "bmpflags = GRAYSCALE\n"
      "Stripes = 16\n"
      "DefZoom = 512\n"
      "DefRotate = 0x2D0000\n"
      "DefPhase = -1\n"
      "DefFlags = TRANS_COLOR | GRAB_CENTER INVISIBLE\n"
      "DefAlpha = 20\n"
      "Animation = \"walk\", 3, \"AB\", \"CDCD\"\n"
      "Animation = \"idle\"\n"
      "Animation = \"hit\", 2, \"\", \"A\", \"BA\"\n");
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->frameHeight, 16);
  EXPECT_EQ(def->FrameCount(), 4);
  EXPECT_EQ(def->defZoom, 512);
  EXPECT_EQ(def->defRotate, 0x2D0000);
  EXPECT_EQ(def->defPhase, -1);
  EXPECT_EQ(def->defFlags, sf::TRANS_COLOR | sf::GRAB_CENTER | sf::INVISIBLE);
  EXPECT_EQ(def->defAlpha, 20);
  // The text asks for GRAYSCALE alone; loading adds COLORCORRECT because DefFlags neither lightens
  // nor darkens.
  EXPECT_EQ(gBitmapCache->KeyAt(0)->flags, lf::GRAYSCALE | lf::COLORCORRECT);

  struct Want { const char* name; int delay; const char* intro; const char* loop; const char* outro; };
  // A missing delay becomes 1. A missing or empty sequence is stored as null, not as an empty
  // string, so code that walks a sequence has to check for null first.
  const Want want[] = {{"walk", 3, "AB", "CDCD", nullptr}, {"idle", 1, nullptr, nullptr, nullptr},
                       {"hit", 2, nullptr, "A", "BA"}};
  ASSERT_EQ(def->AnimationCount(), 3);
  // std::string can't be built from null, so null is handled separately. It matches nothing but
  // null: a sequence stored as an empty string would fail.
  auto same = [](const char* a, const char* b) {
    return a == nullptr ? b == nullptr : b != nullptr && std::string(a) == b;
  };
  for (int i = 0; i < 3; ++i) {
    const SpriteAnimation& a = def->AnimationAt(i);
    EXPECT_STREQ(a.name, want[i].name);
    EXPECT_EQ(a.delay, want[i].delay) << want[i].name;
    EXPECT_TRUE(same(a.intro, want[i].intro)) << want[i].name;
    EXPECT_TRUE(same(a.loop, want[i].loop)) << want[i].name;
    EXPECT_TRUE(same(a.outro, want[i].outro)) << want[i].name;
  }
  delete def;
  EXPECT_EQ(gBitmapCache->RefCount(gBitmapCache->ObjectAt(0)), 0);  // released, kept
}

// Left out, the alpha is 32, which is opaque, and not 0. A frameHeight of 0 is a valid state that
// stands for one frame as high as the bitmap, so it must not be used as a divisor unchecked.
TEST_F(SpriteDefTest, OnlyBmpGivesTheDefaults) {
  SpriteDef* def = Parse("");
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->defAlpha, 32);
  EXPECT_EQ(def->defFlags, 0u);
  EXPECT_EQ(def->defPhase, 0);
  EXPECT_EQ(def->defRotate, 0);
  EXPECT_EQ(def->defZoom, 1024);
  EXPECT_EQ(def->frameHeight, 0);  // one image: the whole bitmap
  EXPECT_EQ(def->FrameCount(), 1);
  EXPECT_EQ(def->AnimationCount(), 0);
  EXPECT_EQ(def->bitmap->width, 16);
  delete def;
}

// The table ends at an entry with a null name. Comparing each name with just the ones before it
// covers every pair once.
TEST_F(SpriteDefTest, TheFlagTableHoldsThirtySixDistinctNames) {
  int count = 0;
  for (const IniSymbolEntry* e = SpriteFlagSymbols; e->name != nullptr; ++e) {
    ++count;
    for (const IniSymbolEntry* f = SpriteFlagSymbols; f != e; ++f) EXPECT_STRNE(e->name, f->name);
  }
  EXPECT_EQ(count, 36);
  // The expected values are plain numbers, so a changed constant shows up here. ALPHA_PIXEL is
  // absent because it would be dropped over a bitmap without alpha. An unknown symbol adds
  // nothing: NOT_A_FLAG|ALPHA_LAYER gives 1.
  const struct { const char* text; uint32_t flags; } cases[] = {
      {"ALPHA_LAYER|ALPHA_SEMI|ALPHA_AUTO", 0xD}, {"RZ_ZOOMED RZ_ROTOZOOMED RZ_HQZOOMED", 0xB00},
      {"BLT_DYNAMIC|FLIP_BOTH", 0x34000},         {"ROTATE_270|GRAB_BOTTOM|GRAB_RIGHT", 0x3300000},
      {"GRAB_HCENTER|GRAB_VCENTER", 0xC000000},   {"FLIP_HORIZONTAL|FLIP_VERTICAL|ROTATE_90", 0x130000},
      {"ALPHA_NONE|TRANS_NONE|RZ_NONE|BLT_NORMAL|FLIP_NONE|ROTATE_NONE|GRAB_TOP|GRAB_LEFT|GRAB_TOPLEFT", 0},
      {"NOT_A_FLAG|ALPHA_LAYER", 1},
  };
  for (const auto& c : cases) {
    SpriteDef* def = Parse(std::string("DefFlags = ") + c.text + "\n");
    EXPECT_EQ(def->defFlags, c.flags) << c.text;
    delete def;
  }
}

// The same text gives 0x10 over one bitmap and 0x12 over the other. The difference is the
// ALPHA_PIXEL bit, 0x2; TRANS_COLOR is kept both times.
TEST_F(SpriteDefTest, PixelAlphaIsDroppedWhenTheBitmapHasNoAlpha) {
  SpriteDef* opaque = Parse("DefFlags = ALPHA_PIXEL | TRANS_COLOR\n");
  EXPECT_EQ(opaque->defFlags, 0x10u);
  SpriteDef* glowing = Parse("DefFlags = ALPHA_PIXEL | TRANS_COLOR\n", "gfx/glow.bmp");
  EXPECT_EQ(glowing->defFlags, 0x12u);
  delete opaque;
  delete glowing;
}

// Load flags are part of the bitmap cache key, so one file loaded with two sets of flags makes two
// entries. That is why DefFlags, which picks between them, affects which bitmap a definition
// shares.
TEST_F(SpriteDefTest, LightenAndDarkenLoadTheExactFlagsOthersAddColourCorrection) {
  const struct { const char* defFlags; uint32_t loadFlags; } cases[] = {
      {"BLT_LIGHTEN", lf::GRAYSCALE}, {"BLT_DARKEN", lf::GRAYSCALE},
      {"BLT_DYNAMIC", lf::GRAYSCALE | lf::COLORCORRECT}, {"0", lf::GRAYSCALE | lf::COLORCORRECT},
  };
  for (const auto& c : cases) {
    SpriteDef* def = Parse(std::string("bmpflags = GRAYSCALE\nDefFlags = ") + c.defFlags + "\n");
    // The order of the cases matters. This looks at the last entry, so cases with equal load flags
    // have to stand together: the first two share entry 0 and the other two share entry 1. Entries
    // stay after each delete, which lets the next case find them.
    EXPECT_EQ(gBitmapCache->KeyAt(gBitmapCache->Count() - 1)->flags, c.loadFlags) << c.defFlags;
    EXPECT_EQ(gBitmapCache->Find("gfx/hero.bmp", c.loadFlags), gBitmapCache->Count() - 1);
    delete def;
  }
  EXPECT_EQ(gBitmapCache->Count(), 2);  // one lighten/darken copy, one corrected
}

// Valid heights run from 1 to the bitmap's 64 rows, and everything else becomes 0. A height of 65
// would otherwise give 64/65 = 0 frames, and a height of 0 a division by zero, while callers rely
// on at least one frame.
TEST_F(SpriteDefTest, FrameHeightsOutsideTheBitmapBecomeOneFrame) {
  const struct { int stripes; int frameHeight; } cases[] = {
      {16, 16}, {64, 64}, {1, 1}, {0, 0}, {-4, 0}, {65, 0}, {100000, 0}};
  for (const auto& c : cases) {
    SpriteDef* def = Parse("Stripes = " + std::to_string(c.stripes) + "\n");
    EXPECT_EQ(def->frameHeight, c.frameHeight) << c.stripes;
    EXPECT_GE(def->FrameCount(), 1);
    delete def;
  }
}

TEST_F(SpriteDefTest, SpritesAndDefinitionsCountFramesByOneRule) {
  SpriteDef* striped = Parse("Stripes = 16\n");
  // A frame height alone doesn't make frames: without a bitmap the count is 0, the same as for a
  // sprite without a definition.
  SpriteDef* bare = new SpriteDef(gBitmapCache);  // no bitmap yet
  bare->frameHeight = 16;
  Sprite sprite;
  EXPECT_EQ(sprite.FrameCount(), 0);
  for (SpriteDef* def : {striped, bare}) {
    sprite.def = def;
    EXPECT_EQ(sprite.FrameCount(), def->FrameCount());
  }
  EXPECT_EQ(striped->FrameCount(), 4);
  EXPECT_EQ(bare->FrameCount(), 0);
  // Detach the sprite before the definitions are deleted, so that it doesn't reach its destructor
  // pointing at freed memory.
  sprite.def = nullptr;
  delete striped;
  delete bare;
}

// Out-of-range values are moved to the nearest end instead of being refused: -5 becomes 0, while
// 33 and 288 become 32. Blending treats alpha as a share of 32, so a larger value would weigh the
// source by more than the whole.
TEST_F(SpriteDefTest, DefAlphaIsClampedToZeroToThirtyTwo) {
  const struct { int value; int alpha; } cases[] = {{0, 0}, {32, 32}, {17, 17}, {-5, 0}, {33, 32}, {288, 32}};
  for (const auto& c : cases) {
    SpriteDef* def = Parse("DefAlpha = " + std::to_string(c.value) + "\n");
    EXPECT_EQ(def->defAlpha, c.alpha) << c.value;
    delete def;
  }
}

// A missing bmp key and an empty name both make Load return null. The cache hands that on as null
// when its last argument is false; when it is true, the program ends with a message that names the
// definition file.
TEST_F(SpriteDefTest, ADefinitionWithoutBitmapIsRefused) {
  EXPECT_EQ(SpriteDef::Load(gBitmapCache, "Stripes = 4\n", 0), nullptr);
  EXPECT_EQ(SpriteDef::Load(gBitmapCache, "bmp = \"\"\n", 0), nullptr);
  EXPECT_EQ(gSpriteDefCache->Get("gfx/broken.spr", 0, false), nullptr);
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(gSpriteDefCache->Get("gfx/broken.spr", 0, true)));
  EXPECT_EQ(halt_.line1, "Failed to open file:\ngfx/broken.spr\nexiting application.");
}

// Once a bitmap is named it has to exist. Unlike a missing bmp key, a file that can't be found
// doesn't come back from Load as null.
TEST_F(SpriteDefTest, AMissingBitmapIsFatalAndNamesTheBitmap) {
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(Parse("", "gfx/absent.bmp")));
  EXPECT_EQ(halt_.line1, "Failed to open file:\ngfx/absent.bmp\nexiting application.");
}

// Names are matched without regard to case, so both calls return one object with 2 references. The
// definition holds a single bitmap reference however many users it has itself.
TEST_F(SpriteDefTest, TheCacheSharesDefinitionsAndTheirBitmap) {
  SpriteDef* a = gSpriteDefCache->Get("gfx/hero.spr", 0, true);
  SpriteDef* b = gSpriteDefCache->Get("gfx/HERO.spr", 0, true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(gSpriteDefCache->RefCount(a), 2);
  EXPECT_EQ(gBitmapCache->RefCount(a->bitmap), 1);
  EXPECT_EQ(a->frameHeight, 16);
  gSpriteDefCache->Release(a);
  gSpriteDefCache->Release(b);
  EXPECT_EQ(gSpriteDefCache->RefCount(a), 0);  // kept
  // Purging removes the unused definition and also the bitmap that it alone was holding, so both
  // caches end up empty.
  PurgeGfxCaches();
  EXPECT_EQ(gSpriteDefCache->Count(), 0);
  EXPECT_EQ(gBitmapCache->Count(), 0);
}

TEST_F(SpriteDefTest, ACloneHasItsOwnAnimationsAndOneMoreBitmapReference) {
  SpriteDef* def = Parse("DefPhase = 2\nAnimation = \"walk\", 3, \"AB\"\n");
  SpriteDef* copy = def->Clone();
  EXPECT_EQ(copy->bitmap, def->bitmap);
  EXPECT_EQ(gBitmapCache->RefCount(def->bitmap), 2);
  EXPECT_EQ(copy->defPhase, 2);
  ASSERT_EQ(copy->AnimationCount(), 1);
  // The addresses must differ, not just the text: the original is deleted first below, and the
  // copy has to live on without its strings.
  EXPECT_NE(copy->AnimationAt(0).name, def->AnimationAt(0).name);
  EXPECT_STREQ(copy->AnimationAt(0).intro, "AB");
  // Saved because both definitions are gone before the last count is read. The bitmap outlives
  // them, since the cache keeps a named entry whose count is 0.
  Bitmap* bitmap = def->bitmap;
  delete def;
  EXPECT_EQ(gBitmapCache->RefCount(bitmap), 1);
  delete copy;
  EXPECT_EQ(gBitmapCache->RefCount(bitmap), 0);
}

TEST_F(SpriteDefTest, MadeUniqueDefinitionsAndBitmapsAreReleasedOnceEach) {
  SpriteDef* shared = gSpriteDefCache->Get("gfx/hero.spr", 0, true);
  // With a second reference the definition counts as shared, so MakeUnique has to return a copy
  // instead of the same object.
  gSpriteDefCache->AddRef(shared);
  // What a sprite does before painting: private definition, private bitmap.
  SpriteDef* mine = gSpriteDefCache->MakeUnique(shared);
  ASSERT_NE(mine, shared);
  mine->bitmap = gBitmapCache->MakeUnique(mine->bitmap);
  EXPECT_NE(mine->bitmap, shared->bitmap);
  // The remaining reference belongs to the shared definition. The private one traded its own for
  // the copied bitmap, so MakeUnique's result has to be stored back in mine->bitmap.
  EXPECT_EQ(gBitmapCache->RefCount(shared->bitmap), 1);
  gSpriteDefCache->AddRef(mine);  // a second owner of the private copy
  gSpriteDefCache->Release(mine);
  gSpriteDefCache->Release(mine);
  gSpriteDefCache->Release(shared);
  EXPECT_EQ(gSpriteDefCache->Count(), 0);  // the unnamed ones went at once
  EXPECT_EQ(gBitmapCache->Count(), 0);
}

}  // namespace
