/*
 * Turns parsed map source blocks into story maps in two passes. ReadMap sizes each level from its
 * ground grid, merges the grids into its cells through the shared Legend, and declares the map,
 * level and mark names in the StoryContext. LinkMap runs afterwards, because an exit may point to
 * a level or mark declared later, and fills in exits and encounters. Problems go to FailAt with
 * the source place, so the reading code carries on only with values that passed their checks.
 */
#include "tools/data_builder/map_compiler.h"

#include <algorithm>

#include "tools/data_builder/block_fields.h"
#include "tools/data_builder/cell_facts.h"
#include "tools/story/record_check.h"

namespace databuild {
namespace {

constexpr int32_t kMaxSide = 150;  // the map block tables hold 50 blocks of 3 cells
constexpr int64_t kLastLevelKind = 5;
// The marks grid is not listed because its letters name places and put nothing into a cell.
// Legend::Read and ReadLevel both walk this list, so a new drawn grid has to be added here.
constexpr const char* kGridNames[] = {"ground", "things", "decorations", "shades"};
// The position in this list is the index into exitLevel and exitCell, so reordering it would move
// exits to other sides.
constexpr const char* kSides[] = {"north", "west", "south", "east"};

// Ties a legend word to the cell layer it sets and to the one grid allowed to set it. Two words
// may share a layer, as walls and walls16 do: they differ only in how the value is written.
struct LayerWord {
  const char* word;
  uint32_t layer;
  const char* grid;
};
constexpr LayerWord kLayerWords[] = {
    {"background", kLayerBackground, "ground"}, {"tile", kLayerTile, "ground"},
    {"decoration", kLayerDecoration, "decorations"}, {"shade", kLayerShade, "shades"},
    {"trees", kLayerTrees, "things"},           {"walls", kLayerWalls, "things"},
    {"walls16", kLayerWalls, "things"},         {"object", kLayerObject, "things"},
    {"animated", kLayerAnimatedObject, "things"},
};

const LayerWord& FindLayerWord(const Value& v, const SourcePlace& at) {
  for (const LayerWord& w : kLayerWords)
    if (v.kind == Value::kWord && v.text == w.word) return w;
  FailAt(at, "expected a layer (background, tile, decoration, shade, trees, walls, walls16, object, animated), not " +
                 Describe(v));
}

// A walls16 value from the five numbers after the word: set and pieces.
uint32_t Walls16Of(const KeyLine& line, size_t* i) {
  // The index already stands past the word walls16, so exactly the set and four pieces must still
  // fit. It is left on the next layer word, where ReadEntry goes on.
  if (*i + 5 > line.values.size()) FailAt(line.place, "walls16 takes a set and four pieces");
  const uint32_t set = uint32_t(NumberIn(line.values[(*i)++], line.place, "the walls16 set", 0, 63));
  uint32_t pieces[4];
  for (uint32_t& p : pieces) p = uint32_t(NumberIn(line.values[(*i)++], line.place, "a walls16 piece", 0, 63));
  return Walls16Value(set, pieces);
}

// Tests the value against the layer's own rules first and looks for its sheets afterwards, so a
// sheet is only asked for when the value itself is acceptable.
void CheckLayerValue(uint32_t layer, uint32_t value, const KeyLine& line, const ArchiveView& archive) {
  const std::string problem = LayerValueProblem(layer, value);
  if (!problem.empty()) FailAt(line.place, "the value " + std::to_string(value) + ": " + problem);
  for (const std::string& sheet : SheetsOf(layer, value)) NeedMember(archive, sheet, line.place, "the value " + std::to_string(value));
}

LevelCell ReadEntry(const KeyLine& line, const ArchiveView& archive) {
  LevelCell cell{};
  // Value 0 is the legend character, and the body advances the index itself. For '=', background,
  // 14, tile, 5 it goes 1, 3, 5 and stops; a lone '.' never enters the loop and gives an empty
  // cell.
  for (size_t i = 1; i < line.values.size();) {
    const LayerWord& w = FindLayerWord(line.values[i++], line.place);
    if (line.key != w.grid) FailAt(line.place, std::string("the ") + line.key + " grid does not draw the " + w.word + " layer");
    uint32_t value = 0;
    if (std::string(w.word) == "walls16") value = Walls16Of(line, &i);
    else if (i < line.values.size()) value = uint32_t(NumberIn(line.values[i++], line.place, w.word, 0, 0xFFFFFFFF));
    else FailAt(line.place, std::string(w.word) + " needs its value");
    // Zero stands for an unset layer. Since walls and walls16 share a layer, a nonzero value from
    // one followed by the other is refused here too.
    if (CellLayerValue(cell, w.layer) != 0) FailAt(line.place, std::string("the ") + w.word + " layer is given twice");
    CheckLayerValue(w.layer, value, line, archive);
    SetCellLayerValue(&cell, w.layer, value);
  }
  return cell;
}

// Shared by legend lines and mark lines, which both begin with a quoted character. Requiring at
// least one value first makes the access to values[0] valid.
char EntryChar(const KeyLine& line) {
  BlockFields::ExpectCount(line, 1, SIZE_MAX);
  const Value& v = line.values[0];
  if (v.kind != Value::kChar) FailAt(line.place, "a legend line starts with its character 'c', not " + Describe(v));
  const char c = char(v.number);
  // In the source format ';' opens a comment and '[' a block heading, so neither can serve as a
  // grid cell.
  if (c <= ' ' || c > '~' || c == ';' || c == '[') FailAt(line.place, "grid characters are printable, not blank, ';' or '['");
  return c;
}

// Copies only the nonzero layers, so a grid adds to what earlier grids drew instead of wiping it.
// ReadEntry keeps each layer to one grid, which means the grids cannot overwrite each other.
void Merge(const LevelCell& from, LevelCell* into) {
  for (uint32_t layer = 0; layer < kCellLayerCount; ++layer) {
    const uint32_t v = CellLayerValue(from, layer);
    if (v != 0) SetCellLayerValue(into, layer, v);
  }
}

// Returns null when the grid is absent and leaves it to the caller whether that is an error. The
// scan goes on after a match to catch a second grid of the same name. The pointer refers into the
// block.
const Grid* FindGrid(const SourceBlock& block, const std::string& name) {
  const Grid* found = nullptr;
  for (const Grid& g : block.grids) {
    if (g.name != name) continue;
    if (found != nullptr) FailAt(g.place, "the " + name + " grid is drawn twice");
    found = &g;
  }
  return found;
}

SourcePlace RowPlace(const Grid& g, size_t row) { return {g.place.file, g.place.line + 1 + int(row)}; }

// The ground grid decides the level's sides.
void SizeLevel(const SourceBlock& block, story::MapLevel* level) {
  // Only the first row is measured for the width. Ragged ground rows are caught later, when
  // DrawGrid checks the ground against the size it set. The cells start out empty and are stored
  // row after row.
  const Grid* ground = FindGrid(block, "ground");
  if (ground == nullptr) FailAt(block.place, "a level needs its ground grid (ground: and its rows)");
  level->height = int32_t(ground->rows.size());
  level->width = ground->rows.empty() ? 0 : int32_t(ground->rows[0].size());
  if (level->width < 1 || level->width > kMaxSide || level->height < 1 || level->height > kMaxSide)
    FailAt(ground->place, "a level is 1..150 cells a side (what the map block tables hold), not " +
                              std::to_string(level->width) + " x " + std::to_string(level->height));
  level->cells.assign(size_t(level->width) * size_t(level->height), LevelCell{});
}

void CheckGridSize(const Grid& g, const story::MapLevel& level) {
  if (int32_t(g.rows.size()) != level.height)
    FailAt(g.place, "the " + g.name + " grid has " + std::to_string(g.rows.size()) + " rows, the ground " +
                        std::to_string(level.height));
  for (size_t r = 0; r < g.rows.size(); ++r)
    if (int32_t(g.rows[r].size()) != level.width)
      FailAt(RowPlace(g, r), "a row of " + std::to_string(g.rows[r].size()) + " cells; the level is " +
                                 std::to_string(level.width) + " wide");
}

// The size check has to come first, because the cell index relies on it: in a level 20 wide,
// column 3 of row 2 is cell 43, and a longer row would spill into the next one.
void DrawGrid(const Grid& g, const Legend& legend, story::MapLevel* level) {
  CheckGridSize(g, *level);
  for (size_t y = 0; y < g.rows.size(); ++y)
    for (size_t x = 0; x < g.rows[y].size(); ++x)
      Merge(legend.At(g.name, g.rows[y][x], RowPlace(g, y)), &level->cells[y * size_t(level->width) + x]);
}

// `mark = 'c', name` lines and the marks grid: each letter once, each named.
void ReadMarks(BlockFields& f, const story::MapLevel& level, StoryNames* names) {
  // Each letter maps to its name and the place of its mark line. The name is cleared once the
  // letter is found in the grid, so an empty name means already placed.
  std::map<char, std::pair<std::string, SourcePlace>> named;
  for (const KeyLine* line : f.Lines("mark")) {
    BlockFields::ExpectCount(*line, 2, 2);
    const char c = EntryChar(*line);
    if (line->values[1].kind != Value::kWord) FailAt(line->place, "a mark's name is a word: mark = 'c', name");
    if (!named.emplace(c, std::make_pair(line->values[1].text, line->place)).second)
      FailAt(line->place, std::string("the mark letter '") + c + "' is named twice");
  }
  const Grid* g = FindGrid(f.Block(), "marks");
  if (g == nullptr) {
    if (!named.empty()) FailAt(named.begin()->second.second, "marks are placed in a marks grid");
    return;
  }
  CheckGridSize(*g, level);
  for (size_t y = 0; y < g->rows.size(); ++y)
    for (size_t x = 0; x < g->rows[y].size(); ++x) {
      const char c = g->rows[y][x];
      // A dot is an empty cell. A mark line that names '.' can therefore never be placed and is
      // refused as well.
      if (c == '.') continue;
      auto it = named.find(c);
      if (it == named.end()) FailAt(RowPlace(*g, y), std::string("the mark letter '") + c + "' has no mark line");
      if (it->second.first.empty()) FailAt(RowPlace(*g, y), std::string("the mark letter '") + c + "' is used twice");
      names->AddMark({it->second.first, level.uid, int32_t(x), int32_t(y), RowPlace(*g, y)});
      it->second.first.clear();
    }
  // Names still standing were declared but not drawn; the error points at their mark line, not at
  // the grid.
  for (const auto& n : named)
    if (!n.second.first.empty()) FailAt(n.second.second, std::string("the mark letter '") + n.first + "' is not in the marks grid");
}

// Serves both maps and levels. Without a music line both outputs keep the values they came with,
// and with a single value the order does.
void ReadMusic(BlockFields& f, const ArchiveView& archive, std::optional<std::string>* music, int32_t* order) {
  const KeyLine* line = f.Line("music");
  if (line == nullptr) return;
  BlockFields::ExpectCount(*line, 1, 2);
  *music = TextOf(line->values[0], line->place, "the music");
  NeedMember(archive, **music, line->place, "the music");
  if (line->values.size() == 2) *order = int32_t(NumberIn(line->values[1], line->place, "the music order", 0, 255));
}

// The combat backdrop: a name of gfx.ini's combatbg list (its index is
// what the level keeps) or the index itself; none reads 0.
int32_t ReadBackdrop(BlockFields& f, const ArchiveView& archive) {
  const KeyLine* line = f.Line("backdrop");
  if (line == nullptr) return 0;
  BlockFields::ExpectCount(*line, 1, 1);
  const Value& v = line->values[0];
  // Anything but quoted text goes through the number check. A quoted name becomes its position in
  // the list, so the third name gives 2, and the first gives 0, the same as no backdrop line.
  if (v.kind != Value::kText) return int32_t(NumberIn(v, line->place, "the backdrop", 0, 0x7FFFFFFF));
  for (size_t i = 0; i < archive.backdrops.size(); ++i)
    if (FoldedName(archive.backdrops[i]) == FoldedName(v.text)) return int32_t(i);
  std::string listed;
  for (const std::string& name : archive.backdrops) listed += (listed.empty() ? "" : ", ") + name;
  FailAt(line->place, "the backdrop \"" + v.text + "\" is not in gfx.ini's combatbg (" +
                          (listed.empty() ? "empty" : listed) + ")");
}

story::MapLevel ReadLevel(const SourceBlock& block, const Legend& legend, StoryContext* context) {
  BlockFields f(block);
  story::MapLevel level;
  level.name = block.name;
  level.uid = f.Uid();
  level.levelKind = uint32_t(f.Int("kind", 0, 0, kLastLevelKind));
  ReadMusic(f, context->archive, &level.music, &level.musicOrder);
  level.value56 = ReadBackdrop(f, context->archive);
  // Exit and encounter lines are left unread here; LinkMap takes them from the block's keys once
  // the names they refer to exist.
  f.Lines("exit");
  f.Lines("encounter");
  // Sizing must precede the drawing and the marks, since both check their grids against the
  // level's width and height. Grids other than the ground may be absent and then add nothing.
  SizeLevel(block, &level);
  for (const char* name : kGridNames)
    if (const Grid* g = FindGrid(block, name)) DrawGrid(*g, legend, &level);
  for (const Grid& g : block.grids)
    if (g.name != "marks" && std::find(std::begin(kGridNames), std::end(kGridNames), g.name) == std::end(kGridNames))
      FailAt(g.place, "a level's grids are ground, things, decorations, shades and marks, not " + g.name);
  context->names.Add(SymbolKind::kLevel, level.name, level.uid, block.place);
  ReadMarks(f, level, &context->names);
  f.Done(false, true);
  return level;
}

int SideOf(const Value& v, const SourcePlace& at) {
  for (int i = 0; i < 4; ++i)
    if (v.kind == Value::kWord && v.text == kSides[i]) return i;
  FailAt(at, "an exit's side is north, west, south or east, not " + Describe(v));
}

// An exit level of 0 means the side is still free, which is how a second exit to the same side is
// noticed. The arrival must lie on the target level and its cell must be walkable, so the target's
// grids have to be drawn before this runs.
void ReadExit(const KeyLine& line, const StoryContext& context, story::MapLevel* level) {
  BlockFields::ExpectCount(line, 3, 3);
  const int side = SideOf(line.values[0], line.place);
  if (level->exitLevel[side] != 0) FailAt(line.place, std::string("a second exit to the ") + kSides[side]);
  const uint32_t target = context.names.Resolve(line.values[1], SymbolKind::kLevel, line.place, "the exit");
  const Mark& arrival = context.names.MarkOf(line.values[2], line.place, "the arrival");
  if (arrival.level != target) FailAt(line.place, "the arrival @" + arrival.name + " is not on the exit's level");
  if (arrival.Cell() == 0) FailAt(line.place, "an arrival at cell 0:0 reads as no exit");
  if (!CellWalkable(context.CellOf(arrival)))
    FailAt(line.place, "the hero cannot stand on the arrival @" + arrival.name + " (" + arrival.place.Text() + ")");
  level->exitLevel[side] = target;
  level->exitCell[side] = arrival.Cell();
}

void ReadEncounter(const KeyLine& line, const StoryContext& context, story::MapLevel* level) {
  BlockFields::ExpectCount(line, 2, 2);
  story::Encounter e;
  e.monster = context.names.Resolve(line.values[0], SymbolKind::kMonster, line.place, "the encounter");
  e.levelMatched = uint8_t(NumberIn(line.values[1], line.place, "levelMatched", 0, 1));
  // Encounters keep the order of their lines, and repeating a monster adds another entry.
  level->encounters.push_back(e);
}

}  // namespace

void NeedMember(const ArchiveView& archive, const std::string& name, const SourcePlace& at, const std::string& what) {
  if (!archive.Has(name)) FailAt(at, what + " needs " + name + ", which is not in the archive");
}

// Entries that set no layer are stored too. A character such as '.' therefore needs its own legend
// line in each grid that uses it, or At refuses it.
Legend Legend::Read(const SourceBlock& block, const ArchiveView& archive) {
  BlockFields f(block);
  Legend legend;
  for (const char* grid : kGridNames)
    for (const KeyLine* line : f.Lines(grid)) {
      const char c = EntryChar(*line);
      if (!legend.grids_[grid].emplace(c, ReadEntry(*line, archive)).second)
        FailAt(line->place, std::string("'") + c + "' is given twice in the " + grid + " grid");
    }
  f.Done();
  return legend;
}

// A missing character is an error and not an empty cell, so a typing slip in a grid is reported at
// its row. The reference points into the legend and is valid as long as the legend is.
const LevelCell& Legend::At(const std::string& grid, char c, const SourcePlace& at) const {
  auto g = grids_.find(grid);
  if (g != grids_.end()) {
    auto it = g->second.find(c);
    if (it != g->second.end()) return it->second;
  }
  FailAt(at, std::string("the legend has no '") + c + "' for the " + grid + " grid");
}

// The map's own block must come first and every later block must be a named level. The draft keeps
// pointers into `blocks`, so that vector must stay alive and unchanged until LinkMap has run.
MapDraft ReadMap(const std::vector<SourceBlock>& blocks, const Legend& legend, StoryContext* context) {
  if (blocks.empty() || blocks[0].kind != "map" || !blocks[0].named)
    FailAt(blocks.empty() ? SourcePlace{} : blocks[0].place, "a map file starts with [map \"Name\"]");
  MapDraft draft;
  BlockFields f(blocks[0]);
  draft.map.name = blocks[0].name;
  draft.map.uid = f.Uid();
  ReadMusic(f, context->archive, &draft.map.music, &draft.map.musicOrder);
  f.Done();
  context->names.Add(SymbolKind::kMap, draft.map.name, draft.map.uid, blocks[0].place);
  for (size_t i = 1; i < blocks.size(); ++i) {
    if (blocks[i].kind != "level" || !blocks[i].named) FailAt(blocks[i].place, "a map's blocks are [level \"Name\"]");
    draft.map.levels.push_back(ReadLevel(blocks[i], legend, context));
    draft.levelBlocks.push_back(&blocks[i]);
  }
  if (draft.levelBlocks.empty()) FailAt(blocks[0].place, "a map needs at least one [level \"Name\"]");
  return draft;
}

// Relies on levels and levelBlocks having been filled side by side: entry i of one belongs to
// entry i of the other. Running it twice on a draft would meet its own exits as duplicates and
// append the encounters again.
void LinkMap(MapDraft* draft, const StoryContext& context) {
  for (size_t i = 0; i < draft->levelBlocks.size(); ++i) {
    for (const KeyLine& line : draft->levelBlocks[i]->keys) {
      if (line.key == "exit") ReadExit(line, context, &draft->map.levels[i]);
      if (line.key == "encounter") ReadEncounter(line, context, &draft->map.levels[i]);
    }
  }
}

}  // namespace databuild
