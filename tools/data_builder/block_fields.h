// Typed reading of one source block's key lines: each value is checked
// against the range of the field it fills (a value that would not fit is
// refused, never cut), a key given twice is refused unless it is meant to
// repeat, and Done refuses the keys, script lines and grids that nothing
// asked for, so a misspelt key never passes unnoticed.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/data_builder/source_lines.h"

namespace databuild {

// The number of v when it is a number in lo..hi; refuses anything else,
// naming `what`.
int64_t NumberIn(const Value& v, const SourcePlace& at, const std::string& what, int64_t lo, int64_t hi);
// The text of v when it is a quoted text; refuses anything else.
const std::string& TextOf(const Value& v, const SourcePlace& at, const std::string& what);

class BlockFields {
 public:
  explicit BlockFields(const SourceBlock& block) : block_(block) {}

  const SourceBlock& Block() const { return block_; }
  const SourcePlace& Place() const { return block_.place; }
  // "[npc \"Mira\"]" for messages.
  std::string Title() const;

  // The one line of key, or null when absent; a second line is refused.
  const KeyLine* Line(const std::string& key);
  // Every line of a key that may repeat, in file order.
  std::vector<const KeyLine*> Lines(const std::string& key);
  // The line's values, refused unless there are least..most of them.
  static void ExpectCount(const KeyLine& line, size_t least, size_t most);

  // One number in lo..hi, or fallback when the key is absent.
  int64_t Int(const std::string& key, int64_t fallback, int64_t lo, int64_t hi);
  // Exactly fallback.size() numbers, each in lo..hi, or fallback when absent.
  std::vector<int64_t> Ints(const std::string& key, std::vector<int64_t> fallback, int64_t lo, int64_t hi);
  // One quoted text, or none when absent.
  std::optional<std::string> Text(const std::string& key);
  // The block's "uid": required, 1 to 0xFFFFFFFF.
  uint32_t Uid();

  // Refuses any key not asked for, and script lines and grids the block
  // does not take.
  void Done(bool takesScript = false, bool takesGrids = false);

 private:
  const SourceBlock& block_;
  std::set<std::string> asked_;
};

}  // namespace databuild
