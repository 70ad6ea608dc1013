/*
 * Turns a camera point into the range of blocks to build, the distances within which built blocks
 * stay, and the layers' origin. PlanBlocks clamps the point first and takes both window and centre
 * from the clamped value. SetRadii then picks the base radii and GrowRadii widens them against
 * that window, so these two must run last and in this order. LayerOriginFor stands apart and
 * clamps with its own margins.
 */
#include "game/block_window.h"

namespace {

constexpr int32_t kBlock = 96;
constexpr int32_t kCell = 32;
constexpr int32_t kTableSide = 50;
constexpr int32_t kPausedRadius = 100;  // nothing is ever that far
constexpr int32_t kQuickLookAhead = 32;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t Abs(int32_t v) { return v < 0 ? -v : v; }
// Rounds up for sizes from zero: 240 pixels give 335 / 96 = 3 blocks.
int32_t CeilBlocks(int32_t pixels) { return (pixels + kBlock - 1) / kBlock; }

// The centre stays half a screen inside the level; on a level narrower
// than the screen the upper bound wins.
int32_t ClampCentre(int32_t v, int32_t half, int32_t levelPixels) {
  const int32_t low = v < half ? half : v;
  const int32_t high = levelPixels - half;
  return low > high ? high : low;
}

void SetRadii(BlockPlan* plan, const BlockFacts& f) {
  if (f.paused) {
    plan->ground = plan->objects = {kPausedRadius, kPausedRadius};
    return;
  }
  if (f.radii == kKeepScreen) {
    plan->ground = plan->objects = {CeilBlocks(f.screenH) + 1, CeilBlocks(f.screenW) + 1};
    return;
  }
  const int32_t side = CeilBlocks(Max(f.screenW, f.screenH));
  const int32_t extra = f.radii == kKeepNear ? 3 : 4;
  plan->ground = {side + extra, side + extra};
  // Objects are kept one block less far than ground: a 240 x 320 screen has side 4, so kKeepNear
  // gives ground 7 and objects 6.
  plan->objects = {side + extra - 1, side + extra - 1};
}

// A window reaching the ground radius keeps one block more on that axis,
// so that what was just built is not freed at once.
void GrowRadii(BlockPlan* plan) {
  const BlockWindow& w = plan->window;
  // endRow is exclusive, hence the - 1. The test is >= because a block is kept only below the
  // radius: a window row 7 away under radius 7 raises it to 8.
  if (Max(Abs(w.firstRow - plan->centreRow), Abs(w.endRow - 1 - plan->centreRow)) >= plan->ground.rows) {
    ++plan->ground.rows;
    ++plan->objects.rows;
  }
  if (Max(Abs(w.firstColumn - plan->centreColumn), Abs(w.endColumn - 1 - plan->centreColumn)) >=
      plan->ground.columns) {
    ++plan->ground.columns;
    ++plan->objects.columns;
  }
}

}  // namespace

BlockPlan PlanBlocks(int32_t x, int32_t y, const BlockFacts& f) {
  int32_t hw = f.paused ? f.screenW : f.screenW / 2;
  int32_t hh = f.paused ? f.screenH : f.screenH / 2;
  if (f.quick && !f.paused) {
    hw += kQuickLookAhead;
    hh += kQuickLookAhead;
  }
  x = ClampCentre(x, hw, f.levelW * kCell);
  y = ClampCentre(y, hh, f.levelH * kCell);
  BlockPlan plan;
  // The ends are exclusive, so the added pixels carry them past the block under the screen's edge.
  // With x = 480 and hw = 120 the columns run from 360 / 96 = 3 to 706 / 96 = 7, that is 3 to 6.
  plan.window.firstColumn = Clamp((x - hw) / kBlock, 0, kTableSide);
  plan.window.endColumn = Clamp((x + hw + 106) / kBlock, 0, kTableSide);
  plan.window.firstRow = Clamp((y - hh) / kBlock, 0, kTableSide);
  plan.window.endRow = Clamp((y + hh + 96) / kBlock, 0, kTableSide);
  plan.centreColumn = x / kBlock;
  plan.centreRow = y / kBlock;
  SetRadii(&plan, f);
  GrowRadii(&plan);
  return plan;
}

LayerOrigin LayerOriginFor(int32_t x, int32_t y, int32_t screenW, int32_t screenH, int32_t levelW,
                           int32_t levelH) {
  int32_t ox = x - (screenW - 5) / 2;
  int32_t oy = y - (screenH - 31) / 2;
  const int32_t right = levelW * kCell - screenW + 5;
  const int32_t bottom = levelH * kCell - screenH + 31;
  if (ox > right) ox = right;
  if (oy > bottom) oy = bottom;
  if (ox < -5) ox = -5;
  if (oy < -11) oy = -11;
  return {ox, oy};
}
