// What one build reads besides the file at hand: other sources under the data
// folder (glyph art, pictures pasted into pictures), each read once.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tools/data_builder/glyph_art.h"

namespace databuild {

class SourceContext {
 public:
  explicit SourceContext(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // The bytes of a file named as in the archive ("fonts/basic.glyphs").
  // Throws BuildError naming `from` when it cannot be read.
  std::string Read(const std::string& name, const std::string& from) const;
  const GlyphArt& Glyphs(const std::string& name, const std::string& from);

 private:
  std::filesystem::path dataDir_;
  std::map<std::string, std::unique_ptr<GlyphArt>> glyphs_;
};

std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace databuild
