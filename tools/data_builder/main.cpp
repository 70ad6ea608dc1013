// varnolt_data_builder: builds data.zip from the data folder.
//   varnolt_data_builder --data DIR --out FILE [--preview DIR [--zoom N]] [--list] [--unsplit]
//   varnolt_data_builder --data DIR --picture SOURCE.pic --out FILE.png [--zoom N]
// --unsplit keeps every story record in the package (the form reader tests load).
// --preview writes a PNG of every generated picture (enlarged N times) to look at.
// --picture draws one picture source outside the folder as a PNG (the
// program's icon), with the folder's glyph art.
// Exits 1 with one message on the first problem; the output is then untouched.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/build_error.h"
#include "tools/data_builder/content_tree.h"
#include "tools/data_builder/picture_recipe.h"
#include "tools/data_builder/png_preview.h"
#include "tools/data_builder/source_context.h"
#include "tools/data_builder/zip_packer.h"

namespace {

const char kComment[] = "Varnolt demo data, built from the data folder by varnolt_data_builder";

int Usage() {
  std::fprintf(stderr,
               "usage: varnolt_data_builder --data DIR --out FILE [--preview DIR [--zoom N]] [--list] [--unsplit]\n"
               "       varnolt_data_builder --data DIR --picture SOURCE.pic --out FILE.png [--zoom N]\n");
  return 2;
}

void WritePicturePng(const std::string& data, const std::string& source, const std::string& out,
                     int zoom) {
  databuild::SourceContext context(data);
  const databuild::Picture picture = databuild::BuildPictureRecipe(
      databuild::ReadWholeFile(source), std::filesystem::path(source).filename().string(), context);
  databuild::WriteFileAtomically(out, databuild::EncodePng(databuild::ScaleNearest(picture.image, zoom)));
}

void WritePreviews(const std::vector<databuild::Member>& members, const std::filesystem::path& dir, int zoom) {
  for (const databuild::Member& m : members) {
    if (!m.picture) continue;
    std::filesystem::path p = dir / m.name;
    p.replace_extension(".png");
    std::filesystem::create_directories(p.parent_path());
    databuild::WriteFileAtomically(p.string(), databuild::EncodePng(databuild::ScaleNearest(m.made.image, zoom)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, out, preview, picture;
  bool list = false, unsplit = false;
  int zoom = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--data" && i + 1 < argc) data = argv[++i];
    else if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--preview" && i + 1 < argc) preview = argv[++i];
    else if (a == "--picture" && i + 1 < argc) picture = argv[++i];
    else if (a == "--zoom" && i + 1 < argc) zoom = std::max(1, std::min(8, std::atoi(argv[++i])));
    else if (a == "--list") list = true;
    else if (a == "--unsplit") unsplit = true;
    else return Usage();
  }
  if (data.empty() || out.empty()) return Usage();
  try {
    if (!picture.empty()) {
      WritePicturePng(data, picture, out, zoom);
      return 0;
    }
    const std::vector<databuild::Member> members = databuild::CollectMembers(
        data, unsplit ? story::StoryLayout::Package() : story::StoryLayout::Split());
    const std::vector<uint8_t> zip = databuild::PackArchive(members, kComment);
    databuild::CheckArchiveSize(zip.size());
    if (!preview.empty()) WritePreviews(members, preview, zoom);
    databuild::WriteFileAtomically(out, zip);
    if (list)
      for (const databuild::Member& m : members) std::printf("%8zu  %s\n", m.bytes.size(), m.name.c_str());
    std::printf("data.zip: %zu members, %zu bytes (limit %llu)\n", members.size(), zip.size(),
                static_cast<unsigned long long>(databuild::kMaxArchiveBytes));
  } catch (const databuild::BuildError& e) {
    std::fprintf(stderr, "varnolt_data_builder: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "varnolt_data_builder: %s\n", e.what());
    return 1;
  }
  return 0;
}
