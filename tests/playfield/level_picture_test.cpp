// Whole levels drawn as the game draws them: every block's ground into the
// ground layer, its trees, walls, objects and animated objects into the
// object layer, both rendered into one picture, written as a PNG under the
// build folder for a look. The fixture level over the test sheets is pinned
// by its CRC; the demo's village is drawn from build/data.zip's real sheets
// (the art may change, so it is checked for gaps and repeatability only).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/png_writer.h"
#include "game/npc_record.h"
#include "playfield/ground_block.h"
#include "playfield/npc_portrait.h"
#include "playfield/upper_sprites.h"
#include "playfield/walk_sprite.h"
#include "tests/playfield/tile_fixture.h"
#include "tests/support/demo_module.h"

namespace {

class LevelPictureTest : public TileTest {
 protected:
  // The whole level in one new sprite (the caller deletes it).
  Sprite* DrawLevel(const MapLevel* level) {
    const int32_t w = level->width * 32, h = level->height * 32;
    Layer ground, objects;
    std::vector<SpriteRefList*> groups;
    // Testing 3 * r against the height rounds a partial block up: a height of 7 gives r = 0, 1 and
    // 2. The 9 by 6 fixture level takes 3 by 2 blocks and fills a picture of 288 by 192 pixels.
    for (int32_t r = 0; 3 * r < level->height; ++r) {
      for (int32_t c = 0; 3 * c < level->width; ++c) {
        ground.AddSprite(BuildGroundBlock(world_, level, 3 * c, 3 * r), 96 * c, 96 * r, 0, 0, 0, 0);
        groups.push_back(BuildUpperSprites(world_, level, &objects, 3 * c, 3 * r));
        groups.push_back(BuildAnimObjectSprites(world_, level, &objects, 3 * c, 3 * r, 0));
      }
    }
    Sprite* picture = new Sprite();
    picture->CreateBitmap(w, h, false);
    // Clears to 0 so that a spot no sprite covers stays black. The village test counts such
    // pixels, and the pinned CRC needs the same background on each run.
    memset(picture->GetBitmap()->pixels, 0, sizeof(uint16_t) * size_t(w) * size_t(h));
    ground.RenderInto(picture, 0, 0, w, h);
    objects.RenderInto(picture, 0, 0, w, h);
    for (SpriteRefList* g : groups) delete g;
    return picture;
  }
  static void Save(const Sprite* picture, const std::string& name) {
    const Bitmap* b = picture->GetBitmap();
    const std::string path = std::string(VARNOLT_BINARY_DIR) + "/" + name;
    EXPECT_TRUE(host::WritePng565(path, b->pixels, uint32_t(b->width), uint32_t(b->height), uint32_t(b->width)));
  }

  // Rows of cells as text: one letter a cell, its values from `legend`.
  struct Legend {
    char letter;
    LevelCell cell;
  };
  // The first row sets the width, so there must be at least one row and no later row may be
  // longer: CellAt returns null beyond the grid and the result is written through at once. A
  // letter missing from the legend leaves its cell as Level() made it.
  MapLevel* FromRows(const std::vector<std::string>& rows, const std::vector<Legend>& legend, uint32_t kind) {
    MapLevel* level = Level(int32_t(rows[0].size()), int32_t(rows.size()));
    level->levelKind = kind;
    for (size_t y = 0; y < rows.size(); ++y) {
      for (size_t x = 0; x < rows[y].size(); ++x) {
        for (const Legend& l : legend) {
          if (l.letter == rows[y][x]) *level->CellAt(int32_t(x), int32_t(y)) = l.cell;
        }
      }
    }
    return level;
  }
};

// background, tile, decoration, shade, trees, walls, object, animated
constexpr uint32_t kQuarters = 0x80000000u | 1u << 24;

TEST_F(LevelPictureTest, TheFixtureLevelIsPinned) {
  const std::vector<Legend> legend = {
      {'.', {2, 0, 0, 0, 0, 0, 0, 0}},        {',', {1, 0, 1, 0, 0, 0, 0, 0}},
      {'d', {3, 0, 2, 0, 0, 0, 0, 0}},        {'p', {2, 3, 0, 0, 0, 0, 0, 0}},
      {'T', {2, 0, 0, 0xC1, 0xC1, 0, 0, 0}},  {'b', {1, 0, 0, 0, 0x82, 0, 0, 0}},
      {'P', {3, 0, 0, 0, 0x43, 0, 0, 0}},     {'W', {2, 0, 0, 0, 0, 2, 0, 0}},
      {'w', {2, 0, 0, 0x83, 0, 6, 0, 0}},     {'R', {2, 0, 0, 0, 0, 29, 0, 0}},
      {'D', {2, 7, 0, 0, 0, 0, 55, 0}},       {'Q', {1, 0, 0, 0, 0, kQuarters | 16 | 16 << 6 | 1 << 12 | 1 << 18, 0, 0}},
      {'q', {1, 0, 0, 0, 0, kQuarters | 16 << 12 | 16 << 18, 0, 0}},
      {'L', {3, 0, 0, 0, 0, 0, 3, 0}},        {'r', {2, 7, 0, 0x02, 0, 0, 95, 0}},
      {'A', {2, 0, 0, 0, 0, 0, 27, 0}},       {'F', {3, 0, 0, 0x04, 0, 0, 0, 1}},
      {'S', {1, 0, 0, 0, 0, 0, 0, 5}},        {' ', {0, 0, 0, 0, 0, 0, 0, 0}}};
  // The last column of the fifth and sixth rows is a space, whose legend entry is zero in all
  // eight layers, so the picture also covers cells with nothing to draw.
  const MapLevel* level = FromRows({"..T..,,bb",
                                    ".RRR.,PP.",
                                    ".WDW.pppp",
                                    ".wrw.pdd.",
                                    "QQqQ.pLF ",
                                    ".A..Sp.. "},
                                   legend, 1);
  // Set before the first drawing, because the pinned CRC belongs to a picture drawn at this
  // setting. The village test sets the same value.
  world_->Settings().graphicsQuality = 1;
  Sprite* picture = DrawLevel(level);
  // Saved before the CRC is compared, so that a mismatch still leaves the new picture to look at.
  Save(picture, "level_fixture.png");
  EXPECT_EQ(Crc(picture->GetBitmap()), 1136526614u) << "see build/level_fixture.png";
  // Drawing the same level a second time must give the same pixels, which shows that the first
  // pass left nothing behind in the level or the world that alters the next one.
  Sprite* again = DrawLevel(level);
  EXPECT_EQ(Pixels(again->GetBitmap()), Pixels(picture->GetBitmap()));
  delete again;
  delete picture;
}

class DemoLevelPictureTest : public LevelPictureTest {
 protected:
  // Restarts the module on the demo archive with a single heap region of 8 MiB (8 << 20 bytes), so
  // the drawing code inherited from the base class takes its sheets from there.
  void MountData() override {
    host::LauncherOptions o = SmallOptions();
    o.dataPath = DemoArchive();
    o.heapRegions = {8u << 20};
    Restart(o);
  }
};

TEST_F(DemoLevelPictureTest, TheVillageOfTheDemoSheets) {
  // Four numbers packed six bits apart below the flag and set bits: 16 at bit 0, 16 at bit 6, 1 at
  // bit 12 and 1 at bit 18, in all 0x81041410. The fixture level's Q cell has the same value.
  constexpr uint32_t kGreyWall = kQuarters | 16 | 16 << 6 | 1 << 12 | 1 << 18;
  const std::vector<Legend> legend = {
      {'.', {2, 0, 0, 0, 0, 0, 0, 0}},       {'f', {2, 0, 1, 0, 0, 0, 0, 0}},
      {'g', {2, 0, 3, 0, 0, 0, 0, 0}},       {'p', {2, 1, 0, 0, 0, 0, 0, 0}},
      {'o', {2, 4, 0, 0, 0, 0, 0, 0}},       {':', {3, 0, 2, 0, 0, 0, 0, 0}},
      {'T', {2, 0, 0, 0xC1, 0x81, 0, 0, 0}}, {'t', {2, 0, 0, 0xC1, 0x41, 0, 0, 0}},
      {'B', {2, 0, 0, 0, 0x42, 0, 0, 0}},    {'P', {2, 0, 0, 0xC1, 0xC3, 0, 0, 0}},
      {'~', {14, 0, 0, 0, 0, 0, 0, 0}},      {'=', {14, 5, 0, 0, 0, 0, 0, 0}},
      {'R', {2, 0, 0, 0, 0, 29, 0, 0}},      {'E', {2, 0, 0, 0, 0, 30, 0, 0}},
      {'S', {2, 0, 0, 0, 0, 2, 0, 0}},       {'N', {2, 0, 0, 0, 0, 3, 0, 0}},
      {'M', {2, 0, 0, 0, 0, 6, 0, 0}},       {'H', {2, 0, 0, 0, 0, 8, 0, 0}},
      {'D', {2, 7, 0, 0, 0, 0, 55, 0}},      {'s', {2, 1, 0, 0x83, 0, 0, 0, 0}},
      {'Q', {2, 0, 0, 0, 0, kGreyWall, 0, 0}}, {'W', {3, 0, 0, 0, 0, 0, 11, 0}},
      {'b', {3, 0, 0, 0, 0, 0, 7, 0}},       {'n', {2, 0, 0, 0, 0, 0, 9, 0}},
      {'F', {3, 0, 0, 0x04, 0, 0, 0, 1}},    {'A', {2, 1, 0, 0, 0, 0, 27, 0}},
      {'u', {3, 0, 0, 0, 0, 0, 0, 3}}};
  const MapLevel* level = FromRows({"TtB..ggg..PT",
                                    "..RRRE.f.EEE",
                                    ".fSNDM.pBMHM",
                                    "..sppsppppsp",
                                    "Tg.:::p:b.pA",
                                    "..n:W:pp:F.p",
                                    "QQQ:u:p~~~=~",
                                    "gf.::.p~~~=~",
                                    "PB.tgf.p.ffT"},
                                   legend, 0);
  world_->Settings().graphicsQuality = 1;
  Sprite* picture = DrawLevel(level);
  Save(picture, "level_demo.png");
  const Bitmap* b = picture->GetBitmap();
  int black = 0;
  for (int32_t y = 0; y < b->height; ++y) {
    for (int32_t x = 0; x < b->width; ++x) black += b->PixelAt(x, y) == 0 ? 1 : 0;
  }
  // The level is 12 by 9 cells, so 384 by 288 or 110592 pixels, and the limit is 1105. One missing
  // ground block would leave up to 96 * 96 = 9216 black pixels and fail, while a few black pixels
  // in the art itself are allowed.
  EXPECT_LT(black, b->width * b->height / 100) << "see build/level_demo.png";
  Sprite* again = DrawLevel(level);
  EXPECT_EQ(Pixels(again->GetBitmap()), Pixels(b));
  delete again;
  delete picture;
}

// The demo's people: each look's eight standing frames in a row, the
// portraits of the README's villager and of the hero beside them.
TEST_F(DemoLevelPictureTest, ThePeopleOfTheDemo) {
  // Each row holds the four look arguments of ComposeNpcWalkSprite in the order they are passed.
  // The row count below is taken from the table, so a new look makes the picture taller by itself.
  const int32_t looks[][4] = {{0, 21, 0, 0}, {0, 5, 2, 3}, {0, 3, 1, 1}, {0, 4, 2, 2},
                              {0, 2, 1, 2}, {2, 0, 0, 0}, {3, 0, 0, 0}};
  constexpr int32_t kRows = sizeof looks / sizeof looks[0];
  Sprite* picture = new Sprite();
  // Eight frames of 32 pixels take the left 256 columns, and the other 140 hold the portraits in
  // two columns 66 pixels apart.
  picture->CreateBitmap(8 * 32 + 140, kRows * 32, false);
  Bitmap* b = picture->GetBitmap();
  // Fills with a dark grey (8, 16, 8 in the 5, 6 and 5 bits of a pixel) instead of black, so that
  // black outlines stay visible in the saved picture.
  for (int32_t i = 0; i < b->width * b->height; ++i) b->pixels[i] = 0x4208;
  for (int32_t row = 0; row < kRows; ++row) {
    Sprite* strip = ComposeNpcWalkSprite(world_, layer_, looks[row][0], looks[row][1], looks[row][2], looks[row][3], 1);
    for (int32_t d = 0; d < 8; ++d) {
      // The strip has three frames for each of eight directions, and the middle one is the
      // standing pose: direction 0 uses frame 1, direction 1 frame 4, direction 7 frame 22.
      strip->SetFrame(3 * d + 1);
      strip->x = 32 * d;
      strip->y = 32 * row;
      layer_->DrawSpriteInto(picture, strip);
    }
    delete strip;
  }
  const NpcFace faces[] = {{1, 0, 1, 1, 1, 1, 2, 1, 0}, {0, 0, 1, 1, 1, 1, 1, 4, 0}, {2, 1, 2, 2, 2, 1, 3, 3, 1}};
  for (int i = 0; i < 3; ++i) {
    // Places the portraits two to a row: the first at (264, 4), the second at (330, 4), the third
    // below the first at (264, 70).
    SpriteRefList* portrait = ComposeNpcPortrait(world_, layer_, 8 * 32 + 8 + (i % 2) * 66, 4 + (i / 2) * 66, faces[i]);
    layer_->DrawSpriteInto(picture, portrait->At(0)->sprite);
    // The portrait list goes back through the layer, unlike the lists in DrawLevel, which are
    // deleted directly. Its sprite is drawn before this, as the list may not be used afterwards.
    layer_->DeleteSpriteList(portrait);
  }
  Save(picture, "people_demo.png");
  delete picture;

  // The hero starts as body 21 and shows the first premade figure after a
  // load: the same picture.
  Sprite* body = ComposeNpcWalkSprite(world_, layer_, 0, 21, 0, 0, 1);
  Sprite* premade = ComposeNpcWalkSprite(world_, layer_, 0, 0, 0, 0, 1);
  EXPECT_EQ(Pixels(body->GetBitmap()), Pixels(premade->GetBitmap()));
  delete body;
  delete premade;
}

}  // namespace
