// .strip sources: a person's walking strip, 32 x 768 pixels: eight directions
// (down, down-left, left, up-left, up, up-right, right, down-right) of three
// 32 x 32 frames each, in the order the walking figures show them (the first
// step, standing, the second step). Only three directions are drawn, at
// 16 x 16 and doubled: down, up and left. The diagonals reuse left and the
// right-hand side mirrors it.
//   depth = 8  [smooth = 1]  colour = 'x', #RRGGBB ...   (the .pix legend)
//   down:   then 16 rows of three 16-character frames, blank-separated
//   up:     (or of one frame, when the three phases look alike: heads, hair)
//   left:
// A strip can instead be `same = "other.strip"` alone: exactly that strip.
#pragma once

#include <string>

#include "tools/data_builder/picture.h"
#include "tools/data_builder/source_context.h"

namespace databuild {

constexpr int kStripWidth = 32, kStripFrame = 32, kStripFrames = 24;
constexpr int kStripHeight = kStripFrame * kStripFrames;  // 768

Picture BuildWalkStrip(const std::string& text, const std::string& where, SourceContext& context);

// The drawn direction (0 down, 1 up, 2 left) that strip direction d (0..7)
// shows, and whether it is mirrored.
struct StripSource {
  int drawn;
  bool mirrored;
};
StripSource StripSourceOf(int direction);

}  // namespace databuild
