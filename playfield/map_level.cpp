// The grid is one heap block: the row table, then the cells row after row,
// so a level's cells cost one allocation and decode in one pass.
#include "playfield/map_level.h"

#include <cstring>

#include "engine/heap.h"
#include "game/record_file.h"
#include "game/string_pool.h"
#include "game/trigger.h"
#include "game/world.h"
#include "playfield/map_region.h"
#include "playfield/monster.h"
#include "playfield/npc.h"

namespace {

// Needs valid sides and leaves the cells unset: the caller fills them. With 8-byte pointers a 3 x
// 2 grid has a 16-byte table, so row 1 starts at byte 16 + 3 * 16 = 64. Freeing the returned table
// frees the cells too.
LevelCell** NewGrid(int32_t width, int32_t height) {
  const size_t table = sizeof(LevelCell*) * size_t(height);
  uint8_t* block = static_cast<uint8_t*>(MemAlloc(table + sizeof(LevelCell) * size_t(width) * size_t(height)));
  LevelCell** rows = reinterpret_cast<LevelCell**>(block);
  LevelCell* first = reinterpret_cast<LevelCell*>(block + table);
  for (int32_t y = 0; y < height; ++y) rows[y] = first + size_t(y) * size_t(width);
  return rows;
}

// ---- switch rules -------------------------------------------------------------

// The layer holding the cell's switch, or kCellLayerCount for none: the
// walls when asked for, else the animated object before the object.
uint32_t SwitchLayer(const LevelCell& cell, int wall) {
  if (wall != 0) return kLayerWalls;
  if (cell.animatedObject != 0) return kLayerAnimatedObject;
  if (cell.object != 0) return kLayerObject;
  return kCellLayerCount;
}

// Walls switch on bit 0; objects pair their values, 1 and 2 being states 0
// and 1 of one object, 3 and 4 of the next.
int SwitchStateOf(uint32_t layer, uint32_t value) {
  // An object value must not be 0 here, which SwitchLayer ensures: 0 - 1 would wrap and read as
  // state 1.
  return int(layer == kLayerWalls ? value & 1 : (value - 1) & 1);
}

// Works on value - 1, where the pair differs only in bit 0: object 3 put into state 1 goes 2, 3,
// then 4; object 4 put into state 0 goes 3, 2, then 3.
uint32_t WithSwitchState(uint32_t layer, uint32_t value, int state) {
  if (layer == kLayerWalls) return (value & ~1u) | uint32_t(state);
  return (((value - 1) & ~1u) | uint32_t(state)) + 1;
}

uint32_t LayerMax(uint32_t layer) {
  if (layer == kLayerWalls) return 0xFFFFFFFFu;
  return layer == kLayerObject ? 0xFFFFu : 0xFFu;
}

// Compares the whole value, so a form bit or the other switch state makes it no stair: 124 with
// its switch on is 125.
bool IsStairWall(uint32_t walls) { return walls == 1 || walls == 124 || walls == 126; }

}  // namespace

MapLevel::MapLevel(Map* map) : Record(RecordKind::kMapLevel), map(map) {}

MapLevel::~MapLevel() {
  FreeCells();
  MemFree(name);
  // Frees the music only when the level owns it.
  SetMusic(nullptr);
  // Both arrays are made non-owning, so this drops pointers and deletes nobody.
  people.Clear();
  monsters.Clear();
  if (World* world = GetWorld()) world->UnregisterRecord(this);
}

void MapLevel::SetName(const char* text) { ReplaceMapName(&name, text); }

World* MapLevel::GetWorld() const {
  return map != nullptr && map->region != nullptr ? map->region->world : nullptr;
}

void MapLevel::SetMusic(char* heapText) {
  // ownsMusic_ still describes the old text here, so it must be tested before the next line
  // changes it.
  if (ownsMusic_) MemFree(const_cast<char*>(music));
  ownsMusic_ = gStringPool == nullptr && heapText != nullptr;
  music = gStringPool != nullptr ? gStringPool->Intern(heapText) : heapText;
}

// ---- records ----------------------------------------------------------------

void MapLevel::ReadHeader(RecordFile* file) {
  uint32_t uid = 0;
  file->ReadHeader(RecordKind::kMapLevel);
  file->ReadU32("UID", &uid);
  file->ReadInt("Width", &width);
  file->ReadInt("Height", &height);
  RegisterIn(GetWorld(), this, uid);
  for (uint32_t& cell : exitCell) file->ReadU32("ExitPos", &cell);
  file->ReadInt("Value56", &value56);
  char* text = nullptr;
  file->ReadString("Music", &text);
  // Without a pool the level keeps this very text, so it must not be freed here; the name below is
  // copied and is.
  SetMusic(text);
  file->ReadInt("MusicOrder", &musicOrder);
  for (uint32_t& level : exitLevel) file->ReadU32("ExitLevel", &level);
  ReadEncounters(file);
  file->ReadString("Name", &text);
  SetName(text);
  MemFree(text);
  file->ReadU32("Value152", &value152);
  file->ReadU32("LevelKind", &levelKind);
  levelKind &= 0xFF;
}

void MapLevel::ReadEncounters(RecordFile* file) {
  uint16_t count = 0;
  file->ReadCount("EncounterCnt", &count);
  for (uint16_t i = 0; i < count && !file->Failed(); ++i) {
    Encounter* encounter = new Encounter;
    encounter->Read(file);
    // A half-read encounter never enters the list.
    if (file->Failed()) delete encounter;
    else encounters.Add(encounter);
  }
}

void MapLevel::ReadCells(RecordFile* file) {
  FreeCells();
  file->ReadHeader(RecordKind::kMapLevel);
  const bool valid = HasValidSides() != 0;
  char* text = nullptr;
  file->ReadString("Name", &text);
  // The name is read even for a level with bad sides, to keep the file in step, but only a valid
  // level takes it.
  if (valid && !file->Failed()) SetName(text);
  MemFree(text);
  // A cell takes at most kPackedCellMaxBytes, so a longer grid is damaged.
  const uint32_t most = valid ? kPackedCellMaxBytes * uint32_t(width) * uint32_t(height) : 0;
  uint32_t length = 0;
  uint8_t* bytes = nullptr;
  // The largest level, 150 x 150, may take 13 * 22500 = 292500 bytes.
  file->ReadBlobUpTo("Cells", most, &length, &bytes);
  if (bytes != nullptr) DecodeGrid(bytes, length);
  MemFree(bytes);
  // Comes after decoding, which would overwrite the edits; without a grid it does nothing.
  ReplayEdits();
}

void MapLevel::SkipCells(RecordFile* file) {
  uint32_t length = 0;
  uint8_t* bytes = nullptr;
  file->ReadHeader(RecordKind::kMapLevel);
  file->SkipString();
  file->ReadBlobUpTo("Cells", 0, &length, &bytes);
}

// Row by row from row 0: the cells are one run in the grid's block.
int MapLevel::DecodeGrid(const uint8_t* bytes, uint32_t length) {
  LevelCell** rows = NewGrid(width, height);
  // rows[0] is the start of the whole run, so one call fills all rows. The grid becomes the
  // level's only on success, so a partly decoded one is never visible through CellAt.
  if (DecodeCells(bytes, length, rows[0], uint32_t(width) * uint32_t(height)) == 0) {
    MemFree(rows);
    return 0;
  }
  cells = rows;
  cellsWidth_ = width;
  cellsHeight_ = height;
  return 1;
}

void MapLevel::ReplayEdits() {
  if (cells == nullptr) return;
  // Log order matters: of two edits to one layer of a cell, the later wins. Logging is off because
  // it would append to the list being walked.
  for (const TileEdit& e : edits) SetCell(e.x, e.y, e.layer, e.value, 0);
}

// ---- cells ------------------------------------------------------------------

int MapLevel::HasValidSides() const {
  return width >= 1 && width <= kMaxSide && height >= 1 && height <= kMaxSide;
}

int MapLevel::Contains(int32_t x, int32_t y) const {
  // Asks the sides and not the grid, so edits can be checked and logged while no cells are loaded.
  return HasValidSides() && x >= 0 && x < width && y >= 0 && y < height;
}

int MapLevel::AllocateCells() {
  // Freed before the check, so a level with bad sides also ends without cells.
  FreeCells();
  if (!HasValidSides()) return 0;
  cells = NewGrid(width, height);
  memset(cells[0], 0, sizeof(LevelCell) * size_t(width) * size_t(height));
  cellsWidth_ = width;
  cellsHeight_ = height;
  return 1;
}

void MapLevel::FreeCells() {
  // One free releases the row table and the cells, as NewGrid made them in one block. Cell
  // pointers from CellAt are dead afterwards.
  MemFree(cells);
  cells = nullptr;
  cellsWidth_ = cellsHeight_ = 0;
}

// Bounded by the grid as it was made, whatever the sides say since.
LevelCell* MapLevel::CellAt(int32_t x, int32_t y) const {
  if (cells == nullptr || x < 0 || x >= cellsWidth_ || y < 0 || y >= cellsHeight_) return nullptr;
  return &cells[y][x];
}

void MapLevel::SetCell(int32_t x, int32_t y, uint32_t layer, uint32_t value, int log) {
  if (layer >= kLayerLimit || !Contains(x, y)) return;
  if (LevelCell* cell = CellAt(x, y)) SetCellLayerValue(cell, layer, value);
  // The log gets the value uncut: 0x1FF put into the decoration stores 0xFF in the cell but logs
  // 0x1FF. The casts lose nothing, since Contains and the layer check bound all three.
  if (log != 0) edits.Log(TileEdit{uint16_t(x), uint16_t(y), uint16_t(layer), value});
}

// ---- switches ---------------------------------------------------------------

int MapLevel::GetSwitchState(int32_t x, int32_t y, int wall) const {
  const LevelCell* cell = CellAt(x, y);
  if (cell == nullptr) return 0;
  const uint32_t layer = SwitchLayer(*cell, wall);
  return layer == kCellLayerCount ? 0 : SwitchStateOf(layer, CellLayerValue(*cell, layer));
}

int MapLevel::SetSwitchState(int32_t x, int32_t y, int wall, int state) {
  const LevelCell* cell = CellAt(x, y);
  if (cell == nullptr) return 0;
  const uint32_t layer = SwitchLayer(*cell, wall);
  if (layer == kCellLayerCount) return 0;
  const uint32_t value = CellLayerValue(*cell, layer);
  // The state is OR-ed into the value, so it must be exactly 0 or 1.
  const int wanted = state != 0 ? 1 : 0;
  // Setting the same state again adds nothing to the log.
  if (SwitchStateOf(layer, value) == wanted) return 0;
  const uint32_t next = WithSwitchState(layer, value, wanted);
  // SetCell would cut the value silently: animated object 255 is state 0, its state 1 would be
  // 256, and storing that would leave 0, an empty layer.
  if (next > LayerMax(layer)) return 0;
  // Logged, so the switch keeps its state when the cells are freed and read again.
  SetCell(x, y, layer, next, 1);
  return 1;
}

int MapLevel::ArrivalSide(int32_t x, int32_t y) const {
  const LevelCell* cell = CellAt(x, y);
  if (cell == nullptr) return -1;
  // Walls decide alone: a cell with other walls gives -1 even on tile 32 or 64.
  if (cell->walls != 0) return IsStairWall(cell->walls) ? 1 : -1;
  return cell->tile == 32 || cell->tile == 64 ? 1 : -1;
}

// ---- the edit log -----------------------------------------------------------

void MapLevel::WriteEdits(RecordFile* file) const { edits.Write(file); }

void MapLevel::ReadEdits(RecordFile* file) {
  ValueArray<TileEdit> saved;
  EditLog::ReadSaved(file, &saved);
  ApplySavedEdits(saved);
}

void MapLevel::ApplySavedEdits(const ValueArray<TileEdit>& saved) {
  // The loaded cells carry the old edits, which cannot be undone in place, so they go along with
  // the log.
  FreeCells();
  edits.Clear();
  ValueArray<TileEdit> loggable;
  for (const TileEdit& e : saved) {
    // The same test as SetCell's. It needs the sides, so ReadHeader must have run first; otherwise
    // every edit is dropped.
    if (e.layer < kLayerLimit && Contains(e.x, e.y)) loggable.Add(e);
  }
  edits.ReplaceAll(loggable, width, height);
}

// The null list means the edits are read over and not kept.
void MapLevel::SkipEdits(RecordFile* file) { EditLog::ReadSaved(file, nullptr); }

void MapLevel::CollectTriggers() {
  // Cleared before the World is looked up, so a level without one ends with an empty list.
  triggerIndexes.Clear();
  World* world = GetWorld();
  if (world == nullptr) return;
  const PtrArray<Trigger>& triggers = world->Triggers();
  for (int i = 0; i < triggers.Count(); ++i) {
    // Stores positions, not pointers, so the list must be collected again after the World's
    // trigger list changes order or loses an entry.
    if (triggers.At(i)->RefersTo(Uid())) triggerIndexes.Add(i);
  }
}
