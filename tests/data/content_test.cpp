// The content of data.zip read by the game's rules: every BMP decodes, every
// sprite definition names a bitmap that exists and frames that exist, every
// font's sheet yields a glyph for every character of its Chars file, and the
// start-up pictures have the sizes and flags their places on screen need.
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

// Follows the references between the archive's files and checks each step: a sprite definition
// leads to its bitmap, and a font leads to its Chars file and through its sprite to the glyph
// sheet. Some tests walk all members and pick them by extension; the others name the files whose
// exact size, depth or flags matter. The tests share nothing but the open archive and the
// fixture's readers. GlyphsFound is the one piece of real computation, counting the glyphs on a
// sheet so that they can be set against the characters that need them.
constexpr int32_t kAlphaLayer = 0x1, kAlphaPixel = 0x2, kTransColor = 0x10;

class ArchiveContent : public datatest::ArchiveFixture {};

TEST_F(ArchiveContent, EveryBitmapDecodes) {
  int count = 0;
  for (const ZipMember& m : archive_.members()) {
    // Extension gives lower case, so names written with ".BMP" are covered too.
    if (datatest::Extension(m.name) != ".bmp") continue;
    DecodedBmp b;
    Bitmap(m.name, &b);
    ++count;
  }
  // Keeps the test from passing on an archive in which the loop found next to nothing.
  EXPECT_GT(count, 15);
}

TEST_F(ArchiveContent, EverySpriteDefinitionResolves) {
  for (const ZipMember& m : archive_.members()) {
    if (datatest::Extension(m.name) != ".spr") continue;
    SCOPED_TRACE(m.name);
    const TextData t = Sprite(m.name);
    // The message is put together only when the check fails, so front() is asked only of a list
    // that has an entry.
    EXPECT_TRUE(t.unknownSymbols().empty()) << "unknown flag name " << t.unknownSymbols().front();
    EXPECT_TRUE(t.problems().empty());
    DecodedBmp b;
    if (!Bitmap(t.String("bmp"), &b)) continue;
    const int stripes = t.Int("Stripes", 0);
    // With Stripes 32 a bitmap 96 high has three frames, and the letters 'A' to 'C' are valid
    // below. A height of 100 would leave 4 rows over and fail the remainder check.
    const int frames = stripes > 0 ? b.height / stripes : 1;
    if (stripes > 0) {
      EXPECT_EQ(b.height % stripes, 0) << "frames do not fill the bitmap";
    }
    // Both ends are allowed, which gives 33 steps from 0 to 32. A definition without the key
    // counts as 32.
    const int alpha = t.Int("DefAlpha", 32);
    EXPECT_TRUE(alpha >= 0 && alpha <= 32);
    if (t.Int("DefFlags", 0) & kAlphaPixel) {
      EXPECT_EQ(b.depth, 32) << "ALPHA_PIXEL needs an alpha plane";
    }
    for (size_t n = 0; n < t.Occurrences("Animation"); ++n) {
      EXPECT_FALSE(t.String("Animation", 0, n).empty());
      // Parts 2, 3 and 4 are the intro, loop and outro. An empty part has no letters and passes.
      for (size_t part = 2; part <= 4; ++part)
        for (char letter : t.String("Animation", part, n))
          EXPECT_TRUE(letter >= 'A' && letter < 'A' + frames) << "frame letter " << letter;
    }
  }
}

// What one picture must be. The flags are compared as a whole value, so an extra flag fails just
// as a missing one does.
struct PictureCase {
  const char* spr;
  int width, height, depth;
  int32_t flags;  // DefFlags
};

// Where start-up and shutdown put them: 320 x 320 pictures, 80-pixel side
// pieces of a 480 x 320 screen and top/bottom pieces of a 320 x 480 one.
TEST_F(ArchiveContent, StartUpPicturesFitTheirPlaces) {
  const PictureCase cases[] = {
      {"load/load1.spr", 320, 320, 24, kAlphaLayer},
      {"load/load2.spr", 320, 320, 32, kAlphaLayer | kAlphaPixel},
      {"load/exit_full.spr", 320, 320, 8, kAlphaLayer},
      {"menus/main/cover_black.spr", 80, 320, 4, kAlphaLayer},
      {"menus/main/loading2_left.spr", 80, 320, 16, kAlphaLayer},
      {"menus/main/loading2_right.spr", 80, 320, 16, kAlphaLayer},
      {"menus/main/loading2_top.spr", 320, 80, 8, kAlphaLayer},
      {"menus/main/loading2_bottom.spr", 320, 80, 8, kAlphaLayer},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.spr);
    const TextData t = Sprite(c.spr);
    EXPECT_EQ(t.Int("DefFlags", 0), c.flags);
    // Without stripes the bitmap is a single picture, so its full height is the height on screen.
    EXPECT_EQ(t.Int("Stripes", 0), 0);
    DecodedBmp b;
    if (!Bitmap(t.String("bmp"), &b)) continue;
    EXPECT_EQ(b.width, c.width);
    EXPECT_EQ(b.height, c.height);
    EXPECT_EQ(b.depth, c.depth);
  }
}

TEST_F(ArchiveContent, LoadingScreenLetsTheTitleShowThrough) {
  DecodedBmp b;
  ASSERT_TRUE(Bitmap("load/load2.bmp", &b));
  // Gathers the different alpha values that occur. On the scale of 0 to 32, more than eight of
  // them means there are steps between clear and opaque.
  std::set<int> alphas(b.alpha.begin(), b.alpha.end());
  EXPECT_TRUE(alphas.count(0)) << "no clear pixel";
  EXPECT_TRUE(alphas.count(32)) << "no opaque pixel";
  EXPECT_GT(alphas.size(), 8u) << "no soft edges";
  // Pixel (160, 160) of a picture 320 wide: 160 * 320 + 160 = 51360.
  EXPECT_LT(b.alpha[size_t(160) * 320 + 160], 8) << "the middle should stay clear";
}

TEST_F(ArchiveContent, ShowcaseCoversTheBlendModesAndOddWidths) {
  const std::map<std::string, int32_t> flags = {
      {"showcase/keyed.spr", kTransColor},
      {"showcase/lighten.spr", 0x1000},
      {"showcase/darken.spr", 0x2000},
      {"showcase/zoomed.spr", 0x100 | kTransColor},
      {"showcase/smoothed.spr", 0x800 | kTransColor},
      {"showcase/rotated.spr", 0x200 | kTransColor | kAlphaLayer},
  };
  // The default of -1 equals none of the listed values, so a missing key fails. Values must match
  // exactly: the rotated sprite's is 0x200 | 0x10 | 0x1 = 0x211.
  for (const auto& f : flags) EXPECT_EQ(Sprite(f.first).Int("DefFlags", -1), f.second) << f.first;
  // The defaults are the very values refused here, so zoom and rotation must be written in the
  // definition and differ from them.
  EXPECT_NE(Sprite("showcase/zoomed.spr").Int("DefZoom", 1024), 1024);
  EXPECT_NE(Sprite("showcase/rotated.spr").Int("DefRotate", 0), 0);

  const TextData coin = Sprite("showcase/coin.spr");
  bool intro = false, loop = false, outro = false;
  // The three parts are collected over all of the coin's animations and need not come from a
  // single one.
  for (size_t n = 0; n < coin.Occurrences("Animation"); ++n) {
    intro |= !coin.String("Animation", 2, n).empty();
    loop |= !coin.String("Animation", 3, n).empty();
    outro |= !coin.String("Animation", 4, n).empty();
  }
  EXPECT_TRUE(intro && loop && outro);

  DecodedBmp odd16, odd4;
  ASSERT_TRUE(Bitmap("showcase/odd16.bmp", &odd16));
  ASSERT_TRUE(Bitmap("showcase/odd4.bmp", &odd4));
  EXPECT_EQ(odd16.depth, 16);
  // Odd widths exercise the padding of BMP rows to four bytes: 5 pixels take 10 bytes at 16 bits
  // and are padded to 12. At 4 bits the last pixel fills only half a byte.
  EXPECT_EQ(odd16.width % 2, 1);
  EXPECT_EQ(odd4.depth, 4);
  EXPECT_EQ(odd4.width % 2, 1);
}

TEST_F(ArchiveContent, CheckAndRadioHaveTwoFrames) {
  for (const char* spr : {"ui/ui_check.spr", "ui/ui_radio.spr"}) {
    const TextData t = Sprite(spr);
    DecodedBmp b;
    ASSERT_TRUE(Bitmap(t.String("bmp"), &b)) << spr;
    ASSERT_GT(t.Int("Stripes", 0), 0) << spr;
    EXPECT_EQ(b.height / t.Int("Stripes", 0), 2) << spr;
    EXPECT_EQ(t.Int("DefFlags", 0) & kTransColor, kTransColor) << spr;
  }
}

// The glyph scan of the font reader: separator columns are columns of the
// sheet's first pixel over one frame; glyph k lies between two of them.
int GlyphsFound(const DecodedBmp& sheet, int frameHeight, size_t wanted, std::vector<int>* widths) {
  // Column 0 supplies the separator colour and is not scanned itself. In a sheet with separators
  // at columns 0, 1, 4 and 7, column 1 only moves the mark, then 4 - 2 and 7 - 5 give two glyphs,
  // each 2 wide.
  const uint16_t sep = sheet.pixels[0];
  int prevSep = -1;
  bool seenGlyph = false;
  size_t found = 0;
  for (int x = 1; x < sheet.width && found < wanted; ++x) {
    // A column separates only if every row of the first frame has the separator colour; the inner
    // loop ends at the first pixel that differs.
    bool separator = true;
    for (int y = 0; y < frameHeight && separator; ++y) separator = sheet.At(x, y) == sep;
    if (!separator) {
      seenGlyph = true;
      continue;
    }
    // Neighbouring separators enclose nothing and are not counted. seenGlyph keeps separators at
    // the left edge from counting as the end of a glyph. A glyph is counted only at the separator
    // after it, so one that runs to the right edge is not found.
    if (x != prevSep + 1 && seenGlyph) {
      widths->push_back(x - (prevSep + 1));
      ++found;
    }
    prevSep = x;
  }
  return int(found);
}

TEST_F(ArchiveContent, EveryFontFindsAGlyphForEveryCharacter) {
  const std::map<std::string, int> modes = {{"version", 3}, {"font1", 3}, {"genfont", 4}, {"bigfont", 4}, {"gemfont", 4}};
  for (const auto& font : modes) {
    SCOPED_TRACE(font.first);
    // The mode is written as a name in the file, so the parser gets the table of mode names before
    // it reads the text.
    TextData fnt(datatest::FontModeSymbols());
    fnt.Parse(Text("fonts/" + font.first + ".fnt"));
    EXPECT_TRUE(fnt.unknownSymbols().empty());
    EXPECT_EQ(fnt.Int("Mode", 0), font.second);
    const std::string chars = Text(fnt.String("Chars"));
    ASSERT_FALSE(chars.empty());
    // Each byte of the Chars file asks for a glyph, so a line end at its close would ask for one
    // too many.
    EXPECT_NE(chars.back(), '\n');
    EXPECT_NE(chars.back(), '\r');
    const TextData spr = Sprite(fnt.String("Sprite"));
    DecodedBmp sheet;
    ASSERT_TRUE(Bitmap(spr.String("bmp"), &sheet));
    const int frameHeight = spr.Int("Stripes", 0) > 0 ? spr.Int("Stripes", 0) : sheet.height;
    std::vector<int> widths;
    // The scan stops once it has enough, so spare glyphs on a sheet are accepted and only too few
    // fail.
    EXPECT_EQ(GlyphsFound(sheet, frameHeight, chars.size(), &widths), int(chars.size()));
    for (size_t i = 0; i < widths.size(); ++i) EXPECT_GT(widths[i], 0) << chars[i];
    // Mode 3 fonts drop their background by the key colour, while the mode 4 fonts need a 32-bit
    // sheet.
    if (font.second == 3) {
      EXPECT_EQ(spr.Int("DefFlags", 0) & kTransColor, kTransColor);
    } else {
      EXPECT_EQ(sheet.depth, 32);
    }
  }
}

TEST_F(ArchiveContent, MagentaSheetsStandOnTheKeyColour) {
  DecodedBmp sheet;
  ASSERT_TRUE(Bitmap("fonts/version.bmp", &sheet));
  // Counts how often each colour occurs. The most frequent one is taken as the background; on a
  // tie the lower value stays, because the map runs upwards and only a larger count replaces it.
  std::map<uint16_t, int> counts;
  for (uint16_t p : sheet.pixels) ++counts[p];
  EXPECT_NE(sheet.pixels[0], 0xF81F) << "the separator must differ from the background";
  int most = 0;
  uint16_t background = 0;
  for (const auto& c : counts)
    if (c.second > most) most = c.second, background = c.first;
  EXPECT_EQ(background, 0xF81F);
}

// One entry a line: '#', a number, ':', a quoted text.
TEST_F(ArchiveContent, LocalTextHasNumberedEntries) {
  const std::string text = Text("local.txt");
  std::set<int> ids;
  size_t entries = 0;
  // e is the end of the current line and the next one starts at e + 1. A last line without a line
  // end reaches to the end of the text, after which the loop stops.
  for (size_t p = 0, e; p < text.size(); p = e + 1) {
    e = text.find('\n', p);
    if (e == std::string::npos) e = text.size();
    const std::string line = text.substr(p, e - p);
    if (line.empty() || line[0] != '#') continue;
    const size_t colon = line.find(':');
    ASSERT_NE(colon, std::string::npos) << line;
    EXPECT_NE(line.find('"', colon), std::string::npos) << line;
    // In a line starting with #12: the colon is at 3, so two characters from position 1 give "12".
    // The ids are compared as numbers, so 7 and 07 would be a repeat. Text that is no number makes
    // stoi throw, which fails the test.
    EXPECT_TRUE(ids.insert(std::stoi(line.substr(1, colon - 1))).second) << "repeated id in " << line;
    ++entries;
  }
  EXPECT_GE(entries, 3u);
}

}  // namespace
