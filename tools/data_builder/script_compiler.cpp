/*
 * Turns the parsed if, do and when lines of a story record into the conditions and actions the
 * game stores. Actions and Conditions each walk the same script and pick out their own verbs.
 * CompileAction finds the table row for the line's name and hands both to an ActionBuilder, which
 * fills the operands first and checks levels and cells afterwards. Names, marks and map cells come
 * from the shared StoryContext, while portals, flag stores and money actions are noted in uses_.
 * Errors go through FailAt, and the code after such a call relies on it not returning.
 */
#include "tools/data_builder/script_compiler.h"

#include <algorithm>

#include "tools/data_builder/block_fields.h"
#include "tools/data_builder/cell_facts.h"
#include "tools/data_builder/script_table.h"
#include "tools/story/record_check.h"

namespace databuild {
namespace {

// The actions that put a figure on a cell or send one there.
constexpr uint16_t kStandCodes[] = {517, 1026, 1028, 1283, 1285};
constexpr uint16_t kPortal = 1027;
constexpr uint16_t kFlagStore = 770;
constexpr uint16_t kGiveMoney = 259, kTakeMoney = 260, kWorkReward = 529;
// ORed into an action's operand b when the switched thing is an object; a wall leaves the bit
// clear.
constexpr uint32_t kObjectSwitch = 0x8000;

bool IsStandCode(uint16_t code) { return std::find(std::begin(kStandCodes), std::end(kStandCodes), code) != std::end(kStandCodes); }

// Accepts ASCII digits only, no sign and no empty word, so RawCondition can pass such a name to
// stoll without a parse error.
bool IsNumberWord(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A value that fills a u32 as it is: a number, a pair x:y, or _ for 0.
uint32_t Raw(const Value& v, const SourcePlace& at, const std::string& what) {
  if (v.kind == Value::kWord && v.text == "_") return 0;
  // Packs x into the low half and y into the high half: 3:5 becomes 3 + 5 * 65536 = 327683. Each
  // part is limited to 16 bits first, or a large x would spill into y.
  if (v.kind == Value::kPair) {
    Value part;
    part.number = v.number;
    NumberIn(part, at, what + "'s x", 0, 0xFFFF);
    part.number = v.second;
    NumberIn(part, at, what + "'s y", 0, 0xFFFF);
    return uint32_t(v.number) | uint32_t(v.second) << 16;
  }
  return uint32_t(NumberIn(v, at, what, 0, 0xFFFFFFFF));
}

// Relies on the SymbolKind values running without gaps from 0 to kTrigger; a kind added after
// kTrigger would not be found. On false, *kind is left untouched.
bool SymbolKindOf(const std::string& word, SymbolKind* kind) {
  for (int k = 0; k <= int(SymbolKind::kTrigger); ++k)
    if (word == SymbolWord(SymbolKind(k))) {
      *kind = SymbolKind(k);
      return true;
    }
  return false;
}

// One `do` line into an action: its operands by role, then the checks
// that need all of them.
class ActionBuilder {
 public:
  // The scope is the level assumed when no operand names one; 0 means no level is known. Context,
  // row and line are kept by reference and must outlive the builder.
  ActionBuilder(const StoryContext& context, const Mnemonic& row, const ScriptLine& line, uint32_t scope)
      : context_(context), row_(row), line_(line), scope_(scope) {}

  // The count is checked first because the loop indexes the operands without a bounds test. The
  // level checks come last because a level operand may follow the cell it applies to.
  story::Action Build() {
    const Role roles[] = {row_.a, row_.b, row_.c};
    uint32_t* slots[] = {&action_.a, &action_.b, &action_.c};
    action_.code = row_.code;
    CheckCount(roles);
    size_t next = 0;
    // An empty role consumes no operand: with roles in a and c only, the second operand written
    // goes to c and b keeps its default.
    for (int i = 0; i < 3; ++i)
      if (roles[i] != Role::kNone) *slots[i] = Operand(roles[i], line_.operands[next++], SlotName(i));
    if (next < line_.operands.size()) ReadText(line_.operands[next]);
    CheckLevels();
    return action_;
  }

 private:
  static std::string SlotName(int i) { return std::string("operand ") + "abc"[i]; }
  // A note is the one kind of text that may be left out.
  bool TextRequired() const { return row_.text != TextRole::kNone && row_.text != TextRole::kNote; }

  // With two roles filled, a row without text takes exactly 2 operands, one with a note 2 or 3,
  // and one with any other text exactly 3.
  void CheckCount(const Role (&roles)[3]) {
    const size_t slots = size_t(std::count_if(std::begin(roles), std::end(roles), [](Role r) { return r != Role::kNone; }));
    const size_t least = slots + (TextRequired() ? 1 : 0);
    const size_t most = slots + (row_.text != TextRole::kNone ? 1 : 0);
    const size_t n = line_.operands.size();
    if (n >= least && n <= most) return;
    FailAt(line_.place, std::string(row_.name) + " (" + std::to_string(row_.code) + ") takes " +
                            (least == most ? std::to_string(least) : std::to_string(least) + " or " + std::to_string(most)) +
                            " operands, not " + std::to_string(n));
  }

  uint32_t Operand(Role role, const Value& v, const std::string& what) {
    const StoryNames& names = context_.names;
    switch (role) {
      case Role::kItem: return names.Resolve(v, SymbolKind::kItem, line_.place, what);
      case Role::kNpc: return names.Resolve(v, SymbolKind::kNpc, line_.place, what);
      case Role::kNpcOrZero:
        // Only the plain number 0 skips the name lookup.
        return v.kind == Value::kNumber && v.number == 0 ? 0 : names.Resolve(v, SymbolKind::kNpc, line_.place, what);
      case Role::kMonster: return names.Resolve(v, SymbolKind::kMonster, line_.place, what);
      case Role::kFlag: return names.Resolve(v, SymbolKind::kFlag, line_.place, what);
      case Role::kQuest: return names.Resolve(v, SymbolKind::kQuest, line_.place, what);
      case Role::kLevel: return Level(names.Resolve(v, SymbolKind::kLevel, line_.place, what));
      case Role::kCell: return Cell(v, what);
      case Role::kSwitchCell: return SwitchCell(v, what);
      case Role::kAny: return Any(v, what);
      default: return Raw(v, line_.place, what);
    }
  }

  // Remembers the level so that LevelOfAction can use it for the cells of the same action.
  uint32_t Level(uint32_t uid) {
    levels_.push_back(uid);
    return uid;
  }

  // A level reference here also sets the action's level, and a mark gets the full cell checks. A
  // bare x:y is taken as a plain value, since nothing tells that it is meant as a cell.
  uint32_t Any(const Value& v, const std::string& what) {
    SymbolKind kind;
    if (v.kind == Value::kRef && SymbolKindOf(v.refKind, &kind)) {
      const uint32_t uid = context_.names.Resolve(v, kind, line_.place, what);
      return kind == SymbolKind::kLevel ? Level(uid) : uid;
    }
    if (v.kind == Value::kMark) return Cell(v, what);
    return Raw(v, line_.place, what);
  }

  // A mark knows its own level, while an x:y pair does not, so the two are kept in separate lists
  // and checked differently in CheckLevels.
  uint32_t Cell(const Value& v, const std::string& what) {
    if (v.kind == Value::kMark) {
      marks_.push_back(&context_.names.MarkOf(v, line_.place, what));
      return marks_.back()->Cell();
    }
    if (v.kind != Value::kPair) FailAt(line_.place, what + " is a cell: a mark (@name) or x:y, not " + Describe(v));
    rawCells_.push_back(Raw(v, line_.place, what));
    return rawCells_.back();
  }

  // The object-or-wall bit is not added yet: Build still assigns the slots after this returns,
  // which would overwrite a bit already set in b.
  uint32_t SwitchCell(const Value& v, const std::string& what) {
    switchMark_ = &context_.names.MarkOf(v, line_.place, what);
    marks_.push_back(switchMark_);
    return switchMark_->Cell();
  }

  // Every action text, notes included, must fit the pooled limit; sounds and musics must also name
  // an archive member.
  void ReadText(const Value& v) {
    const std::string& text = TextOf(v, line_.place, std::string(row_.name) + "'s text");
    CheckTextLength(text, true, line_.place, std::string(row_.name) + "'s text");
    if (row_.text == TextRole::kSound) NeedMember(context_.archive, text, line_.place, "the sound");
    if (row_.text == TextRole::kMusic) NeedMember(context_.archive, text, line_.place, "the music");
    if (row_.text == TextRole::kNote) action_.note = text;
    else action_.text = text;
  }

  // A named level wins over the scope. Naming the same level twice is fine, so 4 and 4 gives 4,
  // but 4 and 7 is refused.
  uint32_t LevelOfAction() const {
    uint32_t level = 0;
    for (uint32_t l : levels_) {
      if (level != 0 && l != level) FailAt(line_.place, std::string(row_.name) + " names two levels");
      level = l;
    }
    return level != 0 ? level : scope_;
  }

  void CheckLevels() {
    const uint32_t level = LevelOfAction();
    // With no level known, a mark may lie anywhere, but whether a figure can stand on it is still
    // tested, because the mark supplies its own level.
    for (const Mark* m : marks_) {
      if (level != 0 && m->level != level)
        FailAt(line_.place, "@" + m->name + " lies on another level than " + row_.name + "'s (" + m->place.Text() + ")");
      if (IsStandCode(row_.code) && !CellWalkable(context_.CellOf(*m)))
        FailAt(line_.place, "the hero or a figure cannot stand on @" + m->name + " (" + m->place.Text() + ")");
    }
    for (uint32_t cell : rawCells_) CheckRawCell(level, cell);
    if (switchMark_ != nullptr) action_.b |= SwitchBit(*switchMark_);
  }

  void CheckRawCell(uint32_t level, uint32_t cell) {
    // Without a level there is no map to hold the coordinates against, so the cell is accepted as
    // written.
    if (level == 0) return;
    const story::MapLevel& l = context_.Level(level);
    const int32_t x = int32_t(cell & 0xFFFF), y = int32_t(cell >> 16);
    // Must come before CellAt, which is then asked only for cells inside the map. Coordinates
    // start at 0, so on a level 20 wide the last valid x is 19.
    if (x >= l.width || y >= l.height) FailAt(line_.place, "the cell " + std::to_string(x) + ":" + std::to_string(y) + " lies outside " + l.name);
    if (IsStandCode(row_.code) && !CellWalkable(context_.CellAt(level, x, y)))
      FailAt(line_.place, "the hero or a figure cannot stand on the cell " + std::to_string(x) + ":" + std::to_string(y));
  }

  uint32_t SwitchBit(const Mark& m) const;

  const StoryContext& context_;
  const Mnemonic& row_;
  const ScriptLine& line_;
  uint32_t scope_;
  story::Action action_;
  std::vector<uint32_t> levels_;
  std::vector<const Mark*> marks_;
  std::vector<uint32_t> rawCells_;
  const Mark* switchMark_ = nullptr;
};

// Both states of the switched thing must be a value with its sheets, or
// the game would draw a sheet that is not there.
void CheckSwitchStates(uint32_t layer, uint32_t value, const SourcePlace& at, const ArchiveView& archive) {
  // Both states are tested whichever one the map holds now, since play can bring up the other. The
  // value is judged before its sheets are looked up.
  for (int state = 0; state < 2; ++state) {
    const uint32_t v = SwitchedValue(layer == kLayerWalls, value, state);
    const std::string problem = LayerValueProblem(layer, v);
    if (!problem.empty()) FailAt(at, "the switch's state " + std::to_string(state) + " would be " + std::to_string(v) + ": " + problem);
    for (const std::string& sheet : SheetsOf(layer, v)) NeedMember(archive, sheet, at, "the switch's state " + std::to_string(state));
  }
}

// Which switch a cell gets: its object (bit 15 set), else its plain wall.
uint32_t SwitchOf(const LevelCell& cell, const Mark& m, const SourcePlace& at, const ArchiveView& archive) {
  const bool object = HoldsSwitchObject(cell), wall = HoldsSwitchWall(cell);
  if (object && wall) FailAt(at, "@" + m.name + " holds an object and a wall: a switch there would be ambiguous");
  if (!object && !wall)
    FailAt(at, "@" + m.name + " holds no object or plain wall to switch (" + m.place.Text() + ")");
  // Exactly one of wall and object is true from here on. If the cell has an animated object, that
  // one is checked and the still object is not.
  if (wall) CheckSwitchStates(kLayerWalls, cell.walls, at, archive);
  else if (cell.animatedObject != 0) CheckSwitchStates(kLayerAnimatedObject, cell.animatedObject, at, archive);
  else CheckSwitchStates(kLayerObject, cell.object, at, archive);
  return object ? kObjectSwitch : 0;
}

uint32_t ActionBuilder::SwitchBit(const Mark& m) const {
  return SwitchOf(context_.CellOf(m), m, line_.place, context_.archive);
}

// Operands are taken as raw values without name lookup, and either may be omitted, leaving its
// field at the default.
story::Condition RawCondition(const ScriptLine& line) {
  // Six digits are enough to exceed the last kind and keep stoll from overflowing on a very long
  // number.
  const int64_t kind = std::stoll(line.name.substr(0, 6));
  if (kind < kFirstConditionKind || kind > kLastConditionKind)
    FailAt(line.place, "condition kind " + line.name + ": the game defines kinds 1..10 only");
  if (line.operands.size() > 2) FailAt(line.place, "a raw condition takes a and b");
  story::Condition c;
  c.kind = uint8_t(kind);
  if (line.operands.size() > 0) c.a = Raw(line.operands[0], line.place, "operand a");
  if (line.operands.size() > 1) c.b = Raw(line.operands[1], line.place, "operand b");
  return c;
}

}  // namespace

// The size is counted in bytes, and a text of exactly the limit passes.
void CheckTextLength(const std::string& text, bool pooled, const SourcePlace& at, const std::string& what) {
  const size_t limit = pooled ? kMaxPooledChars : kMaxTextChars;
  if (text.size() > limit)
    FailAt(at, what + " has " + std::to_string(text.size()) + " characters; " +
                   (pooled ? "a pooled text holds " : "a text holds ") + std::to_string(limit));
}

story::Condition ScriptCompiler::CompileCondition(const ScriptLine& line) const {
  story::Condition c;
  if (IsNumberWord(line.name)) {
    c = RawCondition(line);
  } else {
    const ConditionName* name = FindCondition(line.name);
    if (name == nullptr) FailAt(line.place, "no condition is named " + line.name);
    c.kind = name->kind;
    c.flags = name->flags;
    // Every form but kNone needs exactly one operand, which makes operands[0] valid in the cases
    // below.
    const size_t want = name->form == CondForm::kNone ? 0 : 1;
    if (line.operands.size() != want)
      FailAt(line.place, line.name + " takes " + std::to_string(want) + " operand" + (want == 1 ? "" : "s"));
    const StoryNames& names = context_.names;
    switch (name->form) {
      case CondForm::kItemA: c.a = names.Resolve(line.operands[0], SymbolKind::kItem, line.place, line.name); break;
      case CondForm::kFlagA: c.a = names.Resolve(line.operands[0], SymbolKind::kFlag, line.place, line.name); break;
      case CondForm::kNumberB:
        // Kind 9 is limited to 0..100; other kinds may use the full 32 bits.
        c.b = uint32_t(NumberIn(line.operands[0], line.place, line.name, 0, c.kind == 9 ? 100 : 0xFFFFFFFF));
        break;
      case CondForm::kMark: {
        const Mark& m = names.MarkOf(line.operands[0], line.place, line.name);
        c.a = m.level;
        c.b = m.Cell();
        const LevelCell& cell = context_.CellOf(m);
        // Uses the same tests as SwitchOf, so a condition cannot ask about a cell that has nothing
        // of that sort to switch.
        if (c.kind == 4 && !HoldsSwitchObject(cell)) FailAt(line.place, "@" + m.name + " holds no object to switch");
        if (c.kind == 5 && !HoldsSwitchWall(cell)) FailAt(line.place, "@" + m.name + " holds no plain wall to switch");
        break;
      }
      case CondForm::kNone: break;
    }
  }
  // Added last because the comparisons with kinds 4, 5 and 9 above need the bare kind. It applies
  // to raw and named conditions alike.
  if (line.negated) c.kind |= kConditionNot;
  return c;
}

// The level is the builder's scope. Uses are recorded only after Build succeeds, each with its
// source place so that a later message can point to the line.
story::Action ScriptCompiler::CompileAction(const ScriptLine& line, uint32_t level) const {
  const Mnemonic* row = FindMnemonic(line.name);
  if (row == nullptr) FailAt(line.place, "no action is named " + line.name);
  story::Action action = ActionBuilder(context_, *row, line, level).Build();
  if (action.code == kPortal) uses_->portals.push_back({action.a, line.place});
  if (action.code == kFlagStore) uses_->flagStores.push_back({action.a, action.b, action.c, line.place});
  if (action.code == kGiveMoney || action.code == kTakeMoney || action.code == kWorkReward)
    uses_->moneyNotices.push_back(line.place);
  return action;
}

// Skips do and when lines, so the whole script can be passed in; a when condition belongs to its
// action instead.
story::Expression ScriptCompiler::Conditions(const std::vector<ScriptLine>& script) const {
  story::Expression e;
  for (const ScriptLine& line : script)
    if (line.verb == "if") e.conditions.push_back(CompileCondition(line));
  return e;
}

std::vector<story::KeyedAction> ScriptCompiler::Actions(const std::vector<ScriptLine>& script, uint32_t level) const {
  std::vector<story::KeyedAction> out;
  bool afterDo = false;
  for (const ScriptLine& line : script) {
    if (line.verb == "do") {
      // Tested before the push so that the key, which is the action's index, fits 16 bits: 65535
      // actions get keys 0 to 65534.
      if (out.size() >= story::kMaxCount) FailAt(line.place, "more actions than a list of 65535 holds");
      out.push_back({uint16_t(out.size()), CompileAction(line, level)});
    } else if (line.verb == "when") {
      // Also protects out.back() when a script opens with a when line and the list is still empty.
      if (!afterDo) FailAt(line.place, "a when line follows the do line whose condition it is");
      story::Action& last = out.back().action;
      if (!ActionHasExpression(ActionShapeOf(last.code)))
        FailAt(line.place, "action " + std::to_string(last.code) + " takes no condition (only flag_test and switch)");
      last.expression.conditions.push_back(CompileCondition(line));
    }
    // Stays true after a when line, so several in a row add conditions to the same action; an if
    // line in between ends the run.
    afterDo = line.verb != "if";
  }
  return out;
}

}  // namespace databuild
