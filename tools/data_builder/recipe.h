// The key = value lines of the builder's own sources (.pic, .sheet, .pix
// headers): the look of the game's text data files, kept in file order so that
// drawing operations run top to bottom. Values are "strings", 'c' characters,
// integers (decimal or 0x), #RRGGBB / #RRGGBBAA colours and bare words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct RecipeValue {
  enum Kind { kInt, kString, kColour, kWord };
  Kind kind = kInt;
  int64_t number = 0;  // kInt; kColour as 0xAARRGGBB
  std::string text;    // kString, kWord
};

struct RecipeLine {
  std::string key;  // lower case
  std::vector<RecipeValue> values;
  int lineNumber = 0;
};

// Reads a recipe. Lines starting with ';' and blank lines are skipped. Stops
// before the first line equal to `stopLine` (when not empty) and reports the
// number of lines consumed in *consumed. Throws BuildError naming `where`.
std::vector<RecipeLine> ParseRecipe(const std::string& text, const std::string& where,
                                    const std::string& stopLine = std::string(),
                                    size_t* consumed = nullptr);

// Typed access with the line's position in the error message.
class RecipeReader {
 public:
  RecipeReader(const RecipeLine& line, const std::string& where) : line_(line), where_(where) {}
  size_t Count() const { return line_.values.size(); }
  int Int(size_t i) const;
  int IntOr(size_t i, int fallback) const { return i < Count() ? Int(i) : fallback; }
  uint32_t Colour(size_t i) const;  // 0xAARRGGBB; also the words key, clear, black, white
  std::string String(size_t i) const;
  std::string Word(size_t i) const;
  std::string WordOr(size_t i, const std::string& fallback) const {
    return i < Count() ? Word(i) : fallback;
  }
  [[noreturn]] void Fail(const std::string& problem) const;
  void ExpectCount(size_t least, size_t most) const;

 private:
  const RecipeValue& At(size_t i) const;
  const RecipeLine& line_;
  const std::string& where_;
};

// The key colour 0xF81F as a 24-bit colour, opaque.
constexpr uint32_t kKeyColour = 0xFFFF00FFu;

}  // namespace databuild
