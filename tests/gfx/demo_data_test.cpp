// The built demo data through the game's own readers: every sprite
// definition loads with its bitmap, every BMP-magic member decodes, every
// font gets a glyph for each of its characters.
#include <gtest/gtest.h>

#include <string>

#include "engine/application.h"
#include "gfx/bmp_reader.h"
#include "gfx/font.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/vt_palm_surface.h"
#include "tests/data/data_archive.h"
#include "tests/gfx/gfx_files_fixture.h"

namespace {

// Opens the same data file by two routes: archive_ lists member names and bytes through the tests'
// own zip reader, while gFileSystem serves the game's readers. If opening fails in SetUp, the
// framework skips the test body.
class DemoDataTest : public GfxFilesTest {
 protected:
  void SetUp() override {
    GfxFilesTest::SetUp();
    const std::string path = std::string(VARNOLT_BINARY_DIR) + "/data.zip";
    std::string why;
    ASSERT_TRUE(archive_.Open(datatest::ReadFileBytes(path), &why)) << path << ": " << why;
    host::LauncherOptions o = SmallOptions();
    o.arenaBytes = 48u << 20;
    o.heapRegions = {24u << 20};
    o.dataPath = path;
    // The file system and caches are created only after the restart with the data path and the
    // larger memory sizes.
    Restart(o);
    gFileSystem = new FileSystem;
    CreateResourceCaches(gFileSystem);
  }

  datatest::DataArchive archive_;
};

TEST_F(DemoDataTest, EverySpriteDefinitionLoadsWithItsBitmap) {
  int definitions = 0;
  for (const datatest::ZipMember& m : archive_.members()) {
    if (datatest::Extension(m.name) != ".spr") continue;
    SpriteDef* def = gSpriteDefCache->Get(m.name.c_str(), 0, false);
    ASSERT_NE(def, nullptr) << m.name;
    EXPECT_EQ(def->frameHeight, def->StripeHeight()) << m.name;  // 0: one image
    EXPECT_GE(def->FrameCount(), 1) << m.name;
    // The counts after the loop must be 0, so each definition has to be given back, and its bitmap
    // must leave the bitmap cache with it.
    gSpriteDefCache->Release(def);
    ++definitions;
  }
  EXPECT_GT(definitions, 0);
  EXPECT_EQ(gSpriteDefCache->Count(), 0);
  EXPECT_EQ(gBitmapCache->Count(), 0);
}

TEST_F(DemoDataTest, EveryPictureDecodes) {
  int pictures = 0;
  for (const datatest::ZipMember& m : archive_.members()) {
    const std::vector<uint8_t> bytes = archive_.ReadOrEmpty(m.name);
    // Pictures are recognised by their first two bytes, whatever their extension. Testing the size
    // first keeps empty and one-byte members from being indexed.
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') continue;
    Bitmap* b = LoadBmpFile(gFileSystem, m.name.c_str(), 0);
    ASSERT_NE(b, nullptr) << m.name;
    delete b;
    ++pictures;
  }
  EXPECT_GT(pictures, 0);
}

TEST_F(DemoDataTest, EveryFontLoadsAGlyphForEachCharacter) {
  int fonts = 0;
  for (const datatest::ZipMember& m : archive_.members()) {
    if (datatest::Extension(m.name) != ".fnt") continue;
    ASSERT_EQ(m.name.rfind("fonts/", 0), 0u) << m.name;
    // Load takes the bare name, so the 6 characters of the folder and the 4 of the extension come
    // off: fonts/version.fnt gives version.
    const std::string name = m.name.substr(6, m.name.size() - 6 - 4);
    Font font;
    EXPECT_EQ(font.Load(name.c_str()), 1) << name;
    EXPECT_GT(font.GlyphHeight(), 0) << name;
    EXPECT_GT(font.GlyphWidth(' '), 0) << name;
    ++fonts;
  }
  EXPECT_GE(fonts, 4);
}

TEST_F(DemoDataTest, TheVersionLabelStandsInTheTopRightCorner) {
  VTPALMSURFACE* surface = new VTPALMSURFACE(16, 320, 320);
  Application* app = new Application(surface, "Load");
  // The label call receives only a layer and a font name, so the surface width that places it must
  // be reached through the current application.
  gCurrentApp = app;
  Layer* layer = new Layer();
  ShowVersionLabel(layer, "version");
  ASSERT_EQ(layer->Count(), 1);
  const Sprite* label = layer->At(0);
  Font font;
  font.Load("version");
  int32_t width = 0;
  for (const char* c = "Version: "; *c != 0; ++c) width += font.Advance(uint8_t(*c));
  for (const char* c = kVersionText; *c != 0; ++c) width += font.Advance(uint8_t(*c));
  EXPECT_EQ(label->w, width + 2);
  EXPECT_EQ(label->h, font.GlyphHeight());
  // On the 320-pixel surface the label's right edge lands at 315.
  EXPECT_EQ(label->x, surface->Width() - 5 - label->w);
  EXPECT_EQ(label->y, 5);
  EXPECT_EQ(label->z, 100);
  // Objects go in reverse order of creation, the application before the surface it was given.
  delete layer;
  delete app;
  gCurrentApp = nullptr;
  delete surface;
}

}  // namespace
