// The built demo data through the game's own readers: every sprite
// definition loads with its bitmap, every BMP-magic member decodes.
#include <gtest/gtest.h>

#include <string>

#include "gfx/bmp_reader.h"
#include "tests/data/data_archive.h"
#include "tests/gfx/gfx_files_fixture.h"

namespace {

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
    EXPECT_GE(def->frameHeight, 1) << m.name;
    EXPECT_LE(def->frameHeight, def->bitmap->height) << m.name;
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
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') continue;
    Bitmap* b = LoadBmpFile(gFileSystem, m.name.c_str(), 0);
    ASSERT_NE(b, nullptr) << m.name;
    delete b;
    ++pictures;
  }
  EXPECT_GT(pictures, 0);
}

}  // namespace
