/*
 * Keeps the map blocks near the camera built and drops the distant ones. Update compares the
 * wanted window with the last one, frees what lies beyond the keep radii, then fills the gaps in
 * the window through the two build methods. Every build widens the box of built blocks, and the
 * free pass, Clear and Animate visit only that box, so a block stored without Take would never be
 * freed or animated.
 */
#include "game/map_block_cache.h"

#include <initializer_list>

#include "gfx/layer.h"
#include "gfx/sprite_ref_list.h"
#include "playfield/ground_block.h"
#include "playfield/map_level.h"
#include "playfield/upper_sprites.h"

namespace {

constexpr int32_t kBlockPixels = MapBlocks::kBlockPixels;
constexpr int32_t kBlockCells = 3;
constexpr int32_t kCellPixels = 32;

int32_t Distance(int32_t a, int32_t b) { return a > b ? a - b : b - a; }

// Too far in one direction is enough, and the radius itself is already outside: with rows = 3,
// distances 0 to 2 are kept.
bool Beyond(const KeepRadius& keep, int32_t c, int32_t r, const BlockPlan& plan) {
  return Distance(r, plan.centreRow) >= keep.rows || Distance(c, plan.centreColumn) >= keep.columns;
}

// Only blocks whose top-left pixel lies in the level are built.
bool InLevel(const MapLevel* level, int32_t c, int32_t r) {
  // A block that only partly overlaps the level is still built: at a width of 10 cells, block
  // column 3 starts at cell 9 and counts, column 4 starts at cell 12 and does not.
  return c * kBlockPixels < level->width * kCellPixels && r * kBlockPixels < level->height * kCellPixels;
}

}  // namespace

// An empty box has its first edges at kSide and its ends at 0, so the first block sets all four:
// Take(5, 7) gives columns 5 to 6 and rows 7 to 8, ends excluded.
void MapBlockCache::Box::Take(int32_t c, int32_t r) {
  if (c < firstColumn) firstColumn = c;
  if (r < firstRow) firstRow = r;
  if (c >= endColumn) endColumn = c + 1;
  if (r >= endRow) endRow = r + 1;
}

void MapBlockCache::Clear(Layer* ground, Layer* objects) {
  for (int32_t r = built_.firstRow; r < built_.endRow; ++r) {
    for (int32_t c = built_.firstColumn; c < built_.endColumn; ++c) {
      FreeGround(ground, c, r);
      FreeObjects(objects, c, r);
    }
  }
  built_ = Box();
  last_ = BlockWindow();
}

void MapBlockCache::FreeGround(Layer* ground, int32_t c, int32_t r) {
  // A reference into the table, so that nulling it below clears the entry and no pointer to the
  // deleted sprite remains.
  Sprite*& block = ground_[r][c];
  if (block == nullptr) return;
  ground->DeleteSprite(block);
  block = nullptr;
}

void MapBlockCache::FreeObjects(Layer* objects, int32_t c, int32_t r) {
  for (SpriteRefList** group : {&objects_.upper[r][c], &objects_.animated[r][c]}) {
    if (*group == nullptr) continue;
    objects->DeleteSpriteList(*group);
    *group = nullptr;
  }
}

// The box is not shrunk here; the next free pass tightens it. The block is built again only once
// Update gets past its window test, by force or a changed window.
void MapBlockCache::FreeBlock(const BlockSite& site, int32_t column, int32_t row, bool objects) {
  if (!MapBlocks::Inside(column, row)) return;
  if (objects) FreeObjects(site.objects, column, row); else FreeGround(site.ground, column, row);
}

int MapBlockCache::Update(const BlockPlan& plan, const BlockSite& site, bool quick, bool force,
                          bool skipping) {
  if (plan.window == last_ && !force) return 0;
  // Runs even when skipping, so memory is given back although nothing is built.
  FreeBeyond(plan, site);
  const BlockWindow& w = plan.window;
  const bool build = !skipping && w.HasRows() && site.level != nullptr && site.level->cells != nullptr;
  int built = 0;
  // The window's indices go into the tables unchecked, so the plan must keep them within 0 to
  // kSide.
  for (int32_t r = w.firstRow; build && r < w.endRow; ++r) {
    for (int32_t c = w.firstColumn; c < w.endColumn; ++c) {
      if (!InLevel(site.level, c, r)) continue;
      built += BuildGround(site, c, r);
      // Returning before the window is remembered lets the next call with the same window pass the
      // test and build the next piece. Once nothing is missing, the loops run out and the window
      // is recorded.
      if (quick && built > 0) return built;
      built += BuildObjects(site, c, r);
      if (quick && built > 0) return built;
    }
  }
  // A skipping call records the window too, so building it later takes force or a different
  // window.
  last_ = w;
  return built;
}

void MapBlockCache::FreeBeyond(const BlockPlan& plan, const BlockSite& site) {
  // Collected afresh from the blocks that survive, since Take can only widen a box.
  Box kept;
  for (int32_t r = built_.firstRow; r < built_.endRow; ++r) {
    for (int32_t c = built_.firstColumn; c < built_.endColumn; ++c) {
      if (Beyond(plan.ground, c, r, plan)) FreeGround(site.ground, c, r);
      if (Beyond(plan.objects, c, r, plan)) FreeObjects(site.objects, c, r);
      if (ground_[r][c] != nullptr || objects_.upper[r][c] != nullptr) kept.Take(c, r);
    }
  }
  built_ = kept;
}

int MapBlockCache::BuildGround(const BlockSite& site, int32_t c, int32_t r) {
  if (ground_[r][c] != nullptr) return 0;
  // The builder works in cells: block (2, 1) starts at cell (6, 3). A null result leaves the entry
  // empty and counts as nothing built, so a quick Update moves on.
  Sprite* block = BuildGroundBlock(site.world, site.level, c * kBlockCells, r * kBlockCells);
  if (block == nullptr) return 0;
  site.ground->AddSprite(block, c * kBlockPixels, r * kBlockPixels, 0, 0, 0, 0);
  ground_[r][c] = block;
  built_.Take(c, r);
  return 1;
}

int MapBlockCache::BuildObjects(const BlockSite& site, int32_t c, int32_t r) {
  if (objects_.upper[r][c] != nullptr) return 0;
  const int32_t cx = c * kBlockCells, cy = r * kBlockCells;
  objects_.upper[r][c] = BuildUpperSprites(site.world, site.level, site.objects, cx, cy);
  // Built with the site's phase, while groups already standing get their frame from Animate.
  objects_.animated[r][c] = BuildAnimObjectSprites(site.world, site.level, site.objects, cx, cy, site.phase);
  built_.Take(c, r);
  return 1;
}

void MapBlockCache::Animate(int32_t frame) {
  for (int32_t r = built_.firstRow; r < built_.endRow; ++r) {
    for (int32_t c = built_.firstColumn; c < built_.endColumn; ++c) {
      if (objects_.animated[r][c] != nullptr) objects_.animated[r][c]->SetFrameAll(frame);
    }
  }
}

// Counts over the whole table instead of the box, so the result does not depend on the box being
// right.
int MapBlockCache::GroundCount() const {
  int n = 0;
  for (int32_t r = 0; r < kSide; ++r) {
    for (int32_t c = 0; c < kSide; ++c) n += ground_[r][c] != nullptr ? 1 : 0;
  }
  return n;
}

int MapBlockCache::ObjectCount() const {
  int n = 0;
  for (int32_t r = 0; r < kSide; ++r) {
    for (int32_t c = 0; c < kSide; ++c) n += objects_.upper[r][c] != nullptr ? 1 : 0;
  }
  return n;
}
