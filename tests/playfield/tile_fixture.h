// Fixture for the map blocks and the composed sprites: a World (WorldTest)
// over a test archive holding the demo's two fonts, a gfx.ini, the three
// layout files, and tile sheets, walking strips and face parts made here
// with the BMP writer: every frame has a colour of its own (SheetColour,
// StripColour), so a pixel tells which tile and frame landed there. Both
// caches keep unreferenced entries, as the game sets them; layer_ is a
// layer outside any view.
#pragma once

#include <zlib.h>

#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/sprite_ref_list.h"
#include "playfield/map_level.h"
#include "playfield/tile_kinds.h"
#include "tests/game/world_fixture.h"
#include "tests/playfield/tile_sheets.h"
#include "tests/support/demo_archive.h"
#include "tests/support/zip_builder.h"
#include "tools/bmp/bmp_writer.h"

namespace tilefix {

// Frame f of walking strip n (n counts the strips the archive holds).
inline uint32_t StripColour(int strip, int frame) {
  return uint32_t(0x10 + strip * 0x18) << 16 | uint32_t(frame * 9 + 8) << 8 | uint32_t(0x80 - strip * 8);
}

// A 32 x 768 strip; rows below `rows` of every frame are key colour.
inline std::string Strip(int n, int rows = 32) {
  bmp::Image image(32, 768);
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 32; ++x) image.At(x, y) = 0xFF000000u | (y % 32 < rows ? StripColour(n, y / 32) : kKeyRgb);
  }
  return Bytes(bmp::Encode(image, 24));
}

// A 60 x 60 face part: argb in rows first .. last, clear elsewhere.
inline std::string FacePart(uint32_t argb, int first, int last, int bpp = 32) {
  bmp::Image image(60, 60, bpp == 32 ? 0x00000000u : 0xFF000000u | kKeyRgb);
  for (int y = first; y <= last && y < 60; ++y) {
    for (int x = 0; x < 60; ++x) image.At(x, y) = argb;
  }
  return Bytes(bmp::Encode(image, bpp));
}

// Strip numbers for StripColour: parts, then premades.
enum StripNumber { kBodyA, kBodyB, kHeadA, kHairA, kHairB, kHairC, kFirst, kSecond, kThird };

constexpr const char* kGfxIni =
    "[fonts]\ngenfont = \"genfont\"\nbigfont = \"bigfont\"\n"
    "[bitmaps]\n"
    "npcbody = \"body_a\", \"body_b\"\n"
    "npcpremade = \"first\", \"second\", \"third\"\n"
    "npchair = \"hair_a\", \"hair_b\", \"hair_c\"\n"
    "npchead = \"head_a\"\n"
    "combatbg = \"cave\", \"field\"\n";

constexpr uint32_t kSkin = 0xFFE0B090;    // head_0
constexpr uint32_t kEyes = 0xFF2040C0;    // eyes_1, rows 10-20
constexpr uint32_t kBrows = 0xFF402010;   // eyebrow_1, rows 15-25
constexpr uint32_t kBeard = 0xFF806040;   // extra_5 (24-bit, keyed), rows 40-45

inline void AddFonts(testzip::ZipBuilder& zip) {
  for (const char* name : {"fonts/chars_full.txt", "fonts/genfont.fnt", "fonts/genfont.spr", "fonts/genfont.bmp",
                           "fonts/bigfont.fnt", "fonts/bigfont.spr", "fonts/bigfont.bmp"}) {
    zip.Stored(name, Bytes(DemoMember(name)));
  }
}

inline void AddPeople(testzip::ZipBuilder& zip) {
  const struct { const char* path; int strip; int rows; } kStrips[] = {
      {"npc/walk_parts/body_a.bmp", kBodyA, 32}, {"npc/walk_parts/body_b.bmp", kBodyB, 32},
      {"npc/walk_parts/head_a.bmp", kHeadA, 16}, {"npc/walk_parts/hair_a.bmp", kHairA, 8},
      {"npc/walk_parts/hair_b.bmp", kHairB, 8},  {"npc/walk_parts/hair_c.bmp", kHairC, 8},
      {"npc/walk_full/first.bmp", kFirst, 32},   {"npc/walk_full/second.bmp", kSecond, 32},
      {"npc/walk_full/third.bmp", kThird, 32}};
  for (const auto& s : kStrips) zip.Stored(s.path, Strip(s.strip, s.rows));
  zip.Stored("npc/heads/head_0.bmp", FacePart(kSkin, 0, 59));
  for (const char* part : {"tatoo", "eyes", "eyebrow", "mouth", "nose", "clothes", "hair", "extra"}) {
    zip.Stored(std::string("npc/heads/") + part + "_0.bmp", FacePart(0, 0, -1));
  }
  zip.Stored("npc/heads/eyes_1.bmp", FacePart(kEyes, 10, 20));
  zip.Stored("npc/heads/eyebrow_1.bmp", FacePart(kBrows, 15, 25));
  zip.Stored("npc/heads/extra_5.bmp", FacePart(kBeard, 40, 45, 24));
}

inline void AddMembers(testzip::ZipBuilder& zip, bool withGfxIni) {
  AddFonts(zip);
  if (withGfxIni) zip.Stored("gfx.ini", kGfxIni);
  zip.Stored("layout.ini", "[layout]\nfile = \"plain\"\n");
  zip.Stored("layout_480.ini", "[layout]\nfile = \"wide\"\n");
  zip.Stored("layout_q.ini", "[layout]\nfile = \"tall\"\n");
  AddSheets(zip);
  AddPeople(zip);
}

inline std::vector<uint8_t> BuildArchive(bool withGfxIni) {
  testzip::ZipBuilder zip;
  AddMembers(zip, withGfxIni);
  return zip.Build();
}

}  // namespace tilefix

class TileTest : public WorldTest {
 protected:
  static const std::vector<uint8_t>& Archive() {
    static const std::vector<uint8_t> archive = tilefix::BuildArchive(true);
    return archive;
  }

  void MountData() override { StartWithArchive(Archive()); }
  void BeforeWorld() override {
    CreateResourceCaches(gFileSystem);
    gBitmapCache->SetKeepUnreferenced(true);
    gSpriteDefCache->SetKeepUnreferenced(true);
  }
  void SetUp() override {
    WorldTest::SetUp();
    layer_ = new Layer;
  }
  void TearDown() override {
    delete layer_;
    layer_ = nullptr;
    delete world_;  // the templates and fonts go before the caches
    world_ = nullptr;
    DestroyResourceCaches();
    WorldTest::TearDown();
  }

  // A level of its own with empty cells.
  MapLevel* Level(int32_t width, int32_t height, uint32_t uid = 0x77) {
    MapLevel* level = AddLevel(uid, width, height);
    level->AllocateCells();
    return level;
  }

  // The template the tile cache holds for a tile of that kind and index.
  Sprite* TemplateOf(int kind, int32_t index) {
    return world_->Tiles().Find(kind, TilePlaceOf(kind, index).sheet);
  }
  // The tile's kind and index match: same definition as the template, same frame.
  bool IsTile(const Sprite* s, int kind, int32_t index) {
    const Sprite* t = TemplateOf(kind, index);
    return s != nullptr && t != nullptr && s->def == t->def && s->frame == TilePlaceOf(kind, index).frame;
  }

  static uint32_t Crc(const Bitmap* b) {
    uLong crc = crc32(0, nullptr, 0);
    for (int y = 0; y < b->height; ++y) {
      crc = crc32(crc, reinterpret_cast<const Bytef*>(b->Row(y)), uInt(2 * b->width));
    }
    return uint32_t(crc);
  }
  static std::vector<uint16_t> Pixels(const Bitmap* b) {
    std::vector<uint16_t> out;
    for (int y = 0; y < b->height; ++y) out.insert(out.end(), b->Row(y), b->Row(y) + b->width);
    return out;
  }

  Layer* layer_ = nullptr;
};
