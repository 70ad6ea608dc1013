/*
 * Turns the text of action and effect files into typed key lines and stops with a BuildError at
 * the first one that breaks a rule. FileScanner does the syntax: it splits lines, folds keys and
 * resolves keywords to numbers. ActionChecker judges an action line by line, while EffectChecker
 * needs the whole list, since the type decides which keys are legal. Both look names up in a set
 * of folded member names built beforehand. CheckActionAnimations is a separate pass that scans the
 * action files again, because the sprites depend on who plays the action.
 */
#include "tools/data_builder/action_check.h"

#include <cstdint>
#include <map>
#include <sstream>

#include "combat/combat_action.h"
#include "combat/effect_keys.h"
#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/build_error.h"

namespace databuild {
namespace {

// A keyword is stored as kNumber, so later checks cannot tell it from the same value written in
// digits. kNone is an empty slot between commas, which still counts as a value.
struct Value {
  enum Kind { kNone, kNumber, kText } kind = kNone;
  int64_t number = 0;
  std::string text;
};

struct KeyLine {
  int line = 0;
  std::string key;  // folded
  std::vector<Value> values;
};

using Symbols = std::map<std::string, int32_t>;

// The table ends at an entry whose name is null. Names are folded here and again at lookup, so
// keywords match in any case.
Symbols SymbolsOf(const IniSymbolEntry* table) {
  Symbols s;
  for (; table->name != nullptr; ++table) s[FoldedName(table->name)] = table->value;
  return s;
}

// The cast matters: std::isalnum is undefined for a negative char, which a byte above 127 can be.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The lines of one file as the game's parser reads them.
class FileScanner {
 public:
  // `symbols` is kept by reference and must outlive the scanner.
  FileScanner(const std::string& where, const std::string& stem, const Symbols& symbols)
      : where_(where), stem_(FoldedName(stem)), symbols_(symbols) {}

  std::vector<KeyLine> Scan(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    std::vector<KeyLine> lines;
    bool inSection = false;
    // The counter is a member so that Fail, called from deep inside Values or Keywords, names the
    // current line. After the loop it no longer points at a key line, so later checks pass
    // KeyLine::line to FailAt.
    for (line_ = 1; std::getline(in, raw); ++line_) {
      // Cuts the carriage return of a CRLF file; without one, find gives npos and substr keeps the
      // whole line.
      const std::string line = raw.substr(0, raw.find('\r'));
      if (line.empty() || line[0] == ';') continue;
      if (line[0] == '[') {
        const size_t close = line.find(']');
        // For "[hit]" the bracket is at 4, so the 3 characters from 1 are the name; without a ']'
        // the rest of the line is taken.
        inSection = FoldedName(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)) == stem_;
        if (!inSection) Fail("the game reads only the section [" + stem_ + "], named like the file");
        continue;
      }
      const size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      // Any other section has already failed, so this catches keys above the first header.
      if (!inSection) Fail("a key line before [" + stem_ + "]: the game does not read it");
      lines.push_back(KeyLine{line_, FoldedName(Trim(line.substr(0, eq))), Values(line.substr(eq + 1))});
    }
    return lines;
  }

  [[noreturn]] void Fail(const std::string& why) const { FailAt(line_, why); }
  [[noreturn]] void FailAt(int line, const std::string& why) const {
    throw BuildError(where_ + ":" + std::to_string(line) + ": " + why);
  }

 private:
  std::vector<Value> Values(const std::string& text) {
    std::vector<Value> values;
    size_t p = 0;
    for (;;) {
      while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
      // After a comma this drops the open slot: "5, ; note" is one value, while "5," ends in an
      // empty slot and is two.
      if (p < text.size() && text[p] == ';') break;  // a comment: no more values
      values.push_back(ReadValue(text, &p));
      while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
      if (p >= text.size()) break;
      if (text[p] == ';') {
        if (text.find(',', p) != std::string::npos) Fail("a comma in a trailing comment starts another value");
        break;
      }
      if (text[p] != ',') Fail("'" + text.substr(p) + "' after a value");
      ++p;
    }
    // A bare "key=" has read one empty slot; clearing it makes the count 0. "key=," keeps its two
    // empty slots.
    if (values.size() == 1 && values[0].kind == Value::kNone) values.clear();
    return values;
  }

  Value ReadValue(const std::string& t, size_t* p) {
    Value v;
    const size_t start = *p;
    // `*p` stays put, so Values finds the comma or the end itself.
    if (start >= t.size() || t[start] == ',') return v;
    const char c = t[start];
    if (c == '"') {
      // The next quote ends the text even after a backslash, since escapes are resolved later, on
      // the piece cut out.
      const size_t close = t.find('"', start + 1);
      if (close == std::string::npos) Fail("an unclosed quote");
      v.kind = Value::kText;
      v.text = Unescape(t.substr(start + 1, close - start - 1));
      *p = close + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '#') {
      size_t end = start + 1;
      while (end < t.size() && (std::isxdigit(static_cast<unsigned char>(t[end])) || t[end] == 'x')) ++end;
      const std::string digits = t.substr(start, end - start);
      v.kind = Value::kNumber;
      // Base 0 lets the prefix choose: "0x1F" is 31, "010" is octal 8, "-5" is decimal. "#ff"
      // loses its '#' and is read as hexadecimal, 255.
      v.number = c == '#' ? std::stoll(digits.substr(1), nullptr, 16) : std::stoll(digits, nullptr, 0);
      *p = end;
    } else if (IsNameChar(c)) {
      v.kind = Value::kNumber;
      v.number = Keywords(t, p);
    } else {
      Fail(std::string("a value the game reads as 0: '") + c + "'");
    }
    return v;
  }

  // Keywords ORed with '|' or blanks.
  int64_t Keywords(const std::string& t, size_t* p) {
    int64_t bits = 0;
    for (;;) {
      size_t end = *p;
      while (end < t.size() && IsNameChar(t[end])) ++end;
      const std::string name = t.substr(*p, end - *p);
      auto it = symbols_.find(FoldedName(name));
      if (it == symbols_.end()) Fail("unknown keyword " + name + " (the game reads it as 0)");
      // The table holds int32_t, so a negative entry is sign-extended and makes the 64-bit result
      // negative.
      bits |= it->second;
      while (end < t.size() && (t[end] == ' ' || t[end] == '\t' || t[end] == '|')) ++end;
      *p = end;
      // Another name character means another keyword, so digits after a keyword are looked up as a
      // name too. Otherwise `*p` rests on the comma, the ';' or whatever Values must refuse.
      if (end >= t.size() || !IsNameChar(t[end])) return bits;
    }
  }

  static std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      // Two pairs are escapes and other backslashes stay: "a\b" is unchanged, but "a\new" becomes
      // 'a', a line break and "ew".
      if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == 'n')) {
        out += s[i + 1] == 'n' ? '\n' : '\\';
        ++i;
      } else {
        out += s[i];
      }
    }
    return out;
  }

  std::string where_, stem_;
  const Symbols& symbols_;
  int line_ = 0;
};

// An archive name the game asks for, as the builder folds member names.
bool InArchive(const std::set<std::string>& names, const std::string& name) {
  // The set must already hold folded names, or a member with capitals would never match.
  return names.count(FoldedName(name)) != 0;
}

// ---- action files -------------------------------------------------------------------

const ActionKey* FindActionKey(const std::string& folded) {
  for (int i = 0; i < kActionKeyCount; ++i) {
    if (FoldedName(kActionKeys[i].name) == folded) return &kActionKeys[i];
  }
  return nullptr;
}

// One checker serves one file, because showResults_ counts across its lines.
class ActionChecker {
 public:
  ActionChecker(const FileScanner& scan, const std::set<std::string>& names) : scan_(scan), names_(names) {}

  void Check(const KeyLine& l) {
    const ActionKey* key = FindActionKey(l.key);
    if (key == nullptr) scan_.FailAt(l.line, "unknown key '" + l.key + "' (ShowResult, Effect, Animation, Sound)");
    const int n = int(l.values.size());
    // A negative maskIndex marks a key with a fixed count. Otherwise the values from the mask on
    // may be left out: maskIndex 4 with valueCount 5 accepts 4 or 5 values.
    const int least = key->maskIndex < 0 ? key->valueCount : key->maskIndex;
    // This must precede the value checks, which index l.values without testing its size.
    if (n < least || n > key->valueCount) {
      scan_.FailAt(l.line, std::string(key->name) + " takes " + std::to_string(least) +
                               (least == key->valueCount ? "" : " or " + std::to_string(key->valueCount)) +
                               " values, not " + std::to_string(n));
    }
    if (key->maskIndex < 0) {
      if (++showResults_ > 1) scan_.FailAt(l.line, "ShowResult given twice: the game reads the first");
      return Range(l, 0, 0, INT32_MAX, "ShowResult");
    }
    Range(l, key->startIndex, 0, INT32_MAX, "a start frame");
    // An omitted mask passes, but an empty slot in its place has the kind kNone and Range refuses
    // it.
    if (n > key->maskIndex) Range(l, key->maskIndex, 0, 7, "a mask");
    const std::string which = key->name;
    if (which == "Sound") return Sound(l);
    // A closed range can stand for the two keywords as long as their values are neighbours.
    Range(l, 0, ON_SPRITE1, ON_SPRITE2, "a target (ON_SPRITE1 or ON_SPRITE2)");
    if (which == "Effect") return Effect(l);
    // Whether a sprite has this animation depends on the fighters, so CheckActionAnimations
    // decides that.
    Text(l, 2, "the animation's name");
  }

 private:
  // Both ends are allowed, and the message counts values from 1 while `i` counts from 0. The
  // comparison is in 64 bits, so an oversized number fails instead of wrapping into range.
  void Range(const KeyLine& l, int i, int64_t lo, int64_t hi, const std::string& what) const {
    const Value& v = l.values[size_t(i)];
    if (v.kind != Value::kNumber) scan_.FailAt(l.line, "value " + std::to_string(i + 1) + " is " + what + ": a number");
    if (v.number < lo || v.number > hi) {
      scan_.FailAt(l.line, what + " of " + std::to_string(v.number) + " (" + std::to_string(lo) + ".." +
                               std::to_string(hi) + ")");
    }
  }
  // The reference points into `l`, so it lives no longer than that line's values.
  const std::string& Text(const KeyLine& l, int i, const std::string& what) const {
    const Value& v = l.values[size_t(i)];
    if (v.kind != Value::kText) scan_.FailAt(l.line, "value " + std::to_string(i + 1) + " is " + what + ": a quoted name");
    return v.text;
  }
  void Sound(const KeyLine& l) const {
    Range(l, 1, 0, 255, "a volume");
    const std::string& wav = Text(l, 2, "the sound file");
    // "none" is matched by exact spelling: "None" would be looked up in the archive like any file
    // name.
    if (wav != "none" && !InArchive(names_, wav)) scan_.FailAt(l.line, "'" + wav + "' is not in the archive");
  }
  void Effect(const KeyLine& l) const {
    if (l.values[2].kind != Value::kNumber) scan_.FailAt(l.line, "value 3 is a duration: a number");
    const std::string& name = Text(l, 3, "the effect's name");
    if (name != "none" && !InArchive(names_, "effects/" + name + ".txt")) {
      scan_.FailAt(l.line, "the effect '" + name + "' (effects/" + name + ".txt) is not in the archive");
    }
  }

  const FileScanner& scan_;
  const std::set<std::string>& names_;
  int showResults_ = 0;
};

// ---- effect files -------------------------------------------------------------------

struct EffectKeyInfo {
  // With `text` and `place` both false the key takes one number, and `fallback` is its default.
  bool text = false;
  bool place = false;
  int32_t fallback = 0;
  const char* textName = nullptr;  // texts: the key as the tables spell it, and its default
  const char* textFallback = nullptr;
};

// `type` indexes the table unchecked, so the caller tests its range first.
std::map<std::string, EffectKeyInfo> KeysOfType(int32_t type) {
  std::map<std::string, EffectKeyInfo> keys;
  const EffectTypeKeys& t = kEffectTypeKeys[type];
  for (int i = 0; i < t.intCount; ++i) {
    // Unnamed entries must be skipped: a std::string cannot be built from a null name.
    if (t.ints[i].name != nullptr) keys[FoldedName(t.ints[i].name)] = EffectKeyInfo{false, false, t.ints[i].fallback};
  }
  for (int i = 0; i < t.textCount; ++i) {
    keys[FoldedName(t.texts[i].name)] = EffectKeyInfo{true, false, 0, t.texts[i].name, t.texts[i].fallback};
  }
  if (t.place) keys["place"] = EffectKeyInfo{false, true, 0};
  // Type is added for all effects, or Line would refuse the very line that chose the type.
  keys["type"] = EffectKeyInfo{false, false, EffectType::PIXELWAVE};
  return keys;
}

// seen_ and places_ fill up during Check, so a second call on the same object would report keys as
// given twice.
class EffectChecker {
 public:
  EffectChecker(const FileScanner& scan, const std::vector<KeyLine>& lines, const std::set<std::string>& names)
      : scan_(scan), lines_(lines), names_(names) {}

  // The order matters: the type selects the keys, then Line proves the shape of the values and
  // counts the Place points, which Rules and SpriteFiles rely on.
  void Check() {
    // A Type that is not a number falls back to PIXELWAVE here, and 4294967296 is narrowed to 0;
    // Line still refuses such a line.
    type_ = Single("type", EffectType::PIXELWAVE);
    if (type_ < 0 || type_ >= EffectType::kCount) scan_.FailAt(LineOf("type"), "Type " + std::to_string(type_) + " makes nothing (0..18)");
    keys_ = KeysOfType(type_);
    for (const KeyLine& l : lines_) Line(l);
    Rules();
    SpriteFiles();
  }

 private:
  std::string TypeName() const { return kEffectTypeKeys[type_].keyword; }

  int LineOf(const std::string& key) const {
    for (const KeyLine& l : lines_) {
      if (l.key == key) return l.line;
    }
    return lines_.empty() ? 1 : lines_.front().line;
  }
  int64_t Single(const std::string& key, int64_t fallback) const {
    for (const KeyLine& l : lines_) {
      if (l.key == key && !l.values.empty() && l.values[0].kind == Value::kNumber) return l.values[0].number;
    }
    return fallback;
  }
  // An absent key yields the default of the file's type, so Rules judges defaults as well; a key
  // the type lacks counts as 0.
  int64_t Value_(const std::string& key) const {
    auto it = keys_.find(key);
    return Single(key, it == keys_.end() ? 0 : it->second.fallback);
  }

  void Line(const KeyLine& l) {
    auto it = keys_.find(l.key);
    if (it == keys_.end()) scan_.FailAt(l.line, "'" + l.key + "' is not a key of " + TypeName());
    const EffectKeyInfo& info = it->second;
    // Place may repeat, so it leaves before the duplicate test.
    if (info.place) return Place(l);
    if (!seen_.insert(l.key).second) scan_.FailAt(l.line, l.key + " given twice: the game reads the first");
    if (l.values.size() != 1) scan_.FailAt(l.line, l.key + " takes one value");
    const Value::Kind want = info.text ? Value::kText : Value::kNumber;
    if (l.values[0].kind != want) scan_.FailAt(l.line, l.key + (info.text ? " is a quoted name" : " is a number"));
    // The range covers signed and unsigned spellings of the same 32 bits: -1 and 4294967295 both
    // pass.
    if (!info.text && (l.values[0].number < INT32_MIN || l.values[0].number > UINT32_MAX)) {
      scan_.FailAt(l.line, l.key + " does not fit 32 bits");
    }
  }
  void Place(const KeyLine& l) {
    if (++places_ > kMaxPlacePoints) scan_.FailAt(l.line, "more than 256 Place points: the game reads 256");
    if (l.values.size() != 2 || l.values[0].kind != Value::kNumber || l.values[1].kind != Value::kNumber) {
      scan_.FailAt(l.line, "Place takes two numbers, x and y");
    }
  }

  bool UsesPath() const {
    if (!kEffectTypeKeys[type_].place) return false;
    const std::string t = TypeName();
    // rfind at position 0 is a prefix test, so it takes in all keywords that start with
    // PARTICLESYS. These and GHOST need a path only when Move is not 0.
    if (t.rfind("PARTICLESYS", 0) == 0 || t == "GHOST") return Value_("move") != 0;
    return true;
  }

  void Rules() const {
    if (TypeName() == "EARTHSHAKE" && Value_("shakesize") < 1) {
      scan_.FailAt(LineOf("shakesize"), "ShakeSize below 1 shakes nothing");
    }
    if (TypeName() == "COLORCHANGER" && Value_("mode") != 0 && Value_("mode") != 1) {
      scan_.FailAt(LineOf("mode"), "a COLORCHANGER needs Mode 0 or 1 (without it the fade never ends)");
    }
    if (keys_.count("nsteps") && Value_("nsteps") > kMaxPathSteps) {
      scan_.FailAt(LineOf("nsteps"), "Nsteps above 32767");
    }
    // With Nsteps=10 on such a type, one Place line is refused and two pass; with Nsteps=0 no
    // points are needed.
    if (UsesPath() && Value_("nsteps") > 0 && places_ < 2) {
      scan_.FailAt(LineOf("nsteps"), "a path of Nsteps > 0 needs at least two Place points");
    }
  }

  // Sprite files are mandatory: one the archive lacks stops the game, the
  // default ("kakukk" for particles and snakes) too.
  void SpriteFiles() const {
    // The map is ordered by folded key, so of several missing files the one with the
    // alphabetically first key is reported.
    for (const auto& k : keys_) {
      if (!k.second.text) continue;
      const KeyLine* line = Find(k.first);
      // Line has proved that a given key holds one text value. A text key in the table needs a
      // non-null default, as a std::string is built from it.
      const std::string name = line != nullptr ? line->values[0].text : k.second.textFallback;
      if (InArchive(names_, name)) continue;
      if (line != nullptr) scan_.FailAt(line->line, "'" + name + "' is not in the archive");
      scan_.FailAt(LineOf("type"), TypeName() + " without " + k.second.textName + " loads \"" + name +
                                       "\", which is not in the archive");
    }
  }
  const KeyLine* Find(const std::string& key) const {
    for (const KeyLine& l : lines_) {
      if (l.key == key) return &l;
    }
    return nullptr;
  }

  const FileScanner& scan_;
  const std::vector<KeyLine>& lines_;
  const std::set<std::string>& names_;
  int32_t type_ = 0;
  std::map<std::string, EffectKeyInfo> keys_;
  std::set<std::string> seen_;
  int places_ = 0;
};

std::string StemOf(const std::string& name) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  const size_t slash = name.rfind('/');
  const std::string file = name.substr(slash + 1);
  // Drops four characters unseen, so callers must pass a name that ends in ".txt".
  return file.substr(0, file.size() - 4);
}

// `folder` must be lower case and end in '/'. With "actions/" (8 characters) the name must be
// longer than 12, so "actions/.txt" fails and "actions/hit.txt" (15) passes. A further slash means
// a subfolder and fails.
bool Under(const std::string& name, const std::string& folder) {
  const std::string folded = FoldedName(name);
  return folded.rfind(folder, 0) == 0 && folded.size() > folder.size() + 4 &&
         folded.compare(folded.size() - 4, 4, ".txt") == 0 && folded.find('/', folder.size()) == std::string::npos;
}

}  // namespace

void CheckActionFile(const std::string& text, const std::string& where, const std::string& stem,
                     const std::set<std::string>& names) {
  const Symbols symbols = SymbolsOf(kActionSymbols);
  FileScanner scan(where, stem, symbols);
  ActionChecker check(scan, names);
  // Scan finishes before the first Check, so a syntax error at the end of the file is reported
  // ahead of an unknown key at its start.
  for (const KeyLine& l : scan.Scan(text)) check.Check(l);
}

void CheckEffectFile(const std::string& text, const std::string& where, const std::string& stem,
                     const std::set<std::string>& names) {
  const Symbols symbols = SymbolsOf(kEffectSymbols);
  FileScanner scan(where, stem, symbols);
  // The lines need a variable of their own, because the checker keeps a reference to them.
  const std::vector<KeyLine> lines = scan.Scan(text);
  EffectChecker(scan, lines, names).Check();
}

void CheckActionNamed(const std::string& name, const std::string& where, const std::set<std::string>& names) {
  if (name.empty() || name == "none") return;
  if (!InArchive(names, "actions/" + name + ".txt")) {
    throw BuildError(where + ": the action '" + name + "' (actions/" + name + ".txt) is not in the archive");
  }
}

namespace {

// Folds both sides, so case and '\' against '/' make no difference; the first match wins and null
// means none.
const Member* FindMember(const std::vector<Member>& members, const std::string& name) {
  const std::string folded = FoldedName(name);
  for (const Member& m : members) {
    if (FoldedName(m.name) == folded) return &m;
  }
  return nullptr;
}

std::string TextOf(const Member& m) { return std::string(m.bytes.begin(), m.bytes.end()); }

// The names a line asks of its sprite: "Damage" and "Back" on a posed hero
// once for each pose the hero may stand in (-1: no digit).
std::vector<std::string> AskedNames(const KeyLine& l, bool posed) {
  const std::string& name = l.values[2].text;
  const bool takesPose = l.values[0].number == ON_SPRITE2 && (name == "Damage" || name == "Back");
  if (!posed || !takesPose) return {name};
  // The plain name stays in the list for pose -1, so a posed "Damage" asks for five animations:
  // itself and one for each pose from 0 to 3.
  std::vector<std::string> out{name};
  for (int32_t pose = 0; pose <= 3; ++pose) out.push_back(name + kPoseDigits[pose]);
  return out;
}

// An ANIMTRAIL effect starts its target's animation of the effect's name.
bool IsTrail(const std::vector<Member>& members, const std::string& effect) {
  const Member* m = FindMember(members, "effects/" + effect + ".txt");
  // A missing effect simply counts as no trail here; ActionChecker::Effect is the one that reports
  // it.
  if (m == nullptr) return false;
  const Symbols symbols = SymbolsOf(kEffectSymbols);
  FileScanner scan(m->source, StemOf(m->name), symbols);
  for (const KeyLine& l : scan.Scan(TextOf(*m))) {
    // The first Type line with a value decides. A file without one falls through to false, in line
    // with the PIXELWAVE default.
    if (l.key == "type" && !l.values.empty()) return l.values[0].number == EffectType::ANIMTRAIL;
  }
  return false;
}

}  // namespace

std::set<std::string> SpriteAnimations(const std::string& sprText) {
  std::set<std::string> names;
  std::istringstream in(sprText);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (line.empty() || line[0] == ';' || eq == std::string::npos || FoldedName(Trim(line.substr(0, eq))) != "animation")
      continue;
    // Without an opening quote `close` is npos too, so the line adds no name. `Animation="Walk"`
    // adds "walk".
    const size_t open = line.find('"', eq), close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close != std::string::npos) names.insert(FoldedName(line.substr(open + 1, close - open - 1)));
  }
  return names;
}

// ActionChecker is not run here, so the value counts are tested again before a value is read.
void CheckActionAnimations(const std::vector<ActionPlay>& plays, const std::vector<Member>& members) {
  const Symbols symbols = SymbolsOf(kActionSymbols);
  for (const ActionPlay& play : plays) {
    const Member* action = FindMember(members, "actions/" + play.action + ".txt");
    if (action == nullptr) throw BuildError(play.who + ": the action '" + play.action + "' (actions/" + play.action + ".txt) is not in the archive");
    // Index 0 is sprite 1 and index 1 is sprite 2; `animations` and `target` use the same
    // numbering.
    const std::string* sprites[] = {&play.sprite1, &play.sprite2};
    std::set<std::string> animations[2];
    for (int i = 0; i < 2; ++i) {
      const Member* spr = FindMember(members, *sprites[i]);
      if (spr == nullptr) throw BuildError(play.who + ": the sprite " + *sprites[i] + " is not in the archive");
      animations[i] = SpriteAnimations(TextOf(*spr));
    }
    FileScanner scan(action->source, StemOf(action->name), symbols);
    for (const KeyLine& l : scan.Scan(TextOf(*action))) {
      // Whatever is not ON_SPRITE2 counts as sprite 1, a line without values too.
      const int target = !l.values.empty() && l.values[0].number == ON_SPRITE2 ? 1 : 0;
      std::vector<std::string> asked;
      if (l.key == "animation" && l.values.size() >= 3 && l.values[2].text != "none") {
        asked = AskedNames(l, play.posed && target == 1);
      } else if (l.key == "effect" && l.values.size() >= 4 && IsTrail(members, l.values[3].text)) {
        asked = {l.values[3].text};  // a trail plays the animation named like itself
      }
      for (const std::string& name : asked) {
        if (!animations[target].count(FoldedName(name)))
          scan.FailAt(l.line, "\"" + name + "\" is not an animation of " + *sprites[target] + " (" + play.who + ")");
      }
    }
  }
}

void CheckActionsAndEffects(const std::vector<Member>& members) {
  // The set is complete before a file is checked, so an action may name an effect or sound that
  // comes later in `members`.
  std::set<std::string> names;
  for (const Member& m : members) names.insert(FoldedName(m.name));
  for (const Member& m : members) {
    const std::string text(m.bytes.begin(), m.bytes.end());
    // Messages cite m.source, while the expected section name comes from m.name.
    if (Under(m.name, "actions/")) CheckActionFile(text, m.source, StemOf(m.name), names);
    if (Under(m.name, "effects/")) CheckEffectFile(text, m.source, StemOf(m.name), names);
  }
}

}  // namespace databuild
