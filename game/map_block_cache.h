// MapBlockCache: the map of the current level as blocks of 3 x 3 cells,
// built around the camera and kept in 50 x 50 tables: the ground block
// sprite (in the ground layer) and the object block's two sprite groups,
// upper objects and animated objects (in the object layer; the tables are
// the collision's MapBlocks).
//
// Strategy: the camera asks for a window of blocks around its point. The
// window test makes an unchanged window cost nothing; a changed one first
// frees what left the keep radii, then builds what is missing, either
// everything at once (after a jump) or one piece per call while walking,
// so that no frame builds more than one block. The passes over the tables
// walk only the box around what is built, kept tight by each free pass;
// every entry outside it is null. The sprites belong to the
// layers and the groups to this cache; Clear gives both back. Owned by the
// Game, which points gMapBlocks at the tables while it exists.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "game/block_window.h"
#include "playfield/map_blocks.h"

class Layer;
class MapLevel;
class Sprite;
class World;

// Where blocks are built: the level, its layers and the animation phase.
struct BlockSite {
  World* world = nullptr;
  const MapLevel* level = nullptr;
  Layer* ground = nullptr;
  Layer* objects = nullptr;
  int32_t phase = 0;
};

class MapBlockCache : public HeapObject {
 public:
  static constexpr int32_t kSide = MapBlocks::kSide;

  MapBlockCache() = default;
  MapBlockCache(const MapBlockCache&) = delete;
  MapBlockCache& operator=(const MapBlockCache&) = delete;

  // Deletes every block from its layer, nulls the tables and forgets the window.
  void Clear(Layer* ground, Layer* objects);
  // Frees the blocks beyond the plan's radii, then (unless skipping) builds
  // the missing blocks of its window whose top-left pixel lies in the
  // level: in quick mode only the first piece, leaving the window
  // unremembered. Nothing when the window is the last one and force is
  // false. Returns the pieces built.
  int Update(const BlockPlan& plan, const BlockSite& site, bool quick, bool force, bool skipping);
  // Every animated group shows that frame.
  void Animate(int32_t frame);
  // Deletes block (column, row): its object block when objects is true, else
  // its ground block; the next Update builds it again. Outside the tables
  // nothing happens.
  void FreeBlock(const BlockSite& site, int32_t column, int32_t row, bool objects);

  Sprite* Ground(int32_t column, int32_t row) const {
    return MapBlocks::Inside(column, row) ? ground_[row][column] : nullptr;
  }
  const MapBlocks& Objects() const { return objects_; }
  const BlockWindow& LastWindow() const { return last_; }
  // Built ground blocks and object blocks.
  int GroundCount() const;
  int ObjectCount() const;

 private:
  // Blocks [firstColumn, endColumn) x [firstRow, endRow) hold every built one.
  struct Box {
    int32_t firstColumn = kSide, firstRow = kSide, endColumn = 0, endRow = 0;
    void Take(int32_t c, int32_t r);
  };

  void FreeBeyond(const BlockPlan& plan, const BlockSite& site);
  void FreeGround(Layer* ground, int32_t c, int32_t r);
  void FreeObjects(Layer* objects, int32_t c, int32_t r);
  // 1 when a piece of block (c, r) was built.
  int BuildGround(const BlockSite& site, int32_t c, int32_t r);
  int BuildObjects(const BlockSite& site, int32_t c, int32_t r);

  Sprite* ground_[kSide][kSide] = {};  // [row][column]
  MapBlocks objects_;
  BlockWindow last_;
  Box built_;
};
