// Fixture for graphics code that reads files: a data archive built in the
// test, the FileSystem over it and the pool, and both global resource caches.
#pragma once

#include <string>
#include <vector>

#include "engine/file_system.h"
#include "gfx/bitmap_cache.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"
#include "tests/support/files_fixture.h"
#include "tests/support/zip_builder.h"
#include "tools/bmp/bmp_writer.h"

class GfxFilesTest : public FilesTest {
 protected:
  void TearDown() override {
    DestroyResourceCaches();
    delete gFileSystem;
    gFileSystem = nullptr;
    EXPECT_EQ(HeapVerify(), 0);
  }

  // Mounts an archive of these members; the caches start with
  // keep-unreferenced as the game sets it.
  void Start(testzip::ZipBuilder& zip, bool keepUnreferenced = true) {
    StartWithArchive(zip.Build());
    gFileSystem = new FileSystem;
    CreateResourceCaches(gFileSystem);
    gBitmapCache->SetKeepUnreferenced(keepUnreferenced);
    gSpriteDefCache->SetKeepUnreferenced(keepUnreferenced);
  }

  static std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
  // A w x h BMP of one colour (0xAARRGGBB) at a depth.
  static std::string Bmp(int w, int h, uint32_t argb, int bpp = 24) {
    return Bytes(bmp::Encode(bmp::Image(w, h, argb), bpp));
  }
};
