// What one compile of the story knows besides the block at hand: the
// archive the story goes into (to check that files it names are there),
// the names and marks of every record, and the levels with their cells
// once the maps are read.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/data_builder/archive_rules.h"
#include "tools/data_builder/story_names.h"
#include "tools/story/map_writer.h"

namespace databuild {

struct ArchiveView {
  std::set<std::string> names;        // every member as FoldedName gives it
  std::vector<std::string> premades;   // gfx.ini's npcpremade list
  std::vector<std::string> backdrops;  // gfx.ini's combatbg list
  bool Has(const std::string& name) const { return names.count(FoldedName(name)) != 0; }
};

struct StoryContext {
  ArchiveView archive;
  StoryNames names;
  std::map<uint32_t, const story::MapLevel*> levels;  // by UID, once the maps are read

  const story::MapLevel& Level(uint32_t uid) const { return *levels.at(uid); }
  const LevelCell& CellAt(uint32_t level, int32_t x, int32_t y) const {
    const story::MapLevel& l = Level(level);
    return l.cells[size_t(y) * size_t(l.width) + size_t(x)];
  }
  const LevelCell& CellOf(const Mark& mark) const { return CellAt(mark.level, mark.x, mark.y); }
};

// Refuses, at `at`, a file the archive does not hold.
void NeedMember(const ArchiveView& archive, const std::string& name, const SourcePlace& at, const std::string& what);

}  // namespace databuild
