// A fixture over the built data.zip: opens it once per test and reads members
// by the game's rules (text, decoded bitmaps, parsed sprite definitions).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/data/bmp_check.h"
#include "tests/data/data_archive.h"
#include "tests/data/text_data.h"

namespace datatest {

class ArchiveFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(archive_.Open(ReadFileBytes(VARNOLT_DATA_ZIP), &why)) << why;
  }

  std::string Text(const std::string& name) const {
    const std::vector<uint8_t> b = archive_.ReadOrEmpty(name);
    return std::string(b.begin(), b.end());
  }

  // False (and a test failure) when the member is missing or does not decode.
  bool Bitmap(const std::string& name, DecodedBmp* out) const {
    std::string why;
    const std::vector<uint8_t> b = archive_.ReadOrEmpty(name);
    if (b.empty()) {
      ADD_FAILURE() << name << " is not in the archive";
      return false;
    }
    const bool ok = DecodeBmp(b, out, &why);
    EXPECT_TRUE(ok) << name << ": " << why;
    return ok;
  }

  // A .spr (or any text data file using sprite flag names), parsed.
  TextData Sprite(const std::string& name) const {
    TextData t(SpriteFlagSymbols());
    t.Parse(Text(name));
    return t;
  }

  DataArchive archive_;
};

}  // namespace datatest
