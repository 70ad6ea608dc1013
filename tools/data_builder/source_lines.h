// The lines of the story sources (Story/*.story, maps/*.map, the map
// legend): blocks that open with a header line `[kind "name"]` (or `[kind]`),
// then key lines `key = value, value, ...`, script lines `if ...`, `when ...`
// and `do ...`, and character grids (a line `name:`, then its rows up to the
// next blank line). Leading blanks are not part of a line; ';' starts a
// comment outside quotes. Every line keeps its file and number, so each
// refusal names both ("Story/people.story:12: why").
//
// Values, separated by commas:
//   12, -3, 0x1A       numbers
//   4:7                a pair, packed x | y << 16 (cells, a category and tier)
//   "text"             a text; \" \\ and \n are its only escapes
//   'c'                a character
//   word               a bare word (east, object, _)
//   kind:Name          a reference by name; kind:"A name" when it has blanks
//   @mark              a map mark
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct SourcePlace {
  std::string file;  // as under the data folder: "Story/people.story"
  int line = 0;
  std::string Text() const { return file + ":" + std::to_string(line); }
};

// Throws BuildError "file:line: why".
[[noreturn]] void FailAt(const SourcePlace& place, const std::string& why);

struct Value {
  enum Kind { kNumber, kPair, kText, kChar, kWord, kRef, kMark };
  Kind kind = kNumber;
  int64_t number = 0;  // kNumber, kChar; kPair: x
  int64_t second = 0;  // kPair: y
  std::string text;    // kText, kWord; kRef and kMark: the name
  std::string refKind; // kRef: "item", "npc", ...
};

// What a value is, for messages: "a number", "the text \"...\"", "npc:Mira".
std::string Describe(const Value& v);

// The values of `text` (after a key's '=' or a script line's verb).
std::vector<Value> ReadValues(const std::string& text, const SourcePlace& place);

struct KeyLine {
  SourcePlace place;
  std::string key;  // lower case
  std::vector<Value> values;
};

// `if [not] NAME values`, `when [not] NAME values`, `do NAME values`.
struct ScriptLine {
  SourcePlace place;
  std::string verb;  // "if", "when", "do"
  bool negated = false;
  std::string name;  // a condition or mnemonic, lower case
  std::vector<Value> operands;
};

struct Grid {
  SourcePlace place;  // of the `name:` line; row i is on line place.line + 1 + i
  std::string name;   // lower case
  std::vector<std::string> rows;
};

struct SourceBlock {
  SourcePlace place;
  std::string kind;  // lower case
  std::string name;
  bool named = false;
  std::vector<KeyLine> keys;
  std::vector<ScriptLine> script;  // in file order
  std::vector<Grid> grids;
};

// Every block of one file. Lines before the first header are refused.
std::vector<SourceBlock> ReadSourceBlocks(const std::string& text, const std::string& file);

}  // namespace databuild
