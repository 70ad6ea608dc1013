/*
 * Cuts a source text into blocks, line by line, and turns the values on a line into typed Value
 * records without checking what they refer to. ReadSourceBlocks trims a line and hands it to the
 * open grid, to ReadHeader or to ReadBodyLine, which tells script lines from keys. Apart from grid
 * rows, values go through one Lexer, a cursor that moves along the line. Kinds, keys and script
 * names are lower-cased here, so later code can compare them with lower-case words, while texts
 * and referenced names keep their case. The first mistake throws, so no partial result comes back.
 */
#include "tools/data_builder/source_lines.h"

#include <cctype>
#include <sstream>

#include "tools/data_builder/build_error.h"

namespace databuild {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// The cast matters: isalnum is undefined for a negative char, which a byte above 127 can be.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && (IsBlank(s[e - 1]) || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// Reads values one at a time from a line.
class Lexer {
 public:
  // Only references are kept, so text and place must outlive the lexer, as they do in the single
  // expression of ReadValues.
  Lexer(const std::string& text, const SourcePlace& place) : s_(text), place_(place) {}

  // Values and commas must alternate: `12 34` fails at the 3, and `12,` for want of a second
  // value. A blank text or a lone comment gives an empty list.
  std::vector<Value> All() {
    std::vector<Value> out;
    SkipBlanks();
    if (AtEnd()) return out;
    for (;;) {
      out.push_back(One());
      SkipBlanks();
      if (AtEnd()) return out;
      if (s_[p_] != ',') FailAt(place_, "expected ',' between values, not '" + std::string(1, s_[p_]) + "'");
      ++p_;
      SkipBlanks();
      if (AtEnd()) FailAt(place_, "a value is missing after the last ','");
    }
  }

 private:
  // Asked only between values, so a ';' inside quotes stays part of the text.
  bool AtEnd() const { return p_ >= s_.size() || s_[p_] == ';'; }
  void SkipBlanks() {
    while (p_ < s_.size() && IsBlank(s_[p_])) ++p_;
  }

  Value One() {
    const char c = s_[p_];
    if (c == '"') return Text();
    if (c == '\'') return Char();
    if (c == '@') return Mark();
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') return NumberOrPair();
    if (IsWordChar(c)) return WordOrRef();
    FailAt(place_, std::string("unexpected character '") + c + "'");
  }

  // Starts on the opening quote and ends just past the closing one. A backslash at the very end of
  // the line leaves the loop and is reported as a missing quote.
  std::string QuotedText() {
    std::string out;
    for (++p_; p_ < s_.size() && s_[p_] != '"'; ++p_) {
      if (s_[p_] != '\\') {
        out += s_[p_];
        continue;
      }
      if (++p_ >= s_.size()) break;
      if (s_[p_] == 'n') out += '\n';
      else if (s_[p_] == '"' || s_[p_] == '\\') out += s_[p_];
      else FailAt(place_, std::string("unknown escape '\\") + s_[p_] + "' (only \\\" \\\\ and \\n)");
    }
    if (p_ >= s_.size()) FailAt(place_, "a text without its closing quote");
    ++p_;
    return out;
  }

  Value Text() {
    Value v;
    v.kind = Value::kText;
    v.text = QuotedText();
    return v;
  }

  Value Char() {
    if (p_ + 2 >= s_.size() || s_[p_ + 2] != '\'') FailAt(place_, "a character is written 'c'");
    Value v;
    v.kind = Value::kChar;
    v.number = static_cast<unsigned char>(s_[p_ + 1]);
    p_ += 3;
    return v;
  }

  std::string Word() {
    const size_t b = p_;
    while (p_ < s_.size() && IsWordChar(s_[p_])) ++p_;
    return s_.substr(b, p_ - b);
  }

  Value Mark() {
    ++p_;
    Value v;
    v.kind = Value::kMark;
    v.text = Word();
    if (v.text.empty()) FailAt(place_, "'@' must be followed by a mark's name");
    return v;
  }

  // Takes the whole run of word characters first, so `12ab` is refused rather than read as 12. For
  // `0x1A` only `1A` is parsed, and the 2 added for the prefix brings `used` to the full length of
  // 4. A number too big for 64 bits makes stoll throw, which sets `used` to 0 and ends in the same
  // refusal. Leading zeros stay decimal: 010 is 10.
  int64_t Number() {
    const size_t b = p_;
    if (s_[p_] == '-') ++p_;
    while (p_ < s_.size() && IsWordChar(s_[p_])) ++p_;
    const std::string digits = s_.substr(b, p_ - b);
    const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    size_t used = 0;
    int64_t n = 0;
    try {
      n = hex ? std::stoll(digits.substr(2), &used, 16) : std::stoll(digits, &used, 10);
      if (hex) used += 2;
    } catch (const std::exception&) {
      used = 0;
    }
    if (used != digits.size() || digits == "-" || (hex && digits.size() == 2)) FailAt(place_, "not a number: " + digits);
    return n;
  }

  Value NumberOrPair() {
    Value v;
    v.number = Number();
    if (p_ < s_.size() && s_[p_] == ':') {
      ++p_;
      // The second number must start with a digit, so `4:-7` is refused.
      if (p_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[p_])))
        FailAt(place_, "a pair is written x:y with two numbers");
      v.kind = Value::kPair;
      v.second = Number();
    }
    return v;
  }

  Value WordOrRef() {
    Value v;
    v.kind = Value::kWord;
    v.text = Word();
    // The colon must touch both sides: `npc :Mira` ends the word before the colon, and `npc: Mira`
    // fails for want of a name.
    if (p_ >= s_.size() || s_[p_] != ':') return v;
    ++p_;
    v.kind = Value::kRef;
    v.refKind = Lower(v.text);
    if (p_ < s_.size() && s_[p_] == '"') v.text = QuotedText();
    else v.text = Word();
    if (v.text.empty()) FailAt(place_, "'" + v.refKind + ":' must be followed by a name");
    return v;
  }

  const std::string& s_;
  const SourcePlace& place_;
  size_t p_ = 0;
};

// Splits "[kind \"name\"]".
void ReadHeader(const std::string& line, const SourcePlace& place, SourceBlock* block) {
  // The last ']' ends the header, so a quoted name may contain one.
  const size_t close = line.rfind(']');
  const std::string after = close == std::string::npos ? "" : Trim(line.substr(close + 1));
  if (close == std::string::npos || (!after.empty() && after[0] != ';'))
    FailAt(place, "a block header is [kind \"name\"]");
  const std::string inside = Trim(line.substr(1, close - 1));
  size_t p = 0;
  while (p < inside.size() && IsWordChar(inside[p])) ++p;
  block->kind = Lower(inside.substr(0, p));
  if (block->kind.empty()) FailAt(place, "a block header names its kind: [kind \"name\"]");
  const std::vector<Value> rest = ReadValues(inside.substr(p), place);
  if (rest.size() > 1 || (rest.size() == 1 && rest[0].kind != Value::kText))
    FailAt(place, "a block's name is one quoted text: [" + block->kind + " \"name\"]");
  // `[npc ""]` counts as named although its name is empty; `[npc]` does not.
  block->named = rest.size() == 1;
  if (block->named) block->name = rest[0].text;
  block->place = place;
}

bool IsGridHeader(const std::string& line) {
  if (line.size() < 2 || line.back() != ':') return false;
  for (size_t i = 0; i + 1 < line.size(); ++i)
    if (!IsWordChar(line[i])) return false;
  return true;
}

// In `if not flag flag:Open` the first word read is `not`, which sets negated; then `flag` becomes
// the name and flag:Open its operand. A `do` line has no negation, so there `not` would be taken
// as the mnemonic.
ScriptLine ReadScriptLine(const std::string& line, const std::string& verb, const SourcePlace& place) {
  ScriptLine s;
  s.place = place;
  s.verb = verb;
  std::string rest = Trim(line.substr(verb.size()));
  size_t p = 0;
  while (p < rest.size() && IsWordChar(rest[p])) ++p;
  s.name = Lower(rest.substr(0, p));
  if (verb != "do" && s.name == "not") {
    s.negated = true;
    rest = Trim(rest.substr(p));
    for (p = 0; p < rest.size() && IsWordChar(rest[p]);) ++p;
    s.name = Lower(rest.substr(0, p));
  }
  if (s.name.empty()) FailAt(place, "'" + verb + "' must be followed by " + (verb == "do" ? "a mnemonic" : "a condition"));
  s.operands = ReadValues(rest.substr(p), place);
  return s;
}

// The key line or script line `line` into the block.
void ReadBodyLine(const std::string& line, const SourcePlace& place, SourceBlock* block) {
  size_t p = 0;
  while (p < line.size() && IsWordChar(line[p])) ++p;
  const std::string first = Lower(line.substr(0, p));
  const bool scriptVerb = first == "if" || first == "when" || first == "do";
  if (scriptVerb && (p == line.size() || IsBlank(line[p]))) {
    block->script.push_back(ReadScriptLine(line, first, place));
    return;
  }
  // Only blanks may stand between the key and the first '=', so `a b = 1` is refused.
  const size_t eq = line.find('=');
  if (first.empty() || eq == std::string::npos || Trim(line.substr(p, eq - p)).size() > 0)
    FailAt(place, "expected key = values, a script line (if, when, do) or a grid (name:)");
  block->keys.push_back({place, first, ReadValues(line.substr(eq + 1), place)});
}

}  // namespace

void FailAt(const SourcePlace& place, const std::string& why) { throw BuildError(place.Text() + ": " + why); }

std::string Describe(const Value& v) {
  switch (v.kind) {
    case Value::kNumber: return "the number " + std::to_string(v.number);
    case Value::kPair: return "the pair " + std::to_string(v.number) + ":" + std::to_string(v.second);
    case Value::kText: return "the text \"" + v.text + "\"";
    case Value::kChar: return std::string("the character '") + char(v.number) + "'";
    case Value::kWord: return "the word " + v.text;
    case Value::kRef: return v.refKind + ":" + v.text;
    case Value::kMark: return "@" + v.text;
  }
  return "a value";
}

std::vector<Value> ReadValues(const std::string& text, const SourcePlace& place) { return Lexer(text, place).All(); }

std::vector<SourceBlock> ReadSourceBlocks(const std::string& text, const std::string& file) {
  std::vector<SourceBlock> blocks;
  std::istringstream in(text);
  std::string raw;
  Grid* grid = nullptr;
  for (int n = 1; std::getline(in, raw); ++n) {
    const SourcePlace place{file, n};
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string line = Trim(raw);
    // Inside a grid even a line that starts with ';' or looks like a key is a row; only a blank
    // line or a '[' ends it.
    if (grid != nullptr && !line.empty() && line[0] != '[') {
      grid->rows.push_back(line);
      continue;
    }
    grid = nullptr;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      blocks.emplace_back();
      ReadHeader(line, place, &blocks.back());
      continue;
    }
    if (blocks.empty()) FailAt(place, "lines before the first block header [kind \"name\"]");
    if (IsGridHeader(line)) {
      blocks.back().grids.push_back({place, Lower(line.substr(0, line.size() - 1)), {}});
      // This points into a vector of the last block. It is reset before another block or grid is
      // added, so growth of those vectors cannot leave it dangling.
      grid = &blocks.back().grids.back();
      continue;
    }
    ReadBodyLine(line, place, &blocks.back());
  }
  return blocks;
}

}  // namespace databuild
