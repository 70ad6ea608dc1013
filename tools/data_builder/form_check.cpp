/*
 * Checks form files line by line and throws BuildError at the first thing refused. CheckForms
 * folds the names of all members into one set, gives each .def member to a fresh FormChecker and
 * to the check for named controls, and ends with the search for missing variants. FormChecker
 * scans a line into a TagLine, holds its attributes against the rule table and then updates the
 * state of the page: control count, object names, hotkey bits and the open SELECTION. Some faults
 * show only once a page is over, so the next PAGE or the end of the file closes it through
 * FinishPage.
 */
#include "tools/data_builder/form_check.h"

#include <algorithm>
#include <sstream>

#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/build_error.h"
#include "ui/def_scan.h"

namespace databuild {
namespace {

struct Attr {
  std::string name;
  std::string value;
  bool hasValue = false;
  bool unclosed = false;
};

struct TagLine {
  int tag = kDefNoTag;
  std::string name;
  std::vector<Attr> attrs;

  // The first attribute of that name (any case), or null.
  const Attr* Find(const std::string& key) const {
    // The first match decides: with X given twice, the earlier value counts, while CheckAttributes
    // still visits both. The pointer leads into attrs and is good as long as that vector is
    // unchanged.
    for (const Attr& a : attrs) {
      if (FoldedName(a.name) == FoldedName(key)) return &a;
    }
    return nullptr;
  }
  bool Has(const std::string& key) const {
    const Attr* a = Find(key);
    return a != nullptr && a->hasValue;
  }
  std::string Get(const std::string& key, const std::string& fallback) const {
    const Attr* a = Find(key);
    return a != nullptr && a->hasValue ? a->value : fallback;
  }
  int32_t Int(const std::string& key, int32_t fallback) const {
    const Attr* a = Find(key);
    return a != nullptr && a->hasValue ? ParseDefInt(a->value.data(), a->value.size()) : fallback;
  }
};

const std::vector<std::string> kControlCommon = {"X", "Y", "Z", "WIDTH", "HEIGHT", "ALIGN",
                                                 "NOHEIGHT", "HOTKEY", "KEYFOCUS"};

struct TagRule {
  int tag;
  bool control;
  std::vector<std::string> own;
  bool usesFont;
};

// RuleOf falls back on the last entry, so the list has to end with a tag that takes no attributes
// and is no control. Lists folds both sides, which is why the mixed case of NextBmp does no harm.
const std::vector<TagRule> kRules = {
    {kDefPage, false, {"NAME", "IMG", "ALIGN", "FONT", "WIDTH"}, false},
    {kDefEmpty, true, {"PAGE"}, false},
    {kDefButton, true, {"TITLE", "FONT", "PAGE", "OBJNAME"}, true},
    {kDefCheck, true, {"TITLE", "FONT", "VAR", "IMG", "VALUE", "STATENUM", "PAGE", "OBJNAME", "FOCUS"}, true},
    {kDefRuler, true, {}, false},
    {kDefText, true, {"TITLE", "FONT", "OBJNAME"}, true},
    {kDefSelectLine, true, {"TITLE", "FONT", "VALUE", "VAR", "IMG"}, true},
    {kDefSelection, true, {"TITLE", "FONT", "VAR"}, true},
    {kDefOption, false, {"TITLE", "VALUE", "IMG", "NextBmp"}, false},
    {kDefBitmap, true, {"IMG", "SPR", "PAGE", "PHASE", "OBJNAME"}, false},
    {kDefConst, false, {}, false},
    {kDefSlider, true, {"SPR", "FONT", "PAGE", "OBJNAME", "VAR", "FOCUS"}, true},
    {kDefKeyFocus, false, {}, false},
};

const TagRule& RuleOf(int tag) {
  for (const TagRule& r : kRules) {
    if (r.tag == tag) return r;
  }
  return kRules.back();
}

bool Lists(const std::vector<std::string>& names, const std::string& name) {
  const std::string folded = FoldedName(name);
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return FoldedName(n) == folded; });
}

// Scanner spans are offsets into the line; they are copied into strings here, so a TagLine can
// outlive its line. pos carries on from the tag to the attributes, and a line without a tag
// returns with none.
TagLine Scan(const std::string& line) {
  TagLine t;
  DefSpan name;
  size_t pos = 0;
  t.tag = ScanDefTag(line.data(), line.size(), &name, &pos);
  if (t.tag == kDefNoTag) return t;
  t.name = line.substr(name.start, name.length);
  DefAttrScan a;
  while (ScanDefAttr(line.data(), line.size(), &pos, &a)) {
    t.attrs.push_back(Attr{line.substr(a.name.start, a.name.length), line.substr(a.value.start, a.value.length),
                           a.hasValue, a.unclosed});
  }
  return t;
}

// The NAMEs of the file's pages, folded, as the reader would make them.
std::set<std::string> PageNames(const std::vector<std::string>& lines) {
  std::set<std::string> pages;
  for (const std::string& line : lines) {
    const TagLine t = Scan(line);
    if (t.tag == kDefPage) pages.insert(FoldedName(t.Get("NAME", "unnamed")));
  }
  return pages;
}

// The lines as the game splits them (at CR or LF), each with the number an
// editor shows.
std::vector<std::pair<int, std::string>> SplitLines(const std::string& text) {
  std::vector<std::pair<int, std::string>> out;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::istringstream parts(line);
    std::string part;
    while (std::getline(parts, part, '\r')) out.emplace_back(n, part);
  }
  return out;
}

// Walks one file from top to bottom and carries state between lines, so an instance serves a
// single Check call. names is held by reference and must outlive the checker.
class FormChecker {
 public:
  FormChecker(const std::string& where, const std::set<std::string>& names) : where_(where), names_(names) {}

  void Check(const std::string& text) {
    if (text.find('\0') != std::string::npos) Fail("a NUL byte: the game stops reading there");
    const std::vector<std::pair<int, std::string>> lines = SplitLines(text);
    // Page names are gathered before the walk, because a command may name a page further down.
    std::vector<std::string> bare;
    for (const auto& l : lines) bare.push_back(l.second);
    pages_ = PageNames(bare);
    RequireFile("ui/ui_check.spr", "the check box every form loads");
    RequireFile("ui/ui_radio.spr", "the radio button every form loads");
    for (const auto& l : lines) {
      line_ = l.first;
      Line(l.second);
    }
    FinishPage();
  }

 private:
  // An OPTION whose NextBmp needs a later control; whether one comes is known when the page ends,
  // so its line is kept for the message.
  struct Pending {
    int line;
    int selectionIndex;
  };

  // Reports line_, so a check made late must first set line_ back to the line at fault.
  [[noreturn]] void Fail(const std::string& why) const {
    throw BuildError(where_ + ":" + std::to_string(line_) + ": " + why);
  }

  void Line(const std::string& line) {
    if (line.size() > kDefMaxLine) {
      Fail("a line of " + std::to_string(line.size()) + " characters; the game skips lines over 2047 whole");
    }
    const TagLine t = Scan(line);
    const size_t first = line.find_first_not_of(" \t");
    // An unfinished tag scans as no tag, just like plain text; a '<' as the first character after
    // blanks tells the two apart.
    if (t.tag == kDefNoTag && first != std::string::npos && line[first] == '<') {
      Fail("the tag name runs to the end of the line: the game ignores the line (close it with '>')");
    }
    if (t.tag == kDefNoTag) return;
    if (t.tag == kDefUnknownTag) Fail("unknown tag <" + t.name + ">");
    CheckAttributes(t);
    if (!inPage_ && t.tag != kDefPage && t.tag != kDefConst) {
      Fail("<" + t.name + "> before the first PAGE: the game skips it");
    }
    const TagRule& rule = RuleOf(t.tag);
    if (t.tag == kDefPage) return OnPage(t);
    if (t.tag == kDefOption) return OnOption(t);
    if (!rule.control) return;
    // A control without FONT takes the page's: after a PAGE with FONT="big", a TEXT without FONT
    // needs fonts/big.fnt.
    if (rule.usesFont) RequireFile("fonts/" + t.Get("FONT", pageFont_) + ".fnt", "its font");
    OnControl(t);
  }

  void CheckAttributes(const TagLine& t) {
    const TagRule& rule = RuleOf(t.tag);
    for (const Attr& a : t.attrs) {
      if (a.unclosed) Fail("the quoted value of " + a.name + " is not closed");
      if (a.name.empty()) Fail("an attribute without a name");
      // CONST names are free, so it is spared the name and value tests, but unclosed quotes and
      // nameless attributes are refused for it too.
      if (t.tag == kDefConst) continue;
      if (!Lists(rule.own, a.name) && !(rule.control && Lists(kControlCommon, a.name))) {
        Fail("<" + t.name + "> has no attribute " + a.name);
      }
      if (!a.hasValue) Fail(a.name + " without '=' and a value counts as absent");
    }
  }

  void RequireFile(const std::string& name, const std::string& what) const {
    if (names_.count(FoldedName(name)) == 0) Fail("'" + name + "' (" + what + ") is not in the archive");
  }
  // A file attribute: absent or empty means none.
  void RequireNamedFile(const TagLine& t, const std::string& key, const std::string& fallback) const {
    const std::string name = t.Get(key, fallback);
    if (!name.empty()) RequireFile(name, key);
  }

  void CheckCommand(const TagLine& t) const {
    if (!t.Has("PAGE")) return;
    const std::string command = t.Get("PAGE", "");
    // Commands starting with '*' are meant for the screen and have no page to look up; an empty
    // command is looked up like a page name.
    if (!command.empty() && command[0] == '*') return;
    if (pages_.count(FoldedName(command)) == 0) {
      Fail("PAGE=\"" + command + "\" names no page of this file (screen commands start with '*')");
    }
  }

  void OnPage(const TagLine& t) {
    // The old page must be closed first: FinishPage reads controls_ and the selection state that
    // the lines below reset. optionsMayJoin_ is left alone, since it speaks of the whole file.
    FinishPage();
    inPage_ = true;
    pageFont_ = t.Get("FONT", "font1");
    pageWidth_ = t.Int("WIDTH", -1);
    controls_ = 0;
    objNames_.clear();
    hotkeys_ = 0;
    selectionLine_ = 0;
    RequireNamedFile(t, "IMG", "");
  }

  void OnOption(const TagLine& t) {
    if (selectionLine_ == 0) {
      Fail(optionsMayJoin_ ? "OPTION on a page without a SELECTION: it would join one of an earlier page"
                           : "OPTION without a SELECTION before it");
    }
    ++selectionOptions_;
    RequireNamedFile(t, "IMG", "");
    // NextBmp hands the picture to the control after the SELECTION, so it matters just when it is
    // nonzero and there is an IMG.
    if (t.Int("NextBmp", 0) != 0 && !t.Get("IMG", "").empty()) pending_.push_back(Pending{line_, selectionIndex_});
  }

  void OnControl(const TagLine& t) {
    CheckCommand(t);
    CheckNames(t);
    if (t.tag == kDefSelection) {
      // An earlier SELECTION is judged before its line and option count are overwritten.
      // selectionIndex_ is taken before controls_ goes up, so it counts from 0.
      FinishSelection();
      selectionLine_ = line_;
      selectionIndex_ = controls_;
      selectionOptions_ = 0;
      optionsMayJoin_ = true;
    }
    ++controls_;
    const TagRule& rule = RuleOf(t.tag);
    if (Lists(rule.own, "FOCUS")) RequireNamedFile(t, "FOCUS", "");
    // A missing IMG means the default check sprite, whereas an empty IMG asks for no file.
    if (t.tag == kDefCheck || t.tag == kDefSelectLine) RequireNamedFile(t, "IMG", "ui/ui_check.spr");
    if (t.tag == kDefRuler) RequireFile("ruler.zbm", "the ruler's picture");
    if (t.tag == kDefButton && !t.Has("PAGE")) Fail("BUTTON without PAGE: it reports the empty command");
    if (t.tag == kDefBitmap) CheckBitmap(t);
    if (t.tag == kDefSlider) CheckSlider(t);
    if (t.tag == kDefEmpty) CheckEmpty(t);
  }

  void CheckNames(const TagLine& t) {
    if (t.Has("OBJNAME") && !objNames_.insert(FoldedName(t.Get("OBJNAME", ""))).second) {
      Fail("OBJNAME \"" + t.Get("OBJNAME", "") + "\" is used twice on this page");
    }
    // The two low bits count, each to be used once per page: after HOTKEY=1, HOTKEY=2 passes,
    // while HOTKEY=3 shares bit 1 and is refused. Higher bits are ignored.
    const int32_t bits = t.Int("HOTKEY", 0) & 3;
    if (bits & hotkeys_) Fail("HOTKEY bit " + std::to_string(bits & hotkeys_) + " is used twice on this page");
    hotkeys_ |= bits;
  }

  void CheckBitmap(const TagLine& t) const {
    if (t.Get("IMG", "").empty() && t.Get("SPR", "").empty()) Fail("BITMAP without IMG and SPR shows nothing");
    RequireNamedFile(t, "IMG", "");
    if (t.Get("IMG", "").empty()) RequireNamedFile(t, "SPR", "");
  }

  void CheckSlider(const TagLine& t) const {
    if (t.Get("SPR", "").empty()) Fail("SLIDER without SPR shows nothing");
    RequireNamedFile(t, "SPR", "");
  }

  void CheckEmpty(const TagLine& t) const {
    if (!t.Has("PAGE")) return;
    // X and HEIGHT default to -1 and so must be given, but WIDTH may come from the page: under a
    // PAGE with WIDTH=240, an EMPTY with X=0 and HEIGHT=20 passes.
    if (t.Int("X", -1) < 0 || t.Int("WIDTH", pageWidth_) <= 0 || t.Int("HEIGHT", -1) <= 0) {
      Fail("EMPTY with a command needs X >= 0, WIDTH > 0 and HEIGHT > 0, or it can never be tapped");
    }
  }

  void FinishSelection() {
    if (selectionLine_ != 0 && selectionOptions_ == 0) {
      line_ = selectionLine_;
      Fail("SELECTION without OPTION");
    }
  }

  void FinishPage() {
    const int here = line_;
    FinishSelection();
    for (const Pending& p : pending_) {
      // controls_ is now the page's total. A SELECTION that is the third control has index 2; if
      // it is the last, 2 + 1 >= 3 refuses it, and with a fourth control 3 >= 4 does not hold.
      if (p.selectionIndex + 1 >= controls_) {
        line_ = p.line;
        Fail("NextBmp, but no control follows its SELECTION on the page to take the picture");
      }
    }
    pending_.clear();
    selectionLine_ = 0;
    line_ = here;
  }

  std::string where_;
  const std::set<std::string>& names_;
  std::set<std::string> pages_;
  int line_ = 0;
  bool inPage_ = false;
  std::string pageFont_;
  int32_t pageWidth_ = -1;
  int controls_ = 0;
  std::set<std::string> objNames_;
  int32_t hotkeys_ = 0;
  int selectionLine_ = 0;  // the page's latest SELECTION, 0 for none
  int selectionIndex_ = 0;
  int selectionOptions_ = 0;
  bool optionsMayJoin_ = false;  // an earlier page had a SELECTION
  std::vector<Pending> pending_;
};

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void CheckFormFile(const std::string& text, const std::string& where, const std::set<std::string>& names) {
  FormChecker(where, names).Check(text);
}

void CheckFormVariants(const std::set<std::string>& names) {
  for (const std::string& name : names) {
    std::string base;
    if (EndsWith(name, "_480.def")) base = name.substr(0, name.size() - 8);
    if (EndsWith(name, "_q.def")) base = name.substr(0, name.size() - 6);
    if (base.empty()) continue;
    for (const char* variant : {".def", "_480.def", "_q.def"}) {
      if (names.count(base + variant) == 0) {
        throw BuildError(name + ": the screens choose among three variants; '" + base + variant +
                         "' is missing");
      }
    }
  }
}

namespace {

// Forms whose screen looks controls up by name (the shop every tick, the
// level-up and statistics screens for every text they show).
struct NamedControls {
  const char* form;
  std::vector<std::string> objNames;
};
// Forms and control names here are compared as they stand with folded text, so new entries have to
// be written in folded form.
const NamedControls kNamedControls[] = {
    {"menus/inv/shop_buy.def", {"leftbutton", "rightbutton"}},
    {"menus/inv/shop_sell.def", {"leftbutton", "rightbutton"}},
    {"menus/level/level.def",
     {"hth", "lev", "exp", "dex", "str", "knw", "res", "def", "gold", "armoridx", "shieldidx", "message"}},
    {"menus/inv/inv.def", {"leftbutton", "rightbutton"}},
};

}  // namespace

void CheckNamedControls(const std::string& form, const std::string& text, const std::string& where) {
  for (const NamedControls& n : kNamedControls) {
    if (FoldedName(form) != n.form) continue;
    std::set<std::string> found;
    for (const auto& l : SplitLines(text)) {
      const TagLine t = Scan(l.second);
      if (t.Has("OBJNAME")) found.insert(FoldedName(t.Get("OBJNAME", "")));
    }
    for (const std::string& name : n.objNames) {
      if (!found.count(name)) throw BuildError(where + ": no control named \"" + name + "\": the screen needs it");
    }
  }
}

void CheckForms(const std::vector<Member>& members) {
  std::set<std::string> names;
  // All names go in before the first form is checked, since a form may refer to a member that
  // comes later.
  for (const Member& m : members) names.insert(FoldedName(m.name));
  for (const Member& m : members) {
    if (!EndsWith(FoldedName(m.name), ".def")) continue;
    const std::string text(m.bytes.begin(), m.bytes.end());
    CheckFormFile(text, m.source, names);
    CheckNamedControls(m.name, text, m.source);
  }
  CheckFormVariants(names);
}

}  // namespace databuild
