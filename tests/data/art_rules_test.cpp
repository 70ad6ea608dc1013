// The builder's checks of the game's art: a table of tiny data folders, one
// row per rule, each refused with a message naming the source (and line);
// and gfx.ini over a small valid set of fonts and strips.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/data/scratch_data.h"

namespace {

using datatest::ScratchData;

// Writes small data folders of art sources, has the builder check them and compares the error
// text. Pic and Strip make picture sources as text; Portraits and GfxBase combine them into valid
// file sets in which a row can spoil one thing. In the two table tests a row pairs its files with
// a part of the expected message, and an empty message means that the folder must build. The last
// test writes gfx.ini alone, since its mistakes need no art.
std::string Pic(int w, int h, int depth, const std::string& fill, const std::string& more = "") {
  return "size = " + std::to_string(w) + ", " + std::to_string(h) + "\ndepth = " + std::to_string(depth) +
         "\nfill = " + fill + "\n" + more;
}

// A strip with the key colour around a figure.
std::string Strip(const std::string& colour = "#3060C0") { return Pic(32, 768, 8, "key", "rect = 8, 4, 16, 24, " + colour + "\n"); }
// Serves as part 0 of the eight parts other than the head, which must show nothing.
const std::string kClear = Pic(60, 60, 32, "clear");
// The ellipse gives head 0 its visible pixels. The same picture is a mistake as hair_0, where part
// 0 means none.
const std::string kFace = Pic(60, 60, 32, "clear", "ellipse = 30, 30, 16, 20, #F0C8A0\n");

using Files = std::map<std::string, std::string>;

// The nine portrait parts 0, with the given ones replaced or ("") left out.
Files Portraits(const Files& changes) {
  Files f;
  // The head is left out of this loop because its part 0 must be a face, not a clear picture.
  for (const char* part : {"tatoo", "eyes", "eyebrow", "mouth", "nose", "clothes", "hair", "extra"})
    f[std::string("npc/heads/") + part + "_0.pic"] = kClear;
  f["npc/heads/head_0.pic"] = kFace;
  for (const auto& c : changes) {
    // An empty text removes the file, which is how the row without extra_0 is made. Any other text
    // replaces a default or adds a new name such as eyes_1.
    if (c.second.empty()) f.erase(c.first);
    else f[c.first] = c.second;
  }
  return f;
}

// One table row. The files are keyed by their path under the data folder, and being a map they are
// written in name order.
struct Refusal {
  Files files;
  std::string message;  // a part of the message; "" = builds
};

using ArtRules = ScratchData;

TEST_F(ArtRules, TileSheetsStripsAndPortraitPartsAreChecked) {
  // Sheet heights are frames times frame height: 3 x 32 = 96 for background, 15 x 16 = 240 for
  // walls16, 24 x 32 = 768 for a strip. The walls16_2 row with #FC03FC tests rounding: the colour
  // is not the key as written, but at five bits a channel 0xFC gives 31 and 0x03 gives 0, which is
  // the key's 0xF81F. That row also supplies walls16_3, so that the missing partner sheet is not
  // the mistake.
  const Refusal cases[] = {
      {{{"tiles/background_1.pic", Pic(32, 96, 8, "#40A040")}}, ""},
      {{{"tiles/background_1.pic", Pic(32, 64, 8, "#40A040")}},
       "tiles/background_1.pic: background sheets are 32 x 96 (3 frames of 32 x 32), not 32 x 64"},
      {{{"tiles/walls16_0.pic", Pic(32, 240, 8, "#808080")}, {"tiles/walls16_1.pic", Pic(16, 240, 8, "#808080")}},
       "tiles/walls16_0.pic: walls16 sheets are 16 x 240 (15 frames of 16 x 16)"},
      {{{"tiles/objects_54.pic", Pic(32, 32, 8, "key", "rect = 0, 0, 4, 32, #806040\n")}}, ""},
      {{{"tiles/objects_54.pic", Pic(32, 64, 8, "#806040")}}, "objects sheets are 32 x 32 (1 frame of 32 x 32)"},
      {{{"tiles/grass.pic", Pic(32, 96, 8, "#40A040")}}, "tiles/grass.pic: the map reads only tiles/<kind>_<n>.bmp"},
      {{{"tiles/tiles_01.pic", Pic(32, 128, 8, "#40A040")}}, "tiles/tiles_01.pic: the map reads only"},
      {{{"tiles/shade_63.pic", Pic(32, 32, 8, "#808080")}}, "no cell value selects shade sheet 63 (the last is 62)"},
      {{{"tiles/background_63.pic", Pic(32, 96, 8, "#808080")}}, "selects background sheet 63"},
      {{{"tiles/shade_0.pic", Pic(32, 32, 8, "#808080", "rect = 3, 3, 1, 1, key\n")}},
       "tiles/shade_0.pic: shade sheets are drawn without a key"},
      {{{"tiles/walls16_2.pic", Pic(16, 240, 16, "#808080", "rect = 0, 239, 1, 1, #FC03FC\n")},
        {"tiles/walls16_3.pic", Pic(16, 240, 8, "#808080")}},
       "walls16_2.pic: walls16 sheets are drawn without a key"},
      {{{"tiles/walls16_2.pic", Pic(16, 240, 8, "#808080")}},
       "tiles/walls16_3.bmp is missing: a sixteen-pixel wall set uses sheets 2 and 3"},
      {{{"tiles/objects_1.pic", Pic(32, 32, 32, "#806040")}}, "tiles/objects_1.pic: tile sheets carry no alpha plane"},
      {{{"tiles/item_0.bmp", "BM not drawn here"}}, "tiles/item_0.bmp: tile sheets are drawn from sources here"},
      {{{"npc/walk_parts/a.pic", Pic(32, 700, 8, "key")}},
       "npc/walk_parts/a.pic: a walking strip is 32 x 768 (24 frames of 32 x 32), not 32 x 700"},
      {{{"npc/walk_full/a.pic", Pic(32, 768, 8, "#3060C0")}}, "a walking strip needs the key colour around its figure"},
      {{{"npc/walk_full/a.pic", Pic(32, 768, 32, "key")}}, "walking strips are drawn keyed and carry no alpha plane"},
      {{{"npc/walk_full/notes.txt", "x"}}, "npc/walk_full/notes.txt: the strip folders hold only .bmp strips"},
      {Portraits({}), ""},
      {Portraits({{"npc/heads/eyes_1.pic", Pic(60, 60, 24, "#000000")}}),
       "npc/heads/eyes_1.pic: portrait parts are layered by their alpha: depth 32"},
      {Portraits({{"npc/heads/eyes_1.pic", Pic(59, 60, 32, "clear")}}), "portrait parts are 60 x 60, not 59 x 60"},
      {Portraits({{"npc/heads/face_1.pic", kClear}}), "npc/heads/face_1.pic: portrait parts are npc/heads/<part>_<n>.bmp"},
      {Portraits({{"npc/heads/eyes_256.pic", kClear}}), "portrait part numbers are bytes"},
      {Portraits({{"npc/heads/hair_0.pic", kFace}}), "npc/heads/hair_0.pic: part 0 means none: it must be fully clear"},
      {Portraits({{"npc/heads/head_0.pic", kClear}}), "head 0 is the face every portrait starts from"},
      {Portraits({{"npc/heads/extra_0.pic", ""}}), "npc/heads/extra_0.bmp is missing: every portrait loads all nine"},
  };
  for (const Refusal& c : cases) {
    // The rows share one scratch folder. Without this, a refused file such as tiles/grass.pic
    // would stay and spoil the rows after it.
    std::filesystem::remove_all(dir_ / "data");
    for (const auto& f : c.files) Write(f.first, f.second);
    const std::string error = Error();
    // This is the first path in name order, so a portrait row is traced as npc/heads/clothes_0.pic
    // whichever part it changes.
    SCOPED_TRACE(c.files.begin()->first);
    if (c.message.empty()) {
      EXPECT_EQ(error, "");
    } else {
      // The search accepts the text anywhere in the message, so a row may leave out the path or
      // the end of the sentence.
      EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
    }
  }
}

// Fonts f and g, strips a, b and the hero h (a part and a whole figure).
Files GfxBase(const std::string& gfx) {
  Files f;
  // A font is a chain: the .fnt names the .spr and the character list, and the .spr names the
  // bitmap that the .pic source of the same name becomes. A missing link would be refused before
  // gfx.ini could be tested.
  for (const char* font : {"f", "g"}) {
    const std::string n = font;
    f["fonts/" + n + ".fnt"] = "Chars = \"fonts/c.txt\"\nSprite = \"fonts/" + n + ".spr\"\n";
    f["fonts/" + n + ".spr"] = "bmp = \"fonts/" + n + ".bmp\"\n";
    f["fonts/" + n + ".pic"] = Pic(4, 4, 24, "#FFFFFF");
  }
  // Both fonts share this list. It has no newline at its end because a line end in a character
  // file is refused.
  f["fonts/c.txt"] = "a";
  f["npc/walk_parts/a.pic"] = Strip();
  f["npc/walk_parts/b.pic"] = Strip("#C03030");
  f["npc/walk_parts/h.pic"] = Strip("#30C030");
  // h and b have the same picture in both strip folders, while a exists only as a part. The hero
  // check can therefore match on h or fail on two colours, as a row chooses.
  f["npc/walk_full/h.pic"] = Strip("#30C030");
  f["npc/walk_full/b.pic"] = Strip("#C03030");
  f["gfx.ini"] = gfx;
  return f;
}

// Line 5 is npcbody, 6 npcpremade, 10 the first of `rest`. With three
// bodies the hero's body 21 is entry 0.
std::string Gfx(const std::string& body = "npcbody = \"h\", \"a\", \"b\"",
                const std::string& premade = "npcpremade = \"h\", \"b\"", const std::string& rest = "") {
  return "[fonts]\ngenfont = \"f\"\nbigfont = \"g\"\n[bitmaps]\n" + body + "\n" + premade +
         "\nnpchair = \"a\"\nnpchead = \"b\"\ncombatbg =\n" + rest;
}

TEST_F(ArtRules, GfxConfigNamesQuotedListsThatResolve) {
  const struct {
    std::string gfx, message;
  } cases[] = {
      {Gfx(), ""},
      {Gfx("npcbody = \"h\", a"), "gfx.ini:5: value 2 of 'npcbody' must be a quoted name"},
      {Gfx("npcbody ="), "gfx.ini:5: 'npcbody' names nothing"},
      {Gfx("npcbody = \"h\", \"q\""), "gfx.ini:5: 'q' needs npc/walk_parts/q.bmp, which is not in the archive"},
      {Gfx("npcbody = \"h\", \"../a\""), "gfx.ini:5: '../a' must be a plain name"},
      {Gfx("; no body"), "gfx.ini: [bitmaps] has no 'npcbody' line"},
      {Gfx("npcbody = \"h\"", "npcpremade = \"h\"", "npcpremade = \"b\"\n"),
       "gfx.ini:10: a second 'npcpremade' line fills another occurrence of [bitmaps]"},
      {Gfx("npcbody = \"h\"", "npcpremade = \"h\"", "[fonts]\ngenfont = \"g\"\n"),
       "gfx.ini:11: a second 'genfont' line fills another occurrence of [fonts]"},
      {Gfx("npcbody = \"a\", \"b\", \"h\""), "the hero shows npcbody entry 21 mod 3 ('a') and, after a save is "
                                             "loaded, the first npcpremade ('h'): the two strips must be the same picture"},
      {Gfx("npcbody = \"h\"", "npcpremade = \"b\", \"h\""), "('h') and, after a save is loaded, the first npcpremade ('b')"},
      {std::regex_replace(Gfx(), std::regex("combatbg ="), "combatbg = \"lava\""),
       "gfx.ini:9: 'lava' needs combat/background/lava.bmp, which is not in the archive"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir_ / "data");
    // The art is the same in each row, so a refusal can be traced to the text of gfx.ini.
    for (const auto& f : GfxBase(c.gfx)) Write(f.first, f.second);
    const std::string error = Error();
    if (c.message.empty()) {
      EXPECT_EQ(error, "") << c.gfx;
    } else {
      EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
    }
  }
}

TEST_F(ArtRules, AFontNameMustNameOneFont) {
  // Neither f nor g exists in this folder, yet the message must be about the number of names and
  // not about a missing font.
  Write("gfx.ini", "[fonts]\ngenfont = \"f\", \"g\"\n");
  EXPECT_NE(Error().find("gfx.ini:2: 'genfont' takes one name"), std::string::npos) << Error();
  Write("gfx.ini", "[fonts]\ngenfont = \"nofont\"\n");
  EXPECT_NE(Error().find("'nofont' needs fonts/nofont.fnt"), std::string::npos) << Error();
}

}  // namespace
