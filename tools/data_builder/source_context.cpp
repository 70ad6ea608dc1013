/*
 * Reads source files whole and in binary, so line ends arrive unchanged, and parses each glyph
 * file once per context.
 */
#include "tools/data_builder/source_context.h"

#include <fstream>
#include <sstream>

#include "tools/data_builder/build_error.h"

namespace databuild {

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BuildError(path.string() + ": cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string SourceContext::Read(const std::string& name, const std::string& from) const {
  if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos)
    throw BuildError(from + ": '" + name + "' must name a file inside the data folder");
  const std::filesystem::path p = dataDir_ / name;
  if (!std::filesystem::is_regular_file(p)) throw BuildError(from + ": no such source file '" + name + "'");
  return ReadWholeFile(p);
}

// The art sits behind a unique_ptr in the map, so the returned reference holds as long as the
// context does. Parsing comes before the insert, so a file that fails leaves no empty entry
// behind.
const GlyphArt& SourceContext::Glyphs(const std::string& name, const std::string& from) {
  auto it = glyphs_.find(name);
  if (it != glyphs_.end()) return *it->second;
  auto art = std::make_unique<GlyphArt>(GlyphArt::Parse(Read(name, from), name));
  return *(glyphs_[name] = std::move(art));
}

}  // namespace databuild
