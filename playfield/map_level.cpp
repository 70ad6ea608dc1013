#include "playfield/map_level.h"

#include "engine/heap.h"
#include "game/world.h"
#include "playfield/map_region.h"
#include "playfield/monster.h"
#include "playfield/npc.h"

MapLevel::MapLevel(Map* map) : Record(RecordKind::kMapLevel), map(map) {}

MapLevel::~MapLevel() {
  FreeCells();
  MemFree(name);
  people.Clear();
  monsters.Clear();
  World* world = map != nullptr && map->region != nullptr ? map->region->world : nullptr;
  if (world != nullptr) world->UnregisterRecord(this);
}

void MapLevel::SetName(const char* text) { ReplaceMapName(&name, text); }

int MapLevel::AllocateCells() {
  FreeCells();
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) return 0;
  cells = static_cast<LevelCell**>(MemAlloc(sizeof(LevelCell*) * size_t(height)));
  for (int32_t y = 0; y < height; ++y) {
    cells[y] = static_cast<LevelCell*>(MemCalloc(size_t(width), sizeof(LevelCell)));
  }
  cellsWidth_ = width;
  cellsHeight_ = height;
  return 1;
}

void MapLevel::FreeCells() {
  if (cells == nullptr) return;
  for (int32_t y = 0; y < cellsHeight_; ++y) MemFree(cells[y]);
  MemFree(cells);
  cells = nullptr;
  cellsWidth_ = cellsHeight_ = 0;
}

// Bounded by the grid as it was made, whatever the sides say since.
LevelCell* MapLevel::CellAt(int32_t x, int32_t y) const {
  if (cells == nullptr || x < 0 || x >= cellsWidth_ || y < 0 || y >= cellsHeight_) return nullptr;
  return &cells[y][x];
}

int MapLevel::GetSwitchState(int32_t x, int32_t y, int wall) const {
  const LevelCell* cell = CellAt(x, y);
  if (cell == nullptr) return 0;
  if (wall != 0) return int(cell->walls & 1);
  if (cell->animatedObject != 0) return (cell->animatedObject - 1) & 1;
  if (cell->object != 0) return (cell->object - 1) & 1;
  return 0;
}
