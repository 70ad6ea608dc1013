// A font from arbitrary bytes: its .fnt text, a NUL, the Chars file, a NUL,
// the glyph sheet's .spr text, a NUL, the sheet's BMP; each file is given
// under the name the file before it names. The font loads ("fonts/f.fnt")
// and renders its own characters wrapped and justified with an outline,
// and centred on one line: the glyph scan and the rendering must stay
// inside the sheet and the text's bitmap, and everything taken is given
// back. Missing or broken files end in "Failed to open file", as they
// should. Seeds:
// fuzz/corpus/fuzz_font_load/ (the demo data's fonts), made by
// varnolt_fuzz_seeds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/heap.h"
#include "fuzz/fuzz_module.h"
#include "gfx/font.h"
#include "gfx/sprite.h"

namespace {

constexpr size_t kMaxText = 120;

// Wrapped and justified with the derived outline, then on one line, plain.
void Render(Font* font, const std::string& chars) {
  const std::string text = chars.substr(0, kMaxText) + " e1 \n" + chars.substr(0, 20);
  delete font->CreateTextSprite(text.c_str(), 60, 1, 0x30A0F0, 3, 2, -1, 0);
  delete font->CreateTextSprite(text.c_str(), 1000, 0, 0, 0, 1, 3, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzModule module(32u << 20);
  module.Start();
  const std::string fnt = InputPart(data, size, 0, 4);
  const std::string chars = InputPart(data, size, 1, 4);
  const std::string spr = InputPart(data, size, 2, 4);
  const std::string bmp = InputPart(data, size, 3, 4);
  FuzzModule::AddFile("fonts/f.fnt", fnt);
  FuzzModule::AddFile(NamedFile(fnt, "Chars"), chars);
  FuzzModule::AddFile(NamedFile(fnt, "Sprite"), spr);
  FuzzModule::AddFile(NamedFile(spr, "bmp"), bmp);
  module.RunWithFiles([&chars] {
    Font* font = new Font;
    font->Load("f");
    Render(font, chars);
    delete font;
  });
  return 0;
}
