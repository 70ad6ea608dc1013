// Fixture for tests that play the demo archive's own action and effect
// files on test fighters (the real fight screen comes with the combat
// state): the chosen demo members copied into the test's archive, the two
// fighters replaced by the test's own on a checkered 320 x 320 backdrop,
// and pictures of the fighters' view pinned by CRC32. A changed picture is
// written as a PNG into the build folder; VARNOLT_PRINT_HASHES=1 prints the
// table anew.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "host/png_writer.h"
#include "tests/combat/combat_fixture.h"
#include "tests/data/data_archive.h"
#include "tests/support/demo_module.h"
#include "tests/support/view_bands.h"

class DemoStageTest : public ActionTest {
 protected:
  // The demo members whose names start with one of the folders, over the
  // test's own files.
  void StartFromDemo(std::map<std::string, std::string> files, const std::vector<std::string>& folders) {
    datatest::DataArchive demo;
    std::string why;
    ASSERT_TRUE(demo.Open(datatest::ReadFileBytes(DemoArchive()), &why)) << why;
    for (const datatest::ZipMember& m : demo.members()) {
      bool wanted = false;
      for (const std::string& f : folders) wanted = wanted || m.name.rfind(f, 0) == 0;
      if (!wanted) continue;
      std::vector<uint8_t> bytes;
      ASSERT_TRUE(demo.Read(m, &bytes, &why)) << why;
      files[m.name] = std::string(bytes.begin(), bytes.end());
    }
    Start(files, false);
  }

  // The fighters become sprites of these files at these places (their
  // feet on row y), on a backdrop of 16-pixel squares in two colours.
  void Stage(const char* heroSpr, int32_t heroX, const char* monsterSpr, int32_t monsterX, uint16_t light,
             uint16_t dark, int32_t y = 200) {
    layer_->DeleteSprite(hero_);
    layer_->DeleteSprite(monster_);
    Sprite* backdrop = new Sprite();
    backdrop->CreateBitmap(320, 320, false);
    for (int32_t y = 0; y < 320; ++y) {
      for (int32_t x = 0; x < 320; ++x) backdrop->GetBitmap()->Row(y)[x] = ((x / 16 + y / 16) & 1) ? light : dark;
    }
    layer_->AddSprite(backdrop, 0, 0, 0, 0, 0, 0);
    hero_ = layer_->AddSpriteFromFile(heroSpr, heroX, y, 200, 0, 0, 0);
    monster_ = layer_->AddSpriteFromFile(monsterSpr, monsterX, y, 300, 0, 0, 0);
    pixels_.assign(320 * 320, 0);
  }

  // The view drawn whole, against its golden CRC32; prefix names the PNG.
  void ExpectPicture(const std::string& prefix, const std::string& name, uint32_t golden) {
    DrawViewBands(view_, pixels_.data(), 320, 320, true);
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(pixels_.data()), uInt(pixels_.size() * 2)));
    if (std::getenv("VARNOLT_PRINT_HASHES") != nullptr) std::printf("      {\"%s\", 0x%08X},\n", name.c_str(), crc);
    EXPECT_EQ(crc, golden) << name;
    if (crc != golden) {
      const std::string path = std::string(VARNOLT_BINARY_DIR) + "/" + prefix + "_" + name + ".actual.png";
      host::WritePng565(path, pixels_.data(), 320, 320, 320);
    }
  }

  std::vector<uint16_t> pixels_;
};
