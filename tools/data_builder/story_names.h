// The names of the story while it compiles: every record's name and UID
// by kind, and the map marks (a name for one cell of one level). Sources
// refer to records by name (`item:"Short sword"`, `level:Hills`) and to
// cells by mark (`@village_lever`); this resolves both, and refuses what
// the game could not tell apart: UID 0, one UID for two records of any
// kinds (the story keeps one index over all of them), one name for two
// records of a kind (levels, maps and regions compared without regard to
// case, as the game looks them up), and one mark name twice.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "tools/data_builder/source_lines.h"

namespace databuild {

enum class SymbolKind { kRegion, kMap, kLevel, kFlag, kQuest, kGroup, kItem, kNpc, kMonster, kTrigger };

// "region", "map", ...: the word a reference is written with.
const char* SymbolWord(SymbolKind kind);

struct Symbol {
  SymbolKind kind;
  std::string name;
  uint32_t uid = 0;
  SourcePlace place;
};

struct Mark {
  std::string name;
  uint32_t level = 0;  // UID
  int32_t x = 0, y = 0;
  SourcePlace place;
  uint32_t Cell() const { return uint32_t(x) | uint32_t(y) << 16; }
};

class StoryNames {
 public:
  void Add(SymbolKind kind, const std::string& name, uint32_t uid, const SourcePlace& place);
  const Symbol* Find(SymbolKind kind, const std::string& name) const;
  const Symbol* FindUid(uint32_t uid) const;

  // The UID `v` names as a record of kind `want`: a reference of that kind
  // by name, or a number that is the UID of such a record; refuses
  // anything else, naming `what`.
  uint32_t Resolve(const Value& v, SymbolKind want, const SourcePlace& at, const std::string& what) const;

  void AddMark(const Mark& mark);
  // The mark `v` names (`@name`); refuses anything else.
  const Mark& MarkOf(const Value& v, const SourcePlace& at, const std::string& what) const;

 private:
  static std::string Key(SymbolKind kind, const std::string& name);
  std::map<std::pair<SymbolKind, std::string>, Symbol> byName_;
  std::map<uint32_t, Symbol> byUid_;
  std::map<std::string, Mark> marks_;
};

}  // namespace databuild
