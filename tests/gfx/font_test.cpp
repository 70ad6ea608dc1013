// Fonts over small synthetic glyph sheets in a data archive: loading and
// the glyph scan, the fatal paths, and rendered texts checked pixel by pixel.
#include "gfx/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/pixel_ops.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/text_layout.h"
#include "tests/gfx/gfx_fixture.h"
#include "tests/gfx/gfx_files_fixture.h"

namespace {

// Sheets are painted in 0xAARRGGBB, but a loaded bitmap is read as 16-bit pixels, so expectations
// use the 565 form.
constexpr uint32_t kSeparator = 0xFF00FF00;  // 0x07E0
constexpr uint32_t kKey = 0xFFFF00FF;        // 0xF81F
constexpr uint16_t kSep565 = 0x07E0;
constexpr int kRows = 4;

// inkColumns leaves out the separator, which Sheet adds after each glyph.
struct GlyphArt {
  int inkColumns;
  uint32_t ink;   // frame 0
  uint32_t ink2;  // frame 1
};

// Column 0 and the column after every glyph are separator columns; glyphs
// are solid ink on `frames` frames of kRows rows.
bmp::Image Sheet(const std::vector<GlyphArt>& glyphs, int frames = 1, uint32_t background = kKey) {
  int width = 1;
  // One leading separator, then each glyph with its own: ink widths 3, 2 and 4 give 1 + 4 + 3 + 5
  // = 13 columns, with separators at 0, 4, 7 and 12.
  for (const GlyphArt& g : glyphs) width += g.inkColumns + 1;
  bmp::Image image(width, kRows * frames, background);
  for (int f = 0; f < frames; ++f) {
    int x = 0;
    for (int y = 0; y < kRows; ++y) image.At(0, f * kRows + y) = kSeparator;
    // Here x is the separator column to the left of the glyph, so ink starts at x + 1 and the next
    // separator falls at x + inkColumns + 1.
    for (const GlyphArt& g : glyphs) {
      for (int i = 1; i <= g.inkColumns; ++i) {
        for (int y = 0; y < kRows; ++y) image.At(x + i, f * kRows + y) = f == 0 ? g.ink : g.ink2;
      }
      x += g.inkColumns + 1;
      for (int y = 0; y < kRows; ++y) image.At(x, f * kRows + y) = kSeparator;
    }
  }
  return image;
}

// The "six" sheet: x, a, b, e all 6 pixels wide (x's 6 include column 0).
constexpr uint32_t kInkX = 0xFF808080, kInkA = 0xFFF80000, kInkB = 0xFF0000F8, kInkE = 0xFFFFFFFF;
constexpr uint16_t kA565 = 0xF800, kB565 = 0x001F;
constexpr uint32_t kInkA2 = 0xFFF8FC00;  // frame 1 ink of 'a'
constexpr uint16_t kA2 = 0xFFE0;

// The sheet name serves for both the character list and the sprite; extra must be whole lines,
// each with its own newline.
std::string Fnt(const std::string& sheet, const std::string& extra) {
  return "Chars = \"fonts/" + sheet + ".txt\"\nSprite = \"fonts/" + sheet + ".spr\"\n" + extra;
}

class FontTest : public GfxFilesTest {
 protected:
  void SetUp() override {
    GfxFilesTest::SetUp();
    // Only 'a' changes its ink between the frames, so its colour tells which frame a text was
    // rendered from.
    const std::vector<GlyphArt> six = {
        {5, kInkX, kInkX}, {6, kInkA, kInkA2}, {6, kInkB, kInkB}, {6, kInkE, kInkE}};
    // Transparent background and separators, a half-transparent 'a'.
    bmp::Image alphaSheet = Sheet(six, 1, 0x00FF00FF);
    // Separators lose their alpha but keep their green, so the glyph scan still finds them. The
    // inks of x, b and e stay opaque beside the half-transparent 'a'.
    for (uint32_t& p : alphaSheet.argb) {
      if (p == kInkA) p = 0x80F80000;
      if (p == kSeparator) p = 0x0000FF00;
    }
    testzip::ZipBuilder zip;
    // The members have to be complete before Start, which builds the archive and then creates the
    // file system and caches over it. The alpha sheet is encoded at 32 bits because a 24-bit
    // bitmap has no room for alpha.
    zip.Stored("fonts/six.bmp", Bytes(bmp::Encode(Sheet(six, 2), 24)))
        .Stored("fonts/six.spr", "bmp = \"fonts/six.bmp\"\nDefFlags = TRANS_COLOR\nStripes = 4\n")
        .Stored("fonts/six.txt", "xabe")
        .Stored("fonts/alpha.bmp", Bytes(bmp::Encode(alphaSheet, 32)))
        .Stored("fonts/alpha.spr", "bmp = \"fonts/alpha.bmp\"\nDefFlags = ALPHA_PIXEL\n")
        .Stored("fonts/alpha.txt", "xabe")
        .Stored("fonts/three.bmp", Bytes(bmp::Encode(Sheet({{3, kInkA, 0}, {2, kInkB, 0}, {4, kInkE, 0}}), 24)))
        .Stored("fonts/three.spr", "bmp = \"fonts/three.bmp\"\n")
        .Stored("fonts/three.txt", "abe")
        .Stored("fonts/thin.bmp", Bmp(1, 4, kSeparator))
        .Stored("fonts/thin.spr", "bmp = \"fonts/thin.bmp\"\n")
        .Stored("fonts/magenta.fnt", Fnt("six", "Mode = MAGENTA\n"))
        .Stored("fonts/ten.fnt", Fnt("six", "Mode = MAGENTA\nCharDist = 4\n"))
        .Stored("fonts/neg.fnt", Fnt("six", "Mode = MAGENTA\nCharDist = -10\n"))
        .Stored("fonts/normal.fnt", Fnt("six", "Mode = NORMAL\n"))
        .Stored("fonts/lights.fnt", Fnt("six", "Mode = LIGHTS\n"))
        .Stored("fonts/nomode.fnt", Fnt("six", ""))
        .Stored("fonts/blue.fnt", Fnt("six", "Mode = MAGENTA\nDoColor = 1\nColor = #001F\n"))
        .Stored("fonts/white.fnt", Fnt("six", "Mode = MAGENTA\nDoColor = 1\nColor = #FFFF\n"))
        .Stored("fonts/alpha.fnt", Fnt("alpha", "Mode = ALPHA\n"))
        .Stored("fonts/three.fnt", Fnt("three", "Mode = MAGENTA\n"))
        .Stored("fonts/short.fnt", "Chars = \"fonts/six.txt\"\nSprite = \"fonts/three.spr\"\n")
        .Stored("fonts/nochars.fnt", "Sprite = \"fonts/six.spr\"\n")
        .Stored("fonts/lostchars.fnt", "Chars = \"fonts/gone.txt\"\nSprite = \"fonts/six.spr\"\n")
        .Stored("fonts/nosprite.fnt", "Chars = \"fonts/six.txt\"\n")
        .Stored("fonts/lostsprite.fnt", "Chars = \"fonts/six.txt\"\nSprite = \"fonts/gone.spr\"\n");
    Start(zip);
  }
  // The sprite and the font go first, while the caches and the file system still exist; the base
  // class then destroys those and verifies the heap.
  void TearDown() override {
    delete sprite_;
    delete font_;
    GfxFilesTest::TearDown();
  }

  // Replaces the fixture's font, so a pointer from an earlier call is dead after the next one. It
  // expects a result of 1 and therefore suits only fonts whose characters all find a glyph. The
  // name comes without folder and extension: "ten" opens fonts/ten.fnt.
  Font* Loaded(const char* name) {
    delete font_;
    font_ = new Font;
    EXPECT_EQ(font_->Load(name), 1) << name;
    return font_;
  }
  // Renders with the usual arguments unless given; the sprite is the test's.
  Sprite* Render(const char* text, int32_t maxWidth = 1000, int align = kTextAlignLeft, int outline = 0,
                 int doColour = 0, uint32_t colour = 0, int32_t lineAdvance = -1) {
    // The previous sprite dies here, so a result of Render is good only until the next call. With
    // the default line advance of -1, lines lie exactly one glyph height apart.
    delete sprite_;
    sprite_ = font_->CreateTextSprite(text, maxWidth, doColour, colour, outline, align, lineAdvance, 0);
    return sprite_;
  }
  uint16_t At(int x, int y) const { return sprite_->GetBitmap()->PixelAt(x, y); }
  // One row of the rendered picture as letters: a, b, e, x for the glyphs'
  // inks, '.' for anything else.
  std::string Row(int y) const {
    std::string s;
    const Bitmap* b = sprite_->GetBitmap();
    for (int x = 0; x < b->width; ++x) {
      const uint16_t p = b->PixelAt(x, y);
      // Only the inks of frame 0 are known here. The letters stand for colours, not glyphs: text
      // painted red reads as 'a' throughout, and white pixels read as 'e'.
      s += p == kA565 ? 'a' : p == kB565 ? 'b' : p == 0xFFFF ? 'e' : p == Rgb565(kInkX) ? 'x' : '.';
    }
    return s;
  }

  Font* font_ = nullptr;
  Sprite* sprite_ = nullptr;
};

// An entry holds the glyph's first column in the high half and the column after its last in the
// low half, so 5 << 16 | 7 is columns 5 and 6. The first glyph starts at column 0, not 1, and
// takes the leading separator with it: its entry 4 means columns 0 to 3. The space borrows from
// whichever of 'e' and '1' comes last in the list, and stays 0 if neither is there.
TEST_F(FontTest, GlyphsLieBetweenSeparatorColumnsAndTheSpaceTakesTheLastEOrOne) {
  // three.bmp: separator, 3 a, separator, 2 b, separator, 4 e, separator.
  const struct { const char* chars; int result; uint32_t a, b, e, one, space; } cases[] = {
      {"abe", 1, 4, 5 << 16 | 7, 8 << 16 | 12, 0, 8 << 16 | 12},
      {"a1e", 1, 4, 0, 8 << 16 | 12, 5 << 16 | 7, 8 << 16 | 12},
      {"ae1", 1, 4, 0, 5 << 16 | 7, 8 << 16 | 12, 8 << 16 | 12},
      {"e b", 1, 0, 8 << 16 | 12, 4, 0, 5 << 16 | 7},  // a listed space keeps its own glyph
      {"ab", 1, 4, 5 << 16 | 7, 0, 0, 0},
      {"abed", 0, 4, 5 << 16 | 7, 8 << 16 | 12, 0, 8 << 16 | 12},  // more characters than glyphs
  };
  for (const auto& c : cases) {
    // A fresh font for each case, so that no entry of the previous list can pass for a result of
    // this one.
    Font font;
    EXPECT_EQ(font.ParseGlyphs("fonts/three.spr", c.chars), c.result) << c.chars;
    EXPECT_EQ(font.glyphs['a'], c.a) << c.chars;
    EXPECT_EQ(font.glyphs['b'], c.b) << c.chars;
    EXPECT_EQ(font.glyphs['e'], c.e) << c.chars;
    EXPECT_EQ(font.glyphs['1'], c.one) << c.chars;
    EXPECT_EQ(font.glyphs[' '], c.space) << c.chars;
    EXPECT_EQ(font.glyphs['d'], 0u) << c.chars;
    EXPECT_EQ(font.separatorColour, kSep565);
  }
}

TEST_F(FontTest, LoadReadsTheFontFileAndItsSheet) {
  Font* font = Loaded("ten");
  EXPECT_EQ(font->mode, kFontMagenta);
  EXPECT_EQ(font->charDist, 4);
  EXPECT_EQ(font->GlyphHeight(), kRows);
  for (char c : std::string("xabe ")) EXPECT_EQ(font->GlyphWidth(uint8_t(c)), 6) << c;
  // The advance is the glyph width plus CharDist, 6 + 4; 'z' has no glyph, so its width counts as
  // 0 and only the distance remains.
  EXPECT_EQ(font->Advance('a'), 10);
  EXPECT_EQ(font->Advance('z'), 4);
  Font* blue = Loaded("blue");
  EXPECT_EQ(blue->doColor, 1);
  EXPECT_EQ(blue->color, 0x001F);
  Font* plain = Loaded("nomode");
  EXPECT_EQ(plain->mode, 0);
}

TEST_F(FontTest, ASheetShortOfGlyphsOrTooThinLoadsPartly) {
  Font font;
  EXPECT_EQ(font.Load("short"), 0);  // "xabe" on three glyphs: e gets none
  // Characters take glyphs in list order: x gets the first, a the second, and b the third, which
  // is 4 columns wide.
  EXPECT_EQ(font.GlyphWidth('b'), 4);
  EXPECT_EQ(font.GlyphWidth('e'), 0);
  // This sheet is a single separator column, with no glyph after it.
  EXPECT_EQ(font.ParseGlyphs("fonts/thin.spr", "a"), 0);
}

TEST_F(FontTest, MissingFilesAndEmptyKeysAreFatal) {
  const std::string tooLong(300, 'n');
  // The message names the file that could not be used. For a missing key that is the font file
  // itself; for a key that points to nothing it is the file the key names.
  const struct { std::string font; std::string named; } cases[] = {
      {"none", "fonts/none.fnt"},
      {"nochars", "fonts/nochars.fnt"},
      {"lostchars", "fonts/gone.txt"},
      {"nosprite", "fonts/nosprite.fnt"},
      {"lostsprite", "fonts/gone.spr"},
      {tooLong, ("fonts/" + tooLong).substr(0, 255)},  // cut to the path buffer, never past it
  };
  for (const auto& c : cases) {
    Font* font = new Font;
    EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(font->Load(c.font.c_str()))) << c.font;
    EXPECT_EQ(halt_.code, 1);
    EXPECT_EQ(halt_.line1, "Failed to open file:\n" + c.named + "\nexiting application.") << c.font;
  }
}

TEST_F(FontTest, ALineThatReachesTheWidthExactlyBreaks) {
  Loaded("magenta");
  // Four glyphs of 6 make 24. That stays below 25 and fits on one line, while a limit of 24 is
  // reached exactly, so the line ends after three glyphs, at 18. The bitmap is 2 columns wider
  // than the widest line.
  Render("aaaa", 25);
  EXPECT_EQ(sprite_->w, 24 + 2);
  EXPECT_EQ(sprite_->h, kRows);
  Render("aaaa", 24);
  EXPECT_EQ(sprite_->w, 18 + 2);
  EXPECT_EQ(sprite_->h, 2 * kRows);
  EXPECT_EQ(Row(0), "aaaaaaaaaaaaaaaaaa..");
  EXPECT_EQ(Row(kRows), "aaaaaa..............");
}

TEST_F(FontTest, AWordLongerThanTheLineBreaksBetweenCharacters) {
  Loaded("magenta");
  // There is no space to break at, so each line takes as many glyphs as stay below 20: three of
  // them make 18, a fourth would make 24. Seven characters give lines of 3, 3 and 1.
  Render("aabbaab", 20);
  EXPECT_EQ(sprite_->h, 3 * kRows);
  EXPECT_EQ(Row(0), "aaaaaaaaaaaabbbbbb..");
  EXPECT_EQ(Row(kRows), "bbbbbbaaaaaaaaaaaa..");
  EXPECT_EQ(Row(2 * kRows), "bbbbbb..............");
}

TEST_F(FontTest, OnlyASoftBreakIsJustified) {
  Loaded("magenta");
  // "a a" is 18 wide; justified to 30 its space widens by 12.
  Render("a a\rb", 30, kTextAlignJustify);
  EXPECT_EQ(sprite_->w, 31 + 2);
  EXPECT_EQ(Row(0), "aaaaaa..................aaaaaa...");
  EXPECT_EQ(Row(kRows), "bbbbbb...........................");
  // A newline ends a paragraph, so the space keeps its 6 pixels, although the bitmap has the same
  // 33 columns as the justified one.
  Render("a a\nb", 30, kTextAlignJustify);
  EXPECT_EQ(Row(0), "aaaaaa......aaaaaa...............");
  // Both are breaks to the layout.
  Render("a a\rb");
  EXPECT_EQ(sprite_->h, 2 * kRows);
}

TEST_F(FontTest, InPlaceTextsReceiveTheBreaksAsCarriageReturns) {
  Loaded("magenta");
  // "ab ab" is 30 wide and reaches the limit, so both spaces become line breaks. With inPlace set
  // they are overwritten in the caller's own text, for the copying call too.
  const struct { bool copy; int inPlace; const char* after; } cases[] = {
      {false, 1, "ab\rab\rab"}, {false, 0, "ab ab ab"}, {true, 1, "ab\rab\rab"}, {true, 0, "ab ab ab"},
  };
  for (const auto& c : cases) {
    // It has to be a writable array, filled anew for each case, because the call may change it.
    char text[] = "ab ab ab";
    Sprite* s = c.copy ? font_->CreateTextSpriteCopy(text, 30, 0, 0, 0, 0, -1, c.inPlace)
                       : font_->CreateTextSprite(text, 30, 0, 0, 0, 0, -1, c.inPlace);
    EXPECT_EQ(s->h, 3 * kRows);
    EXPECT_STREQ(text, c.after) << c.copy << " " << c.inPlace;
    // A created text sprite belongs to the caller.
    delete s;
  }
}

TEST_F(FontTest, CentringPlacesA20PixelLineAt15InA50PixelText) {
  Loaded("ten");  // advances of 10
  // The first line sets the width of 50 and starts at 0; the second is 20 wide and starts at (50 -
  // 20) / 2 = 15.
  Render("aaaaa\naa", 1000, kTextAlignCentre);
  EXPECT_EQ(sprite_->w, 50 + 2);
  EXPECT_EQ(At(14, kRows), kKeyColor);
  EXPECT_EQ(At(15, kRows), kA565);
  EXPECT_EQ(At(0, 0), kA565);
}

TEST_F(FontTest, ANegativeCharDistNeverMovesThePenBack) {
  Font* font = Loaded("neg");  // 6-pixel glyphs, -10
  // 6 - 10 would be -4; the advance stops at 0.
  EXPECT_EQ(font->Advance('a'), 0);
  Render("abab");
  // A text without any advance still gets the 2 extra columns. The last glyph drawn covers those
  // before it, so only b shows.
  EXPECT_EQ(sprite_->w, 2);
  EXPECT_EQ(Row(0), "bb");  // all drawn at 0, clipped to the bitmap
}

TEST_F(FontTest, TheBackgroundFollowsTheMode) {
  const struct { const char* font; uint16_t background; bool alpha; } cases[] = {
      {"magenta", kKeyColor, false}, {"normal", kSep565, false}, {"lights", 0, false},
      {"nomode", kSep565, false},    {"alpha", kSep565, true},
  };
  for (const auto& c : cases) {
    Loaded(c.font);
    Render("x");
    // In each mode the separator column inside x's range has to look like the column beyond the
    // glyph, which is plain background.
    EXPECT_EQ(At(0, 0), c.background) << c.font;  // x's column 0 is the separator
    EXPECT_EQ(At(1, 0), Rgb565(kInkX)) << c.font;
    EXPECT_EQ(At(6, 0), c.background) << c.font;
    EXPECT_EQ(sprite_->GetBitmap()->HasAlpha(), c.alpha) << c.font;
  }
}

TEST_F(FontTest, AlphaFontsCopyTheGlyphsAlphaOntoATransparentPlane) {
  Loaded("alpha");
  Render("ax");
  const Bitmap* b = sprite_->GetBitmap();
  ASSERT_TRUE(b->HasAlpha());
  // Sheet alpha of 0 to 255 becomes 0 to 32 in the plane: 0x80 gives 16 and 0xFF gives 32.
  EXPECT_EQ(b->AlphaRow(0)[0], 16);   // half-transparent 'a'
  EXPECT_EQ(b->AlphaRow(0)[6], 0);    // x's separator column: the sheet's alpha, 0
  EXPECT_EQ(b->AlphaRow(0)[7], 32);
  EXPECT_EQ(b->AlphaRow(0)[12], 0);   // beyond the glyphs
  EXPECT_EQ(sprite_->flags, SpriteFlags::ALPHA_PIXEL);
}

TEST_F(FontTest, TextSpritesTakeTheSheetsFlagsAndCurrentFrame) {
  Loaded("magenta");
  // The flags are the DefFlags of the sheet's .spr file.
  EXPECT_EQ(Render("a")->flags, SpriteFlags::TRANS_COLOR);
  EXPECT_EQ(sprite_->layer, nullptr);
  // The font renders from whatever frame its own glyph sprite shows, so this changes the texts
  // created after it.
  font_->glyphSprite->SetFrame(1);
  Render("ab");
  EXPECT_EQ(At(0, 0), kA2);
  EXPECT_EQ(At(6, 0), kB565);
}

TEST_F(FontTest, ColoursComeFromTheCallerOrTheFont) {
  Loaded("magenta");
  // The caller's colour has red in its low byte, while the font's Color key is a 565 value. One
  // colour paints all the glyphs, so b turns red as well.
  Render("ab", 1000, kTextAlignLeft, 0, 1, 0x0000FF);  // red in the low byte
  EXPECT_EQ(Row(0), "aaaaaaaaaaaa..");
  Render("ab", 1000, kTextAlignLeft, 0, 1, 0xFF0000);
  EXPECT_EQ(Row(0), "bbbbbbbbbbbb..");
  Loaded("blue");  // DoColor wins over the caller's colour
  Render("ab", 1000, kTextAlignLeft, 0, 1, 0x0000FF);
  EXPECT_EQ(Row(0), "bbbbbbbbbbbb..");
}

TEST_F(FontTest, DerivedOutlinesAreLightAroundDarkColoursAndDarkAroundLight) {
  // The greys 0x33 and 0x34 lie on either side of the limit: a luminance of 51 still gets a light
  // ring, 52 already a dark one.
  const struct { uint32_t colour; uint16_t outline; } cases[] = {
      {0x000000, 0xE71C}, {0x333333, 0xE73C},  // luminance 51: still dark
      {0x343434, 0x0020}, {0x808080, 0x1082}, {0xFFFFFF, 0x18E3},
      {0x0000FF, 0x1800},                      // pure red: luminance 67, a dark ring
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DerivedOutlineColour(c.colour), c.outline) << std::hex << c.colour;
  }
  EXPECT_EQ(Rgb565OfBgr(0x0000FF), 0xF800);
  EXPECT_EQ(Rgb565OfBgr(0xFF0000), 0x001F);
  EXPECT_EQ(Rgb565OfBgr(0x00FF00), 0x07E0);
}

TEST_F(FontTest, OutlinesRingTheTextTwoPixelsWide) {
  const struct { const char* font; int outline; int doColour; uint32_t colour; uint16_t ring; } cases[] = {
      {"magenta", kOutlineBlack, 0, 0, 0x0000},
      {"magenta", kOutlineWhite, 0, 0, 0xFFFF},
      {"magenta", kOutlineDerived, 1, 0x000000, 0xE71C},
      {"magenta", kOutlineDerived, 0, 0, 0x0000},  // no colour to derive from: black
      {"white", kOutlineDerived, 0, 0, 0x18E3},    // the font's own colour
  };
  for (const auto& c : cases) {
    Loaded(c.font);
    Render("a", 1000, kTextAlignLeft, c.outline, c.doColour, c.colour);
    // "a" is 2 + 6 wide, W = 12, the bitmap 14 x (4 + 4); the glyph at (2, 2).
    ASSERT_EQ(sprite_->w, 14) << c.outline;
    ASSERT_EQ(sprite_->h, kRows + 4) << c.outline;
    // The glyph covers columns 2 to 7, which leaves 0 and 1 for the ring on the left and 8 and 9
    // on the right. Columns 10 and beyond are the extra ones and stay background.
    for (int x : {0, 1, 8, 9}) EXPECT_EQ(At(x, 3), c.ring) << c.font << " " << c.outline << " x " << x;
    EXPECT_EQ(At(0, 0), c.ring);
    EXPECT_EQ(At(10, 3), kKeyColor);
    EXPECT_NE(At(2, 2), kKeyColor);
    // The text is on top: the ring must not cover the glyph's own pixels.
    EXPECT_NE(At(2, 2), c.ring);
  }
}

TEST_F(FontTest, TextsOfMoreThan256LinesStopThere) {
  Loaded("magenta");
  std::string text;
  for (int i = 0; i < 300; ++i) text += "a\n";
  Render(text.c_str());
  // Of the 300 lines only the first 256 take up height; the rest are dropped without an error.
  EXPECT_EQ(sprite_->h, kMaxTextLines * kRows);
  EXPECT_EQ(Row(255 * kRows), "aaaaaa..");
}

TEST_F(FontTest, LineAdvancesBelowTheHeightAreClampedToOne) {
  Loaded("magenta");
  // The argument is added to the glyph height: 4 - 50 is raised to 1, so the three lines start one
  // row apart and the bitmap is 3 rows high. Each line covers the lower rows of the one before,
  // which leaves one row of each visible.
  Render("a\nb\na", 1000, kTextAlignLeft, 0, 0, 0, -50);
  EXPECT_EQ(sprite_->h, 3);
  EXPECT_EQ(Row(0), "aaaaaa..");
  EXPECT_EQ(Row(1), "bbbbbb..");
  EXPECT_EQ(Row(2), "aaaaaa..");
  Render("a\nb", 1000, kTextAlignLeft, 0, 0, 0, 2);
  EXPECT_EQ(sprite_->h, 2 * (kRows + 2));
  EXPECT_EQ(Row(kRows), "........");
  EXPECT_EQ(Row(kRows + 2), "bbbbbb..");
}

// Random texts, widths, spacings and options: every render stays inside its
// bitmap (the sanitizer build and the heap check see any stray write) and
// the bitmap has the size the layout asks for.
TEST_F(FontTest, NoRenderWritesOutsideItsBitmap) {
  // A fixed seed, so that a failing round comes up again in the next run.
  std::mt19937 random(20240615);
  // The doubled space makes breaks between words more frequent; 'z' and '1' are not on the sheet
  // and have no glyph.
  const char alphabet[] = "xabe  \n\rz1";
  for (int round = 0; round < 400; ++round) {
    // Loading anew each round also drops the charDist written into the previous font.
    Loaded(round % 2 ? "alpha" : "magenta");
    // From -14 to 10: at -6 and below a 6-pixel glyph no longer advances at all.
    font_->charDist = int32_t(random() % 25) - 14;
    std::string text;
    const size_t length = random() % 120;
    for (size_t i = 0; i < length; ++i) text += alphabet[random() % (sizeof alphabet - 1)];
    // From -10 to 79, so zero and negative widths come up too.
    const int32_t maxWidth = int32_t(random() % 90) - 10;
    const int align = int(random() % 4);
    const int outline = int(random() % 5);
    const int32_t lineAdvance = int32_t(random() % 16) - 12;
    Sprite* s = font_->CreateTextSprite(text.c_str(), maxWidth, int(random() % 2), random() & 0xFFFFFF,
                                        outline, align, lineAdvance, 0);
    // 1 to 3 are the outline kinds; 0 and 4 both render without a ring.
    const bool outlined = outline >= 1 && outline <= 3;
    const int32_t advance = TextLineAdvance(kRows, lineAdvance);
    // The height is a number of lines times the advance, plus 4 for a ring. The remainder is
    // therefore 4 % advance: 4 when the advance is 7, but 0 when it is 1.
    EXPECT_EQ(s->h % advance, outlined ? 4 % advance : 0) << text;
    EXPECT_LE(s->h, kMaxTextLines * advance + 4);
    EXPECT_GE(s->w, 2);
    delete s;
    // Checked in each round, so that the message shows the text that did the damage and not a
    // later one.
    ASSERT_EQ(HeapVerify(), 0) << "round " << round << ": \"" << text << "\"";
  }
}

}  // namespace
