// The demo art in data.zip, read by the game's rules: every tile sheet has
// the exact size its kind is cut into, the unkeyed kinds hold no key colour,
// the pictures the walkthrough relies on are there (water, stairs, the door
// and lever in both states), walking strips are keyed 32 x 768 strips that
// gfx.ini names, portrait parts are 60 x 60 with alpha, and the walking
// HUD's sprites have the anchors and frames the walking screen uses.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/data/archive_fixture.h"
#include "tests/data/bmp_check.h"
#include "tests/data/data_archive.h"
#include "tests/data/text_data.h"

namespace {

using datatest::DataArchive;
using datatest::DecodedBmp;
using datatest::TextData;
using datatest::ZipMember;

constexpr uint16_t kKey = 0xF81F;
constexpr int32_t kGrabBottom = 0x1000000, kAnchorBits = 0xF000000;

struct Kind {
  int width, height;
  bool keyed;
};

// File kind -> sheet size (frames x frame height) and whether it is keyed.
const std::map<std::string, Kind>& Kinds() {
  static const std::map<std::string, Kind> k = {
      {"background", {32, 96, true}}, {"tiles", {32, 128, true}},   {"tiledecors", {32, 64, true}},
      {"shade", {32, 32, false}},     {"trees", {32, 128, true}},   {"walls", {32, 128, true}},
      {"walls16", {16, 240, false}},  {"objects", {32, 32, true}},  {"animobjects", {32, 128, true}},
      {"item", {32, 32, true}},
  };
  return k;
}

bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

int KeyPixels(const DecodedBmp& b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += b.At(x, y) == kKey;
  return n;
}

class DemoArt : public datatest::ArchiveFixture {
 protected:
  DecodedBmp Bitmap(const std::string& name) const {
    DecodedBmp b;
    ArchiveFixture::Bitmap(name, &b);
    return b;
  }
};

TEST_F(DemoArt, TileSheetsHaveTheSizeTheirKindIsCutInto) {
  int sheets = 0;
  for (const ZipMember& m : archive_.members()) {
    if (!StartsWith(m.name, "tiles/")) continue;
    SCOPED_TRACE(m.name);
    const std::string stem = m.name.substr(6, m.name.size() - 10);
    const size_t bar = stem.rfind('_');
    ASSERT_NE(bar, std::string::npos);
    auto kind = Kinds().find(stem.substr(0, bar));
    ASSERT_NE(kind, Kinds().end());
    EXPECT_EQ(std::to_string(std::stoi(stem.substr(bar + 1))), stem.substr(bar + 1)) << "written as %d writes it";
    const DecodedBmp b = Bitmap(m.name);
    EXPECT_EQ(b.width, kind->second.width);
    EXPECT_EQ(b.height, kind->second.height);
    EXPECT_LT(b.depth, 32) << "tile sheets carry no alpha plane";
    if (!kind->second.keyed) {
      EXPECT_EQ(KeyPixels(b, 0, 0, b.width, b.height), 0) << "drawn without a key";
    }
    ++sheets;
  }
  EXPECT_GE(sheets, 40);
}

// The sheets the demo world's walkthrough and map legend rely on.
TEST_F(DemoArt, TheSheetsTheWalkthroughNeedsAreThere) {
  for (const char* name : {
           "tiles/background_1.bmp",   // grass (background 2)
           "tiles/background_13.bmp",  // water (background 14, not walkable)
           "tiles/tiles_1.bmp",        // bridges (tiles 5 and 6)
           "tiles/tiles_7.bmp",        // stairs (tile 32, frame 3)
           "tiles/objects_2.bmp", "tiles/objects_3.bmp",    // lever off and on (objects 3, 4)
           "tiles/objects_54.bmp", "tiles/objects_55.bmp",  // door closed and open (objects 55, 56)
           "tiles/objects_94.bmp",     // flat rug (object 95)
           "tiles/objects_26.bmp",     // arch over figures (object 27)
           "tiles/trees_1.bmp",        // bushes: tree kind 2, no obstacle
           "tiles/walls16_0.bmp", "tiles/walls16_1.bmp",    // sixteen-pixel walls, set 1
           "tiles/animobjects_0.bmp",  // campfire (animated object 1)
       })
    EXPECT_NE(archive_.Find(name), nullptr) << name;
}

// The hero's collision samples lie 8 pixels either side of his centre, which
// crosses the door cell within a few pixels of the cell's middle column.
TEST_F(DemoArt, TheOpenDoorLetsTheHeroThroughAndTheClosedOneDoesNot) {
  const DecodedBmp closed = Bitmap("tiles/objects_54.bmp"), open = Bitmap("tiles/objects_55.bmp");
  ASSERT_EQ(open.width, 32);
  EXPECT_EQ(KeyPixels(closed, 0, 0, 32, 32), 0);
  EXPECT_EQ(KeyPixels(open, 5, 0, 22, 32), 22 * 32);
  EXPECT_LT(KeyPixels(open, 0, 0, 32, 32), 32 * 32) << "the posts still show";
}

TEST_F(DemoArt, WalkingStripsAreKeyedFullStrips) {
  int strips = 0;
  for (const ZipMember& m : archive_.members()) {
    if (!StartsWith(m.name, "npc/walk_parts/") && !StartsWith(m.name, "npc/walk_full/")) continue;
    SCOPED_TRACE(m.name);
    const DecodedBmp b = Bitmap(m.name);
    ASSERT_EQ(b.width, 32);
    ASSERT_EQ(b.height, 768);
    EXPECT_LT(b.depth, 32);
    for (int f = 0; f < 24; ++f) {
      const int keyed = KeyPixels(b, 0, 32 * f, 32, 32);
      EXPECT_GT(keyed, 0) << "frame " << f << " has no key around its figure";
      EXPECT_LT(keyed, 32 * 32) << "frame " << f << " is empty";
    }
    ++strips;
  }
  EXPECT_GE(strips, 12);
}

TEST_F(DemoArt, GfxIniNamesQuotedListsOfStripsAndFonts) {
  const TextData gfx = Sprite("gfx.ini");
  for (const char* font : {"genfont", "bigfont"}) {
    const auto* v = gfx.Find(font, "fonts");
    ASSERT_TRUE(v && v->size() == 1 && (*v)[0].kind == datatest::TextValue::kString) << font;
    EXPECT_NE(archive_.Find("fonts/" + (*v)[0].text + ".fnt"), nullptr) << font;
  }
  std::map<std::string, std::vector<std::string>> lists;
  for (const char* key : {"npcbody", "npcpremade", "npchair", "npchead"}) {
    SCOPED_TRACE(key);
    const auto* v = gfx.Find(key, "bitmaps");
    ASSERT_TRUE(v && !v->empty());
    EXPECT_EQ(gfx.Occurrences(key, "bitmaps"), 1u);
    const std::string folder = std::string(key) == "npcpremade" ? "npc/walk_full/" : "npc/walk_parts/";
    for (const datatest::TextValue& name : *v) {
      ASSERT_EQ(name.kind, datatest::TextValue::kString) << "unquoted names read as numbers";
      EXPECT_NE(archive_.Find(folder + name.text + ".bmp"), nullptr) << name.text;
      lists[key].push_back(name.text);
    }
  }
  const auto* backdrops = gfx.Find("combatbg", "bitmaps");
  ASSERT_TRUE(backdrops && !backdrops->empty()) << "the combat backdrops";
  for (const datatest::TextValue& name : *backdrops) {
    ASSERT_EQ(name.kind, datatest::TextValue::kString);
    EXPECT_NE(archive_.Find("combat/background/" + name.text + ".bmp"), nullptr) << name.text;
  }
  // New game: body 21 of the list; after a load: the first premade figure.
  const std::string body = lists["npcbody"][21 % lists["npcbody"].size()];
  EXPECT_EQ(archive_.ReadOrEmpty("npc/walk_parts/" + body + ".bmp"),
            archive_.ReadOrEmpty("npc/walk_full/" + lists["npcpremade"][0] + ".bmp"));
}

TEST_F(DemoArt, PortraitPartsAreSixtyPixelsWithAlphaAndPartZeroIsNone) {
  for (const char* part : {"head", "tatoo", "eyes", "eyebrow", "mouth", "nose", "clothes", "hair", "extra"}) {
    SCOPED_TRACE(part);
    const DecodedBmp zero = Bitmap(std::string("npc/heads/") + part + "_0.bmp");
    int opaque = 0;
    for (uint8_t a : zero.alpha) opaque += a != 0;
    if (std::string(part) == "head") {
      EXPECT_GT(opaque, 600) << "head 0 is a face";
    } else {
      EXPECT_EQ(opaque, 0) << "part 0 is fully clear";
    }
  }
  int parts = 0;
  for (const ZipMember& m : archive_.members()) {
    if (!StartsWith(m.name, "npc/heads/")) continue;
    const DecodedBmp b = Bitmap(m.name);
    EXPECT_EQ(b.width, 60) << m.name;
    EXPECT_EQ(b.height, 60) << m.name;
    EXPECT_EQ(b.depth, 32) << m.name;
    ++parts;
  }
  EXPECT_GE(parts, 25);
}

TEST_F(DemoArt, TheWalkingHudSpritesHaveTheirAnchorsAndFrames) {
  const TextData black = Sprite("menus/walk/hpcsikblack2.spr"), red = Sprite("menus/walk/hpcsikred2.spr");
  EXPECT_EQ(black.Int("DefFlags", 0) & kAnchorBits, 0) << "the panel hangs from its top-left corner";
  EXPECT_EQ(red.Int("DefFlags", 0) & kAnchorBits, kGrabBottom) << "the bar stands on the view's bottom row";
  const DecodedBmp panel = Bitmap(black.String("bmp")), bar = Bitmap(red.String("bmp"));
  EXPECT_EQ(panel.width, 46);
  EXPECT_EQ(bar.width, 46) << "at full health the bar covers the panel's 46 columns";
  EXPECT_LE(panel.height, 24);

  const TextData action = Sprite("menus/walk/action.spr");
  const DecodedBmp button = Bitmap(action.String("bmp"));
  ASSERT_GT(action.Int("Stripes", 0), 0);
  EXPECT_GE(button.height / action.Int("Stripes", 0), 2) << "the walking screen shows frame 1";

  const TextData click = Sprite("menus/main/click.spr");
  bool found = false;
  for (size_t n = 0; n < click.Occurrences("Animation"); ++n) {
    if (click.String("Animation", 0, n) != "anim") continue;
    found = true;
    EXPECT_FALSE(click.String("Animation", 2, n).empty());
    EXPECT_TRUE(click.String("Animation", 3, n).empty()) << "\"anim\" must end, so it does not loop";
  }
  EXPECT_TRUE(found) << "click.spr has no \"anim\"";
}

// Comments, the shop's grid and the inventory's: 7 icons a row in the
// square and the wide view, 6 in the tall one, and every key each screen
// reads.
TEST_F(DemoArt, LayoutFilesHoldCommentsAndTheShopsGrid) {
  const std::pair<const char*, const char*> layouts[] = {
      {"layout.ini", "itemperrow = 7"}, {"layout_480.ini", "itemperrow = 7"}, {"layout_q.ini", "itemperrow = 6"}};
  const std::set<std::string> grid = {"itemperrow", "itemx", "itemy", "layer", "sel"};
  std::set<std::string> inv = grid;
  inv.insert({"questlayer", "questy", "questsel", "armor", "shield"});
  const std::map<std::string, std::set<std::string>> keys = {{"[shop]", grid}, {"[inv]", inv}};
  for (const auto& [name, perRow] : layouts) {
    const std::string text = Text(name);
    EXPECT_FALSE(text.empty()) << name;
    EXPECT_NE(text.find(perRow), std::string::npos) << name;
    std::string section;
    std::map<std::string, std::set<std::string>> seen;
    for (size_t p = 0, e; p < text.size(); p = e + 1) {
      e = text.find('\n', p);
      if (e == std::string::npos) e = text.size();
      const std::string line = text.substr(p, e - p);
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        section = line;
        continue;
      }
      EXPECT_TRUE(keys.count(section)) << name << ": " << line;
      seen[section].insert(line.substr(0, line.find(' ')));
    }
    EXPECT_EQ(seen, keys) << name;
  }
}

}  // namespace
