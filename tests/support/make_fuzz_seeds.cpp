// varnolt_fuzz_seeds DATA_ZIP CORPUS_DIR: writes the seed corpora of the
// file-reading fuzz targets from the demo archive and the zip tests'
// damaged archives. The committed corpora were made with
//   build/tests/varnolt_fuzz_seeds build/data.zip fuzz/corpus
// fuzz_zip_reader: the demo archive and every damaged archive;
// fuzz_sprite_def: each demo .spr, a NUL, the BMP it names;
// fuzz_font_load: each demo .fnt, its Chars file, its sheet's .spr and BMP,
// NUL-separated. Inputs over 63000 bytes (the pool's limit, where the
// targets put their files) are left out, and definitions and fonts over
// 24000 bytes too: small seeds fuzz faster.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/data/data_archive.h"
#include "tests/data/text_data.h"
#include "tests/support/zip_damage.h"

namespace {

constexpr size_t kMaxArchiveSeed = 63000;
constexpr size_t kMaxFileSeed = 24000;

// Nothing is written for an empty or too large input.
bool Save(const std::string& path, const std::vector<uint8_t>& bytes, size_t limit = kMaxFileSeed) {
  if (bytes.empty() || bytes.size() > limit) return true;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

std::string FileStem(std::string name) {
  for (char& c : name) {
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// The parts, NUL-separated; empty when a part is missing.
std::vector<uint8_t> Joined(const std::vector<std::vector<uint8_t>>& parts) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].empty()) return {};
    if (i > 0) out.push_back(0);
    out.insert(out.end(), parts[i].begin(), parts[i].end());
  }
  return out;
}

std::string Named(const std::vector<uint8_t>& text, const char* key,
                  const datatest::TextData::Symbols& symbols) {
  datatest::TextData data(symbols);
  data.Parse(std::string(text.begin(), text.end()));
  return data.String(key);
}

bool ZipSeeds(const std::vector<uint8_t>& demo, const std::string& dir) {
  bool ok = Save(dir + "/demo_data.zip", demo, kMaxArchiveSeed);
  testzip::ZipBuilder builder = testzip::GoodThreeMembers();
  const std::vector<uint8_t> good = builder.Build();
  ok &= Save(dir + "/good_three_members.zip", good);
  for (const testzip::Damage& d : testzip::Damages(builder)) {
    std::vector<uint8_t> bytes = good;
    d.apply(bytes, builder);
    ok &= Save(dir + "/" + FileStem(d.what) + ".zip", bytes);
  }
  return ok;
}

bool FileSeeds(const datatest::DataArchive& archive, const std::string& dir) {
  bool ok = true;
  for (const datatest::ZipMember& m : archive.members()) {
    const std::string ext = m.name.size() > 4 ? m.name.substr(m.name.size() - 4) : "";
    const std::vector<uint8_t> text = archive.ReadOrEmpty(m.name);
    if (ext == ".spr") {
      const std::vector<uint8_t> bmp =
          archive.ReadOrEmpty(Named(text, "bmp", datatest::SpriteFlagSymbols()));
      ok &= Save(dir + "/fuzz_sprite_def/" + FileStem(m.name), Joined({text, bmp}));
    } else if (ext == ".fnt") {
      const auto& modes = datatest::FontModeSymbols();
      const std::vector<uint8_t> spr = archive.ReadOrEmpty(Named(text, "Sprite", modes));
      const std::vector<uint8_t> bmp =
          archive.ReadOrEmpty(Named(spr, "bmp", datatest::SpriteFlagSymbols()));
      const std::vector<uint8_t> chars = archive.ReadOrEmpty(Named(text, "Chars", modes));
      ok &= Save(dir + "/fuzz_font_load/" + FileStem(m.name), Joined({text, chars, spr, bmp}));
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: varnolt_fuzz_seeds DATA_ZIP CORPUS_DIR\n");
    return 2;
  }
  const std::string dir = argv[2];
  const std::vector<uint8_t> demo = datatest::ReadFileBytes(argv[1]);
  datatest::DataArchive archive;
  std::string why;
  if (!archive.Open(demo, &why)) {
    fprintf(stderr, "varnolt_fuzz_seeds: %s: %s\n", argv[1], why.c_str());
    return 1;
  }
  for (const char* target : {"fuzz_zip_reader", "fuzz_sprite_def", "fuzz_font_load"}) {
    std::filesystem::create_directories(dir + "/" + target);
  }
  const bool ok = ZipSeeds(demo, dir + "/fuzz_zip_reader") && FileSeeds(archive, dir);
  return ok ? 0 : 1;
}
