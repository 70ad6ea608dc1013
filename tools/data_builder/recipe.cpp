/*
 * Parses the builder's key = value text and gives typed access to the result. ParseRecipe cuts the
 * text into lines, ParseLine splits one at its '=' and calls ReadValue for each value, which
 * decides the kind by the first character. RecipeReader then wraps one parsed line and converts
 * values on request, so a wrong kind or count is found when an operation asks for it. Every
 * failure ends in FailAt, which throws with the source and line number.
 */
#include "tools/data_builder/recipe.h"

#include <cctype>
#include <sstream>

#include "tools/data_builder/build_error.h"

namespace databuild {
namespace {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

[[noreturn]] void FailAt(const std::string& where, int line, const std::string& problem) {
  std::ostringstream m;
  m << where << ":" << line << ": " << problem;
  throw BuildError(m.str());
}

// Reads one value starting at text[*pos]; leaves *pos after it.
RecipeValue ReadValue(const std::string& text, size_t* pos, const std::string& where, int line) {
  RecipeValue v;
  size_t p = *pos;
  // The caller must have skipped blanks and checked that a character is left.
  const char c = text[p];
  if (c == '"') {
    v.kind = RecipeValue::kString;
    for (++p; p < text.size() && text[p] != '"'; ++p) {
      // A backslash takes the next character as it is, so \" puts a quote into the string, but \n
      // gives the letter n and not a line break.
      if (text[p] == '\\' && p + 1 < text.size()) ++p;
      v.text += text[p];
    }
    if (p >= text.size()) FailAt(where, line, "string without its closing quote");
    *pos = p + 1;
  } else if (c == '\'') {
    // Exactly one character between the quotes, without escapes. It becomes an integer, 'A' being
    // 65, so it fits wherever a number is expected.
    if (p + 2 >= text.size() || text[p + 2] != '\'') FailAt(where, line, "character value must be 'c'");
    v.kind = RecipeValue::kInt;
    v.number = static_cast<unsigned char>(text[p + 1]);
    *pos = p + 3;
  } else if (c == '#') {
    size_t e = p + 1;
    while (e < text.size() && std::isxdigit(static_cast<unsigned char>(text[e]))) ++e;
    const std::string hex = text.substr(p + 1, e - p - 1);
    if (hex.size() != 6 && hex.size() != 8) FailAt(where, line, "colour must be #RRGGBB or #RRGGBBAA");
    const uint32_t raw = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    v.kind = RecipeValue::kColour;
    // Alpha is written last but stored first: #11223380 becomes 0x80112233. Six digits mean fully
    // opaque.
    v.number = hex.size() == 6 ? (0xFF000000u | raw) : ((raw >> 8) | (raw << 24));
    *pos = e;
  } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
    // Letters are taken along too, so that 12px is refused as a whole instead of reading as 12
    // with something left over.
    size_t e = p + 1;
    while (e < text.size() && std::isalnum(static_cast<unsigned char>(text[e]))) ++e;
    const std::string digits = text.substr(p, e - p);
    try {
      size_t used = 0;
      const bool hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
      v.number = hex ? std::stoll(digits.substr(2), &used, 16) : std::stoll(digits, &used, 10);
      // The count from stoll starts after the 0x, so the prefix is added before comparing with the
      // full length. Hex takes no sign: -0x10 is read as decimal, stops at the x and is refused.
      if (hex) used += 2;
      if (used != digits.size()) throw std::invalid_argument(digits);
    } catch (const std::exception&) {
      FailAt(where, line, "not a number: " + digits);
    }
    *pos = e;
  } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
    size_t e = p;
    while (e < text.size() && (std::isalnum(static_cast<unsigned char>(text[e])) || text[e] == '_')) ++e;
    v.kind = RecipeValue::kWord;
    v.text = Lower(text.substr(p, e - p));
    *pos = e;
  } else {
    FailAt(where, line, std::string("unexpected character '") + c + "'");
  }
  return v;
}

RecipeLine ParseLine(const std::string& raw, const std::string& where, int line) {
  // The first '=' splits the line, so later ones may stand inside strings.
  const size_t eq = raw.find('=');
  if (eq == std::string::npos) FailAt(where, line, "expected key = values");
  RecipeLine out;
  out.key = Lower(Trim(raw.substr(0, eq)));
  out.lineNumber = line;
  if (out.key.empty()) FailAt(where, line, "missing key before '='");
  const std::string rest = raw.substr(eq + 1);
  size_t p = 0;
  for (;;) {
    while (p < rest.size() && std::isspace(static_cast<unsigned char>(rest[p]))) ++p;
    // Tested before each value and again after it. A key without values and a comma at the end are
    // therefore both accepted, and a ';' inside a string is not a comment because ReadValue has
    // already passed it.
    if (p >= rest.size() || rest[p] == ';') break;
    out.values.push_back(ReadValue(rest, &p, where, line));
    while (p < rest.size() && std::isspace(static_cast<unsigned char>(rest[p]))) ++p;
    if (p >= rest.size() || rest[p] == ';') break;
    if (rest[p] != ',') FailAt(where, line, "expected ',' between values");
    ++p;
  }
  return out;
}

}  // namespace

std::vector<RecipeLine> ParseRecipe(const std::string& text, const std::string& where,
                                    const std::string& stopLine, size_t* consumed) {
  std::vector<RecipeLine> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  size_t used = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string t = Trim(raw);
    if (!stopLine.empty() && t == stopLine) {
      if (consumed) *consumed = number;
      return lines;
    }
    used = number;
    if (t.empty() || t[0] == ';') continue;
    lines.push_back(ParseLine(raw, where, number));
  }
  // A stop line that was asked for must exist; reaching the end without it is an error at the last
  // line.
  if (!stopLine.empty()) FailAt(where, number, "missing the line '" + stopLine + "'");
  if (consumed) *consumed = used;
  return lines;
}

// All typed readers go through here, so an index past the end becomes an error with the line's
// place. Messages count values from 1.
const RecipeValue& RecipeReader::At(size_t i) const {
  if (i >= line_.values.size()) {
    std::ostringstream m;
    m << "'" << line_.key << "' needs at least " << (i + 1) << " values";
    Fail(m.str());
  }
  return line_.values[i];
}

// Does not return, which is why the readers can end in it without a result.
void RecipeReader::Fail(const std::string& problem) const { FailAt(where_, line_.lineNumber, problem); }

void RecipeReader::ExpectCount(size_t least, size_t most) const {
  if (Count() < least || Count() > most) {
    std::ostringstream m;
    m << "'" << line_.key << "' takes " << least;
    if (most != least) m << " to " << most;
    m << " values, not " << Count();
    Fail(m.str());
  }
}

int RecipeReader::Int(size_t i) const {
  const RecipeValue& v = At(i);
  if (v.kind != RecipeValue::kInt) Fail("value " + std::to_string(i + 1) + " of '" + line_.key + "' must be a number");
  return static_cast<int>(v.number);
}

// A plain number is refused even if written in hex; a colour needs its '#' or one of the four
// words. They were lower-cased while parsing, so Key works as well as key.
uint32_t RecipeReader::Colour(size_t i) const {
  const RecipeValue& v = At(i);
  if (v.kind == RecipeValue::kColour) return static_cast<uint32_t>(v.number);
  if (v.kind == RecipeValue::kWord) {
    if (v.text == "key") return kKeyColour;
    if (v.text == "clear") return 0x00000000u;
    if (v.text == "black") return 0xFF000000u;
    if (v.text == "white") return 0xFFFFFFFFu;
  }
  Fail("value " + std::to_string(i + 1) + " of '" + line_.key + "' must be a colour (#RRGGBB, #RRGGBBAA, key, clear)");
}

std::string RecipeReader::String(size_t i) const {
  const RecipeValue& v = At(i);
  if (v.kind != RecipeValue::kString) Fail("value " + std::to_string(i + 1) + " of '" + line_.key + "' must be a \"string\"");
  return v.text;
}

std::string RecipeReader::Word(size_t i) const {
  const RecipeValue& v = At(i);
  if (v.kind != RecipeValue::kWord) Fail("value " + std::to_string(i + 1) + " of '" + line_.key + "' must be a word");
  return v.text;
}

}  // namespace databuild
