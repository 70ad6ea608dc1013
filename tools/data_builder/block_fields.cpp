/*
 * Gives typed access to the keys of one source block and fails with the place of the offending
 * line. The getters go through Line or Lines, which also note the key in asked_. Done compares the
 * block with that record, so it must come after all the getters: a key that none of them asked for
 * is reported as unknown.
 */
#include "tools/data_builder/block_fields.h"

namespace databuild {

int64_t NumberIn(const Value& v, const SourcePlace& at, const std::string& what, int64_t lo, int64_t hi) {
  if (v.kind != Value::kNumber) FailAt(at, what + " must be a number, not " + Describe(v));
  if (v.number < lo || v.number > hi)
    FailAt(at, what + " is " + std::to_string(v.number) + "; it must lie in " + std::to_string(lo) + ".." +
                   std::to_string(hi));
  return v.number;
}

const std::string& TextOf(const Value& v, const SourcePlace& at, const std::string& what) {
  if (v.kind != Value::kText) FailAt(at, what + " must be a quoted text, not " + Describe(v));
  return v.text;
}

std::string BlockFields::Title() const {
  return "[" + block_.kind + (block_.named ? " \"" + block_.name + "\"" : "") + "]";
}

// Null means the key is absent, which callers turn into a fallback, an empty optional or, for the
// uid, a failure. The loop goes on after a match to catch a second line.
const KeyLine* BlockFields::Line(const std::string& key) {
  asked_.insert(key);
  const KeyLine* found = nullptr;
  for (const KeyLine& line : block_.keys) {
    if (line.key != key) continue;
    if (found != nullptr) FailAt(line.place, "'" + key + "' is given twice in " + Title());
    found = &line;
  }
  return found;
}

// Unlike Line, this allows repeats and returns them in the block's order. The pointers refer into
// block_.keys.
std::vector<const KeyLine*> BlockFields::Lines(const std::string& key) {
  asked_.insert(key);
  std::vector<const KeyLine*> out;
  for (const KeyLine& line : block_.keys)
    if (line.key == key) out.push_back(&line);
  return out;
}

// SIZE_MAX as `most` means no upper limit.
void BlockFields::ExpectCount(const KeyLine& line, size_t least, size_t most) {
  if (line.values.size() >= least && line.values.size() <= most) return;
  std::string want = std::to_string(least);
  if (most != least) want += most == SIZE_MAX ? " or more" : " to " + std::to_string(most);
  FailAt(line.place, "'" + line.key + "' takes " + want + " values, not " + std::to_string(line.values.size()));
}

int64_t BlockFields::Int(const std::string& key, int64_t fallback, int64_t lo, int64_t hi) {
  const KeyLine* line = Line(key);
  if (line == nullptr) return fallback;
  ExpectCount(*line, 1, 1);
  return NumberIn(line->values[0], line->place, "'" + key + "'", lo, hi);
}

// The size of `fallback` sets how many values the line must have: three defaults demand three
// values. It is overwritten in place and returned.
std::vector<int64_t> BlockFields::Ints(const std::string& key, std::vector<int64_t> fallback, int64_t lo,
                                       int64_t hi) {
  const KeyLine* line = Line(key);
  if (line == nullptr) return fallback;
  ExpectCount(*line, fallback.size(), fallback.size());
  for (size_t i = 0; i < fallback.size(); ++i)
    fallback[i] = NumberIn(line->values[i], line->place, "value " + std::to_string(i + 1) + " of '" + key + "'", lo, hi);
  return fallback;
}

std::optional<std::string> BlockFields::Text(const std::string& key) {
  const KeyLine* line = Line(key);
  if (line == nullptr) return std::nullopt;
  ExpectCount(*line, 1, 1);
  return TextOf(line->values[0], line->place, "'" + key + "'");
}

uint32_t BlockFields::Uid() {
  const KeyLine* line = Line("uid");
  if (line == nullptr) FailAt(Place(), Title() + " needs its uid (saves and buckets depend on it)");
  ExpectCount(*line, 1, 1);
  // The lower bound rules out 0 as a uid, and the upper one keeps the cast from losing bits.
  return uint32_t(NumberIn(line->values[0], line->place, "the uid", 1, 0xFFFFFFFF));
}

void BlockFields::Done(bool takesScript, bool takesGrids) {
  for (const KeyLine& line : block_.keys)
    if (!asked_.count(line.key)) FailAt(line.place, Title() + " has no key '" + line.key + "'");
  if (!takesScript && !block_.script.empty())
    FailAt(block_.script[0].place, Title() + " takes no script lines (if, when, do)");
  if (!takesGrids && !block_.grids.empty()) FailAt(block_.grids[0].place, Title() + " takes no grids");
}

}  // namespace databuild
