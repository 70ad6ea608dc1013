// The maps: maps/legend.txt, the one legend every map shares, and
// maps/*.map, each one map and its levels drawn as character grids.
//
//   [legend]
//   ground = '.', background, 2              ; grass
//   ground = '=', background, 14, tile, 5    ; a bridge over water
//   things = '.'                             ; nothing
//   things = 'D', object, 55                 ; the closed door
//   things = '#', walls16, 1, 6, 6, 6, 6     ; set, four pieces
//
//   [map "Village"]
//   uid = 0x1101
//   music = "music/village.xm", 0           ; optional
//
//   [level "Village"]
//   uid = 0x1201
//   kind = 0                                 ; the light noise, 0..5
//   exit = east, level:Hills, @hills_west    ; side, level, arrival mark
//   encounter = monster:Wolf, 1              ; levelMatched 0 or 1
//   mark = 'L', village_lever                ; a marks-grid letter's name
//   ground:          things:          decorations:   shades:   marks:
//   (rows)           (rows)           (optional)     (optional) (optional)
//
// Each grid is its rows up to a blank line, all as wide and as many as the
// ground's (1..150 cells a side, what the map block tables hold). Ground
// characters may set the background and tile, things the trees, walls,
// object and animated object, decorations and shades their own layer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/data_builder/source_lines.h"
#include "tools/data_builder/story_context.h"

namespace databuild {

class Legend {
 public:
  // Refuses a value a layer cannot hold, a layer a grid does not draw, a
  // sheet the archive lacks and a character given twice in a grid.
  static Legend Read(const SourceBlock& block, const ArchiveView& archive);
  // What `c` puts into a cell of that grid; refuses a character it lacks.
  const LevelCell& At(const std::string& grid, char c, const SourcePlace& at) const;

 private:
  std::map<std::string, std::map<char, LevelCell>> grids_;
};

// One map file, its names declared and its marks registered; exits and
// encounters wait for LinkMap, once every record is declared.
struct MapDraft {
  story::Map map;
  std::vector<const SourceBlock*> levelBlocks;  // one per level, in order
};

MapDraft ReadMap(const std::vector<SourceBlock>& blocks, const Legend& legend, StoryContext* context);
// The levels' exits and encounters: a level and an arrival mark on it that
// the hero can stand on (and not cell 0:0, which means no exit), a monster.
void LinkMap(MapDraft* draft, const StoryContext& context);

}  // namespace databuild
