// The arithmetic of the map block cache and the camera as pure functions:
// which blocks a camera point wants (the window), how far built blocks are
// kept (the radii), and where the map layers' origin goes. Pixels are level
// pixels, blocks are 96 x 96 pixels (3 x 3 cells), cells 32 pixels. Every
// division truncates toward zero, as the game always did.
#pragma once

#include <cstdint>

#include "game/memory_band.h"

// Blocks [firstColumn, endColumn) x [firstRow, endRow), always within the
// 50 x 50 tables. kNoWindow in all four: nothing remembered.
struct BlockWindow {
  static constexpr int32_t kNoWindow = 10000;

  int32_t firstColumn = kNoWindow, firstRow = kNoWindow;
  int32_t endColumn = kNoWindow, endRow = kNoWindow;

  bool operator==(const BlockWindow& o) const {
    return firstColumn == o.firstColumn && firstRow == o.firstRow && endColumn == o.endColumn &&
           endRow == o.endRow;
  }
  bool HasRows() const { return firstRow < endRow; }
};

// A block is kept while its row distance from the centre block stays below
// rows and its column distance below columns.
struct KeepRadius {
  int32_t rows = 0, columns = 0;
};

struct BlockFacts {
  int32_t screenW = 0, screenH = 0;  // pixels
  int32_t levelW = 0, levelH = 0;    // cells
  bool paused = false;               // streaming paused: keep everything
  bool quick = false;                // one piece per call: look 32 pixels further
  KeepRadii radii = kKeepFar;
};

struct BlockPlan {
  BlockWindow window;
  int32_t centreColumn = 0, centreRow = 0;
  KeepRadius ground, objects;
};

// The window, centre and radii for a camera at (x, y).
BlockPlan PlanBlocks(int32_t x, int32_t y, const BlockFacts& facts);

// The origin of the ground and object layers for a view point (x, y): the
// point near the middle of the screen, showing at most 5 pixels past the
// level's left and right edges, 11 above its top and 31 below its bottom
// (the left and top bounds win on a level smaller than the screen).
struct LayerOrigin {
  int32_t x, y;
};
LayerOrigin LayerOriginFor(int32_t x, int32_t y, int32_t screenW, int32_t screenH, int32_t levelW,
                           int32_t levelH);
