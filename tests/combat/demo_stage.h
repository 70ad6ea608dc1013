// What the tests that play the demo archive's own moves share: the
// archive's members under some folders, to build a test archive from, and
// the checked backdrop the fighters stand on.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "tests/data/data_archive.h"
#include "tests/support/demo_module.h"

namespace combattest {

// Adds to *files every demo member whose name starts with one of the
// prefixes; false (and *why) when the archive does not read.
inline bool AddDemoMembers(const std::vector<std::string>& prefixes, std::map<std::string, std::string>* files,
                           std::string* why) {
  datatest::DataArchive demo;
  if (!demo.Open(datatest::ReadFileBytes(DemoArchive()), why)) return false;
  for (const datatest::ZipMember& m : demo.members()) {
    bool wanted = false;
    for (const std::string& p : prefixes) wanted = wanted || m.name.rfind(p, 0) == 0;
    if (!wanted) continue;
    std::vector<uint8_t> bytes;
    if (!demo.Read(m, &bytes, why)) return false;
    (*files)[m.name] = std::string(bytes.begin(), bytes.end());
  }
  return true;
}

// A 320 x 320 backdrop of 16-pixel checks at depth 0.
inline Sprite* AddCheckedBackdrop(Layer* layer) {
  Sprite* backdrop = new Sprite();
  backdrop->CreateBitmap(320, 320, false);
  for (int32_t y = 0; y < 320; ++y) {
    for (int32_t x = 0; x < 320; ++x) backdrop->GetBitmap()->Row(y)[x] = uint16_t(((x / 16 + y / 16) & 1) ? 0x4208 : 0x2104);
  }
  layer->AddSprite(backdrop, 0, 0, 0, 0, 0, 0);
  return backdrop;
}

}  // namespace combattest
