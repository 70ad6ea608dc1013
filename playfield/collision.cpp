/*
 * Answers whether a figure may stand at a point by trying one kind of obstacle after another and
 * returning at the first that blocks. Whatever it needs and cannot find, be it the level, its
 * cells or the built block, counts as blocked, so a figure cannot walk into ground that is not
 * ready. Bodies are compared by distance, the ground by the cells under a few sample points, and
 * drawn shapes by hit tests in the sprite groups that gMapBlocks hands out.
 */
#include "playfield/collision.h"

#include "game/world.h"
#include "gfx/sprite_ref_list.h"
#include "playfield/creature.h"
#include "playfield/hero.h"
#include "playfield/level_cell.h"
#include "playfield/map_blocks.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "playfield/npc.h"
#include "playfield/walk_rules.h"

// Until this is set no point is free: IsBlockedAt returns 1 without it.
const MapBlocks* gMapBlocks = nullptr;

namespace {

// The comparison is strict: centres 10 and 7 pixels apart (17) overlap, 9 and 9 apart (18) do not.
constexpr int32_t kBodyReach = 18;   // bodies closer than this overlap
constexpr int32_t kFootSpan = 8;     // the shape tests look this far left and right
constexpr int32_t kCellPixels = 32;
// A cell whose walls value is 0x01000000 masks to 0 and so counts as having no wall.
constexpr uint32_t kWallBits = 0xFFFFFF;  // the form bits above do not make a wall

// Filled at compile time: every value starts walkable, then the stopping ones are cleared.
struct WalkabilityTable {
  constexpr WalkabilityTable() : walkable() {
    for (int i = 0; i < 64; ++i) walkable[i] = 1;
    constexpr int kStops[] = {1, 13, 14, 15, 19, 29, 37, 38};
    for (int v : kStops) walkable[v] = 0;
    for (int v = 57; v < 64; ++v) walkable[v] = 0;
  }
  uint8_t walkable[64];
};
constexpr WalkabilityTable kWalkability;

// px and py are a centre while PosX and PosY are a top-left corner, hence the 16 added. A null
// body is never in the way.
bool BodyInTheWay(const Creature* body, const Creature* mover, int32_t px, int32_t py) {
  return body != nullptr && body != mover &&
         Manhattan(body->PosX + 16, body->PosY + 16, px, py) < kBodyReach;
}

template <class T>
bool AnyBodyInTheWay(const PtrArray<T>& bodies, const Creature* mover, int32_t px, int32_t py) {
  for (int i = 0; i < bodies.Count(); ++i) {
    if (BodyInTheWay(bodies.At(i), mover, px, py)) return true;
  }
  return false;
}

// Points off the map take the nearest edge cell: in a level 10 cells wide, pixel 330 gives 10,
// held to 9. side must be at least 1, which GroundStops checks first.
int32_t ClampCell(int32_t pixel, int32_t side) {
  const int32_t c = pixel / kCellPixels;
  return c < 0 ? 0 : (c >= side ? side - 1 : c);
}

// Five points around the feet; a cell met again is not looked at twice.
bool GroundStops(const MapLevel& level, int32_t px, int32_t py) {
  if (level.cells == nullptr || !level.HasValidSides()) return true;
  // Offsets from the centre of the box. At (100, 100) the points fall in cells (3, 3), (2, 3), (3,
  // 3), (3, 3) and (3, 3), so only two cells are looked at.
  static constexpr int32_t kSamples[5][2] = {{0, 16}, {-8, 16}, {8, 16}, {0, 8}, {0, 21}};
  int32_t seen[5][2];
  int n = 0;
  for (const auto& s : kSamples) {
    const int32_t cx = ClampCell(px + s[0], level.width), cy = ClampCell(py + s[1], level.height);
    bool again = false;
    for (int i = 0; i < n && !again; ++i) again = seen[i][0] == cx && seen[i][1] == cy;
    if (again) continue;
    seen[n][0] = cx;
    seen[n][1] = cy;
    ++n;
    const LevelCell* cell = level.CellAt(cx, cy);
    if (cell == nullptr || CellStopsFeet(*cell)) return true;
  }
  return false;
}

bool InsideLevel(const MapLevel& level, int32_t px, int32_t py) {
  // The far edges belong to the level: with 10 columns, px 320 is still inside.
  return px >= 0 && py >= 0 && px <= level.width * kCellPixels && py <= level.height * kCellPixels;
}

// A missing group holds nothing.
bool PreciseHit(const SpriteRefList* group, int32_t x, int32_t y, const Sprite* exclude) {
  return group != nullptr && group->HitTestPrecise(x, y, exclude) != nullptr;
}
bool BoxHit(const SpriteRefList* group, int32_t x, int32_t y, const Sprite* exclude) {
  // Unlike PreciseHit this needs a group; ShapesStopPerson has returned before it when one is
  // missing.
  return group->HitTest(x, y, exclude) != nullptr;
}

// The hero needs the block left of the point built; the blocks right of
// it and under it are tested when they are.
bool ShapesStopHero(const MapBlocks& blocks, const MapLevel& level, int32_t px, int32_t py,
                    const Sprite* exclude) {
  const int32_t row = MapBlocks::BlockOf(py);
  // The points left and right of the centre can lie in different blocks, so each is tested in the
  // groups of its own block.
  const int32_t left = MapBlocks::BlockOf(px - kFootSpan), right = MapBlocks::BlockOf(px + kFootSpan);
  const int32_t centre = MapBlocks::BlockOf(px);
  const SpriteRefList* leftUpper = blocks.Upper(left, row);
  // Only this group is required; PreciseHit takes the others, when absent, as no hit.
  if (leftUpper == nullptr || !InsideLevel(level, px, py)) return true;
  return PreciseHit(leftUpper, px - kFootSpan, py, exclude) ||
         PreciseHit(blocks.Upper(right, row), px + kFootSpan, py, exclude) ||
         PreciseHit(blocks.Animated(left, row), px - kFootSpan, py, exclude) ||
         PreciseHit(blocks.Animated(right, row), px + kFootSpan, py, exclude) ||
         PreciseHit(blocks.Upper(centre, row), px, py, exclude) ||
         PreciseHit(blocks.Animated(centre, row), px, py, exclude);
}

// People and monsters stay within built blocks: both groups of the block
// under the point must be there.
bool ShapesStopPerson(const MapBlocks& blocks, const MapLevel& level, int32_t px, int32_t py,
                      const Sprite* exclude) {
  // Both side points are tested in the block under the centre, even where one of them lies over
  // the neighbouring block.
  const int32_t column = MapBlocks::BlockOf(px), row = MapBlocks::BlockOf(py);
  const SpriteRefList* upper = blocks.Upper(column, row);
  const SpriteRefList* animated = blocks.Animated(column, row);
  if (upper == nullptr || animated == nullptr || !InsideLevel(level, px, py)) return true;
  return BoxHit(upper, px - kFootSpan, py, exclude) || BoxHit(upper, px + kFootSpan, py, exclude) ||
         BoxHit(animated, px - kFootSpan, py, exclude) || BoxHit(animated, px + kFootSpan, py, exclude);
}

// Null when the level has no world or the world no hero; BodyInTheWay then finds nothing in the
// way.
const Hero* HeroOf(const MapLevel& level) {
  const World* world = level.GetWorld();
  return world != nullptr ? world->GetHero() : nullptr;
}

}  // namespace

// Values from 64 up are walkable and must not reach the table, which has 64 entries.
int IsWalkableBackground(uint32_t background) { return background < 64 ? kWalkability.walkable[background] : 1; }

int CellStopsFeet(const LevelCell& cell) {
  // Anything laid on the cell overrides its background: background 13 stops a figure on a bare
  // cell, but not once the cell has a tile.
  return cell.object == 0 && cell.tile == 0 && (cell.walls & kWallBits) == 0 &&
         !IsWalkableBackground(cell.background);
}

int IsBlockedAt(int32_t px, int32_t py, const Creature* mover, const MapLevel* level, int32_t isPerson) {
  if (level == nullptr) return 1;
  if (BodyInTheWay(HeroOf(*level), mover, px, py)) return 1;
  if (GroundStops(*level, px, py)) return 1;
  if (AnyBodyInTheWay(level->people, mover, px, py)) return 1;
  if (AnyBodyInTheWay(level->monsters, mover, px, py)) return 1;
  if (gMapBlocks == nullptr) return 1;
  const Sprite* exclude = mover != nullptr ? mover->sprite : nullptr;
  // Any isPerson other than 0 takes the box tests.
  const bool stopped = isPerson == 0 ? ShapesStopHero(*gMapBlocks, *level, px, py, exclude)
                                     : ShapesStopPerson(*gMapBlocks, *level, px, py, exclude);
  return stopped ? 1 : 0;
}
