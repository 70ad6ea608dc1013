// varnolt_bmp_seeds DIR: writes the BMP reader's fuzz seeds into DIR (one
// small file per depth, odd width, alpha ramp at 32 bits). The committed
// corpus fuzz/corpus/fuzz_bmp_reader/ was made with it.
#include <string>

#include "tools/bmp/bmp_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  bmp::Image image(5, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) image.At(x, y) = uint32_t(0x40 * x) << 24 | uint32_t(x * 40 + y * 7) << 8 | 0x80;
  }
  bool ok = true;
  for (int bpp : {1, 4, 8, 16, 24, 32}) {
    const bmp::Image picture = bpp == 1 ? bmp::Image(5, 3, 0xFF000000u) : image;
    ok &= bmp::SaveFile(dir + "/depth" + std::to_string(bpp) + ".bmp", bmp::Encode(picture, bpp));
  }
  return ok ? 0 : 1;
}
