// Fixture for text effects: a data archive with two small fonts and a
// TextEffectLayer whose definition files a test writes inline. "gemfont"
// (the default) is an ALPHA font of white glyphs on a transparent sheet;
// "keyed" is the same lettering on the key colour, without an alpha plane.
// Glyphs are 5 rows high and 2, 3, 4, 2, 3, 4, ... columns wide from 'a' on
// (the first glyph, '!', also takes the sheet's first column), CharDist 1,
// so a rendered letter is its glyph width + 3 pixels wide: a 5, b 6, c 7,
// d 5, e 6, t 6, and the space 5 (it takes the glyph of '1').
#pragma once

#include <cstdint>
#include <string>

#include "engine/ini_file.h"
#include "engine/random.h"
#include "gfx/sprite.h"
#include "tests/gfx/gfx_files_fixture.h"
#include "ui/text_effect.h"
#include "ui/text_effect_layer.h"

namespace texttest {

constexpr char kFontChars[] = "!abcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kGlyphRows = 5;
constexpr uint32_t kInk = 0xFFFFFFFF;
constexpr uint32_t kSeparator = 0x0000FF00;  // transparent green
constexpr uint32_t kClear = 0x00FF00FF;      // transparent key colour

inline int GlyphWidth(size_t index) { return 2 + int((index + 2) % 3); }

inline bmp::Image GlyphSheet(uint32_t background) {
  int width = 1;
  for (size_t i = 0; kFontChars[i] != '\0'; ++i) width += GlyphWidth(i) + 1;
  bmp::Image image(width, kGlyphRows, background);
  int x = 0;
  for (int y = 0; y < kGlyphRows; ++y) image.At(0, y) = kSeparator;
  for (size_t i = 0; kFontChars[i] != '\0'; ++i) {
    for (int k = 1; k <= GlyphWidth(i); ++k) {
      for (int y = 0; y < kGlyphRows; ++y) image.At(x + k, y) = kInk;
    }
    x += GlyphWidth(i) + 1;
    for (int y = 0; y < kGlyphRows; ++y) image.At(x, y) = kSeparator;
  }
  return image;
}

}  // namespace texttest

class TextEffectTest : public GfxFilesTest {
 protected:
  void SetUp() override {
    GfxFilesTest::SetUp();
    bmp::Image keyed = texttest::GlyphSheet(0xFFFF00FF);
    for (uint32_t& p : keyed.argb) p |= 0xFF000000u;
    testzip::ZipBuilder zip;
    zip.Stored("fonts/t.txt", texttest::kFontChars)
        .Stored("fonts/t.bmp", Bytes(bmp::Encode(texttest::GlyphSheet(texttest::kClear), 32)))
        .Stored("fonts/t.spr", "bmp = \"fonts/t.bmp\"\nDefFlags = ALPHA_LAYER|ALPHA_PIXEL\n")
        .Stored("fonts/gemfont.fnt",
                "Chars = \"fonts/t.txt\"\nSprite = \"fonts/t.spr\"\nMode = ALPHA\nCharDist = 1\n")
        .Stored("fonts/k.bmp", Bytes(bmp::Encode(keyed, 24)))
        .Stored("fonts/k.spr", "bmp = \"fonts/k.bmp\"\nDefFlags = TRANS_COLOR\n")
        .Stored("fonts/keyed.fnt",
                "Chars = \"fonts/t.txt\"\nSprite = \"fonts/k.spr\"\nMode = MAGENTA\nCharDist = 1\n");
    Start(zip);
    SRand(1);
  }
  void TearDown() override {
    delete layer_;
    layer_ = nullptr;
    GfxFilesTest::TearDown();
  }

  // A layer over these definition files (the archive holds none).
  TextEffectLayer* NewLayer(const std::string& effects, const std::string& anims) {
    delete layer_;
    layer_ = new TextEffectLayer;
    layer_->EffectsFile()->Parse(effects.c_str());
    layer_->AnimationsFile()->Parse(anims.c_str());
    return layer_;
  }
  // One effect section and an animation "a" of it for time1 updates.
  TextEffect* Started(const std::string& effect, const char* text, int32_t time1 = 0, int32_t x = 100,
                      int32_t y = 50) {
    NewLayer("[e]\n" + effect, "[a]\neffect1 = \"e\"\ntime1 = " + std::to_string(time1) + "\n");
    return layer_->Create("a", text, x, y, 32, 1, 1, 0);
  }
  void Run(int updates) {
    for (int i = 0; i < updates; ++i) layer_->Update();
  }

  TextEffectLayer* layer_ = nullptr;
};

// 16.16 degrees.
constexpr int32_t Deg(int32_t degrees) { return degrees * 65536; }
