// Writes the seed corpora of the fuzz targets: make_seeds DIR creates
// DIR/bmp_reader with one small file per depth.
#include <string>
#include <sys/stat.h>

#include "tools/bmp/bmp_writer.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = std::string(argv[1]) + "/bmp_reader";
  mkdir(argv[1], 0755);
  mkdir(dir.c_str(), 0755);
  bmp::Image image(5, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) image.At(x, y) = uint32_t(0x40u * x) << 24 | uint32_t(x * 40 + y * 7) << 8 | 0x80;
  }
  bool ok = true;
  for (int bpp : {1, 4, 8, 16, 24, 32}) {
    bmp::Image small = image;
    if (bpp == 1) small = bmp::Image(5, 3, 0xFF000000u);
    ok &= bmp::SaveFile(dir + "/depth" + std::to_string(bpp) + ".bmp", bmp::Encode(small, bpp));
  }
  return ok ? 0 : 1;
}
