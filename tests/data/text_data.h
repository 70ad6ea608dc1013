// Test-side reading of the game's text data files (.spr, .fnt, .ini) by their
// syntax rules: ';' comments, [section] headers, key lines whose values are
// decimal, 0x and # hex, 'c' characters, "strings" and symbol names ORed with
// blanks or '|'; a repeated key fills the next occurrence of its section.
// Names that no symbol has are collected, because the game quietly reads them
// as 0 and a misspelt flag would go unnoticed.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/data/data_archive.h"

namespace datatest {

// Turns a text data file into lists of values that a test can look up by section, key and
// occurrence. Parse cuts the text into lines and keeps track of the section; AddKeyLine chooses
// the occurrence and splits the line at commas; ReadValue decides a value's type from its first
// character. Lookups afterwards go through Find, which the typed getters wrap. Section and key
// names are folded on storing and on looking up, but symbol names must match exactly. Nothing is
// thrown for an unknown symbol: it is listed, and a test has to ask for the list.
struct TextValue {
  // The default matters: text that fits no known form stays an integer 0.
  enum Kind { kInt, kString, kFixed } kind = kInt;
  int32_t number = 0;
  std::string text;
};

// Parse fills it and the const getters read it; a second Parse adds to what is there.
class TextData {
 public:
  using Symbols = std::map<std::string, int32_t>;

  // Keeps a reference to the table, so the table must outlive this object; a temporary map would
  // not.
  explicit TextData(const Symbols& symbols) : symbols_(symbols) {}

  void Parse(const std::string& text) {
    std::string section;
    size_t p = 0;
    // A zero byte ends the text even when more follows.
    while (p < text.size() && text[p] != '\0') {
      size_t e = p;
      while (e < text.size() && text[e] != '\r' && text[e] != '\n' && text[e] != '\0') ++e;
      const std::string line = text.substr(p, e - p);
      while (e < text.size() && (text[e] == '\r' || text[e] == '\n')) ++e;
      p = e;
      // A ';' starts a comment line in the first column alone; after blanks the line is still
      // searched for '='.
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        const size_t close = line.find(']');
        // For "[Start]" the bracket is at 6, so 5 characters from position 1 are taken. Without a
        // closing bracket the rest of the line is the name.
        section = Folded(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        continue;
      }
      const size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string key = line.substr(0, eq);
      while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
      AddKeyLine(section, Folded(key), line.substr(eq + 1));
    }
  }

  // The values of `key` in occurrence `occurrence` of the keys outside any
  // section (section "") or of a named one; null when absent.
  const std::vector<TextValue>* Find(const std::string& key, const std::string& section = "",
                                     size_t occurrence = 0) const {
    // Null means the key is absent; a key line without a value gives an empty list instead.
    auto s = sections_.find(Folded(section));
    if (s == sections_.end() || occurrence >= s->second.size()) return nullptr;
    auto k = s->second[occurrence].find(Folded(key));
    return k == s->second[occurrence].end() ? nullptr : &k->second;
  }
  size_t Occurrences(const std::string& key, const std::string& section = "") const {
    // Counting up to the first null is enough because AddKeyLine fills occurrences from 0 without
    // gaps.
    size_t n = 0;
    while (Find(key, section, n)) ++n;
    return n;
  }
  // Looks just at keys outside any section. A string or a '_' value gives the fallback, as an
  // absent one does.
  int32_t Int(const std::string& key, int32_t fallback, size_t value = 0, size_t occurrence = 0) const {
    const std::vector<TextValue>* v = Find(key, "", occurrence);
    return v && value < v->size() && (*v)[value].kind == TextValue::kInt ? (*v)[value].number : fallback;
  }
  // An absent key, a number and an empty string all come back as an empty text; use Find to tell
  // them apart.
  std::string String(const std::string& key, size_t value = 0, size_t occurrence = 0) const {
    const std::vector<TextValue>* v = Find(key, "", occurrence);
    return v && value < v->size() && (*v)[value].kind == TextValue::kString ? (*v)[value].text : std::string();
  }
  // In reading order, with repeats kept.
  const std::vector<std::string>& unknownSymbols() const { return unknown_; }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  using Keys = std::map<std::string, std::vector<TextValue>>;

  // Lines x=1, y=2, x=3 give occurrence 0 with x=1 and y=2, and occurrence 1 with x=3. A key left
  // without a value does not count as filled, so its next line goes into the same occurrence.
  void AddKeyLine(const std::string& section, const std::string& key, const std::string& rest) {
    std::vector<Keys>& occ = sections_[section];
    size_t n = 0;
    while (n < occ.size() && occ[n].count(key) && !occ[n][key].empty()) ++n;
    if (n == occ.size()) occ.emplace_back();
    std::vector<TextValue>& values = occ[n][key];
    size_t p = 0;
    for (;;) {
      while (p < rest.size() && (rest[p] == ' ' || rest[p] == '\t')) ++p;
      if (p >= rest.size() || rest[p] == ';') return;  // no value, as the game reads it
      // Adds one value per comma-separated field: "1,,2" gives 1, 0, 2, while a comma at the very
      // end adds nothing.
      values.push_back(ReadValue(rest, &p));
      // Searching from the end of the value keeps commas inside a string from splitting it.
      const size_t comma = rest.find(',', p);
      if (comma == std::string::npos) return;
      p = comma + 1;
    }
  }

  TextValue ReadValue(const std::string& s, size_t* pos) {
    TextValue v;
    size_t p = *pos;
    if (p >= s.size()) return v;
    const char c = s[p];
    // Finds the end of the run of allowed characters that begins at the value's start.
    auto spanOf = [&](const char* set) {
      size_t e = p;
      while (e < s.size() && std::string(set).find(s[e]) != std::string::npos) ++e;
      return e;
    };
    if (c == '0' && p + 1 < s.size() && s[p + 1] == 'x') {
      const size_t e = spanOf("0123456789xabcdefABCDEF");
      // A bare "0x" reads as 0, since stoul throws on an empty text. The cast lets flags with the
      // top bit set become negative numbers.
      v.number = int32_t(std::stoul(s.substr(p + 2, e - p - 2).empty() ? "0" : s.substr(p + 2, e - p - 2), nullptr, 16));
      *pos = e;
    } else if (c == '#') {
      const size_t e = spanOf("0123456789#abcdefABCDEF");
      v.number = int32_t(std::stoul(e > p + 1 ? s.substr(p + 1, e - p - 1) : "0", nullptr, 16));
      *pos = e;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
      const size_t e = spanOf("-0123456789");
      // Stays 0 when sscanf finds no number, as for a lone '-'.
      int parsed = 0;
      std::sscanf(s.substr(p, e - p).c_str(), "%d", &parsed);
      v.number = parsed;
      *pos = e;
    } else if (c == '\'') {
      // Takes the character's code, so 'A' is 65, and steps over three characters, both quotes
      // included.
      v.number = p + 1 < s.size() ? static_cast<unsigned char>(s[p + 1]) : 0;
      *pos = std::min(s.size(), p + 3);
    } else if (c == '_') {
      // The text is stepped over but not evaluated; number stays 0.
      v.kind = TextValue::kFixed;
      *pos = spanOf("-0123456789._");
    } else if (c == '"') {
      v.kind = TextValue::kString;
      size_t e = p + 1;
      for (; e < s.size() && s[e] != '"'; ++e) {
        if (s[e] == '\\' && e + 1 < s.size() && (s[e + 1] == 'n' || s[e + 1] == '\\')) {
          v.text += s[e + 1] == 'n' ? '\n' : '\\';
          ++e;
        } else {
          v.text += s[e];
        }
      }
      *pos = std::min(s.size(), e + 1);
    } else if (c == '{') {
      // Noted for the test to find; the rest of the line is dropped and the value is 0.
      problems_.push_back("multi-line value (not used by the demo data)");
      *pos = s.size();
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      size_t e = p;
      int32_t value = 0;
      for (;;) {
        const size_t b = e;
        while (e < s.size() && (std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '_')) ++e;
        // No name character here, such as at a comma or the end, finishes the list.
        if (e == b) break;
        const std::string name = s.substr(b, e - b);
        auto it = symbols_.find(name);
        // ALPHA_LAYER | RZ_ZOOMED gives 0x1 | 0x100 = 0x101; an unknown name adds no bits.
        if (it == symbols_.end()) unknown_.push_back(name);
        else value |= it->second;
        while (e < s.size() && (s[e] == ' ' || s[e] == '\t' || s[e] == '|')) ++e;
      }
      v.number = value;
      *pos = e;
    }
    return v;
  }

  const Symbols& symbols_;
  // Section, then occurrence, then key.
  std::map<std::string, std::vector<Keys>> sections_;
  std::vector<std::string> unknown_, problems_;
};

// The sprite flag names a .spr file may use.
inline const TextData::Symbols& SpriteFlagSymbols() {
  // Names worth 0 are listed so that they count as known. Some values repeat, such as 0x10 for
  // TRANS_COLOR and FLIPHORZ, so a number cannot be turned back into one name.
  static const TextData::Symbols s = {
      {"ALPHA_NONE", 0},          {"ALPHA_LAYER", 0x1},        {"ALPHA_PIXEL", 0x2},
      {"ALPHA_SEMI", 0x4},        {"ALPHA_AUTO", 0x8},         {"TRANS_NONE", 0},
      {"TRANS_COLOR", 0x10},      {"RZ_NONE", 0},              {"RZ_ZOOMED", 0x100},
      {"RZ_ROTOZOOMED", 0x200},   {"RZ_HQZOOMED", 0x800},      {"BLT_NORMAL", 0},
      {"BLT_LIGHTEN", 0x1000},    {"BLT_DYNAMIC", 0x4000},     {"BLT_DARKEN", 0x2000},
      {"FLIP_NONE", 0},           {"FLIP_HORIZONTAL", 0x10000}, {"FLIP_VERTICAL", 0x20000},
      {"FLIP_BOTH", 0x30000},     {"ROTATE_NONE", 0},          {"ROTATE_90", 0x100000},
      {"ROTATE_180", 0x200000},   {"ROTATE_270", 0x300000},    {"GRAB_TOP", 0},
      {"GRAB_LEFT", 0},           {"GRAB_BOTTOM", 0x1000000},  {"GRAB_RIGHT", 0x2000000},
      {"GRAB_HCENTER", 0x4000000}, {"GRAB_VCENTER", 0x8000000}, {"GRAB_TOPLEFT", 0},
      {"GRAB_CENTER", 0xC000000}, {"INVISIBLE", int32_t(0x80000000u)}, {"COLORCORRECT", 0x200000},
      {"GRAYSCALE", 0x10000},     {"FLIPHORZ", 0x10},          {"FLIPVERT", 0x20},
  };
  return s;
}

// These are choices, not bits: NORMAL and LIGHTS together would read as 3, which is MAGENTA. The
// static table lasts as long as the program, as TextData's reference needs.
inline const TextData::Symbols& FontModeSymbols() {
  static const TextData::Symbols s = {{"NORMAL", 1}, {"LIGHTS", 2}, {"MAGENTA", 3}, {"ALPHA", 4}};
  return s;
}

}  // namespace datatest
