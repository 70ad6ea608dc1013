/*
 * Keeps two indexes over one set of records, by kind and name and by UID, so that a source may
 * refer to a record either way, and a separate table of marks. Add and AddMark fill them and
 * refuse clashes, naming both places. Resolve and MarkOf search only what has been added so far,
 * so records and marks must be entered before anything that refers to them is resolved.
 */
#include "tools/data_builder/story_names.h"

#include "tools/data_builder/archive_rules.h"
#include "tools/story/record_check.h"

namespace databuild {
namespace {

// Indexed by the SymbolKind value, so the order must match the enum: kLevel is 2 and gives
// "level".
constexpr const char* kWords[] = {"region", "map", "level", "flag", "quest", "group", "item", "npc", "monster", "trigger"};

// World::FindLevel compares region, map and level names without regard to case.
bool FoldsCase(SymbolKind kind) {
  return kind == SymbolKind::kRegion || kind == SymbolKind::kMap || kind == SymbolKind::kLevel;
}

std::string Named(const Symbol& s) { return std::string(SymbolWord(s.kind)) + " \"" + s.name + "\""; }

}  // namespace

const char* SymbolWord(SymbolKind kind) { return kWords[int(kind)]; }

// Add and Find must both go through here; if only one of them folded the name, a level entered as
// Hills would not be found as hills.
std::string StoryNames::Key(SymbolKind kind, const std::string& name) {
  return FoldsCase(kind) ? FoldedName(name) : name;
}

void StoryNames::Add(SymbolKind kind, const std::string& name, uint32_t uid, const SourcePlace& place) {
  const Symbol symbol{kind, name, uid, place};
  if (uid == 0) FailAt(place, Named(symbol) + " has UID 0, which the game reads as none");
  auto same = byUid_.find(uid);
  if (same != byUid_.end())
    FailAt(place, Named(symbol) + " has the UID " + story::Hex(uid) + " of " + Named(same->second) + " (" +
                      same->second.place.Text() + "); UIDs are unique across every kind of record");
  auto ins = byName_.emplace(std::make_pair(kind, Key(kind, name)), symbol);
  if (!ins.second)
    FailAt(place, Named(symbol) + " is named like the one at " + ins.first->second.place.Text() +
                      (FoldsCase(kind) ? " (the game finds these names without regard to case)" : ""));
  // Reached only when both checks have passed, so the two indexes hold the same records.
  byUid_.emplace(uid, symbol);
}

const Symbol* StoryNames::Find(SymbolKind kind, const std::string& name) const {
  auto it = byName_.find({kind, Key(kind, name)});
  return it == byName_.end() ? nullptr : &it->second;
}

const Symbol* StoryNames::FindUid(uint32_t uid) const {
  auto it = byUid_.find(uid);
  return it == byUid_.end() ? nullptr : &it->second;
}

uint32_t StoryNames::Resolve(const Value& v, SymbolKind want, const SourcePlace& at, const std::string& what) const {
  const std::string word = SymbolWord(want);
  if (v.kind == Value::kNumber) {
    // The range is tested before the cast, which keeps only 32 bits: 4294967297 would otherwise be
    // looked up as UID 1.
    const Symbol* s = v.number > 0 && v.number <= 0xFFFFFFFF ? FindUid(uint32_t(v.number)) : nullptr;
    if (s == nullptr || s->kind != want) FailAt(at, what + ": " + Describe(v) + " is the UID of no " + word);
    return s->uid;
  }
  if (v.kind != Value::kRef || v.refKind != word)
    FailAt(at, what + " names a " + word + " (" + word + ":Name), not " + Describe(v));
  const Symbol* s = Find(want, v.text);
  if (s == nullptr) FailAt(at, what + ": there is no " + word + " \"" + v.text + "\"");
  return s->uid;
}

void StoryNames::AddMark(const Mark& mark) {
  auto ins = marks_.emplace(mark.name, mark);
  if (!ins.second) FailAt(mark.place, "the mark " + mark.name + " is also at " + ins.first->second.place.Text());
}

const Mark& StoryNames::MarkOf(const Value& v, const SourcePlace& at, const std::string& what) const {
  if (v.kind != Value::kMark) FailAt(at, what + " is a map mark (@name), not " + Describe(v));
  auto it = marks_.find(v.text);
  if (it == marks_.end()) FailAt(at, what + ": no map has the mark @" + v.text);
  return it->second;
}

}  // namespace databuild
