/*
 * Checks the conversions from raw input to what the engine works with: pen subtypes to pen kinds,
 * key codes to key indices, key indices to bits of a mask, and frame-buffer points to points on
 * the picture. The display's layout is passed in as a DisplayFacts, so the tables need no fixture
 * and can describe screens of different shapes. Key directions and pen points both depend on these
 * facts, so a change to how rotation is decided has to satisfy both tables.
 */
#include "engine/input_map.h"

#include <gtest/gtest.h>

namespace {

DisplayFacts Display(char letter, uint32_t rotated, int32_t fbW, int32_t fbH, int32_t w, int32_t h) {
  return DisplayFacts{letter, rotated, fbW, fbH, w, h};
}

// Subtypes are compared as whole numbers, not as flags: 3 is not 1 and 2 together but nothing.
TEST(InputMapTest, PenSubtypesGiveKindsOrNothing) {
  const struct { uint32_t subtype; PenKind kind; } cases[] = {
      {1, kPenDown}, {2, kPenUp}, {4, kPenMove}, {0, kPenNone}, {3, kPenNone}, {5, kPenNone},
      {0xFFFF, kPenNone}};
  for (const auto& c : cases) EXPECT_EQ(PenKindFor(c.subtype), c.kind) << c.subtype;
}

// A turn carries the four arrows round together: code 1 is up in portrait, left in landscape and
// right when landscape is turned the other way. 'H' also depends on the shape of the frame buffer,
// so code 1 stays up on 320 x 320 but means left on 320 x 480.
TEST(InputMapTest, KeyCodesFollowTheOrientation) {
  const DisplayFacts portrait = Display('P', 0, 320, 320, 320, 320);
  const DisplayFacts landscape = Display('L', 0, 480, 320, 480, 320);
  const DisplayFacts landscapeTurned = Display('L', 1, 320, 480, 480, 320);
  const DisplayFacts hOnTall = Display('H', 0, 320, 480, 320, 320);
  const DisplayFacts hOnTallTurned = Display('H', 1, 320, 480, 320, 320);
  const DisplayFacts hOnSquare = Display('H', 0, 320, 320, 320, 320);
  const struct { uint32_t code; const DisplayFacts* d; KeyIndex key; } cases[] = {
      {1, &portrait, kKeyUp},       {1, &landscape, kKeyLeft},      {1, &hOnSquare, kKeyUp},
      {1, &hOnTall, kKeyLeft},      {1, &landscapeTurned, kKeyRight}, {1, &hOnTallTurned, kKeyRight},
      {2, &portrait, kKeyDown},     {2, &landscape, kKeyRight},     {2, &landscapeTurned, kKeyLeft},
      {3, &portrait, kKeyLeft},     {3, &landscape, kKeyDown},      {3, &landscapeTurned, kKeyUp},
      {4, &portrait, kKeyRight},    {4, &landscape, kKeyUp},        {4, &landscapeTurned, kKeyDown},
      {5, &landscape, kKeySelect},  {7, &portrait, kKeyHotkey1},    {8, &landscapeTurned, kKeyHotkey2},
      {9, &portrait, kKeyHotkey3},  {10, &hOnTall, kKeyBack},
      {6, &portrait, kKeyNone},     {0, &portrait, kKeyNone},       {11, &landscape, kKeyNone},
      {0x7FFF, &portrait, kKeyNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyIndexFor(c.code, *c.d), c.key) << c.code << " " << c.d->letter << c.d->rotated;
  }
}

// Indices 22 and 23 have no bit, and the later ones move down two places: 24 takes bit 22 and 29
// takes bit 27. The range has to be tested before shifting, because a shift by -1 or 1000 is
// undefined in C++.
TEST(InputMapTest, KeyBitsCoverTheHeldKeyIndices) {
  const struct { int32_t key; uint32_t bit; } cases[] = {
      {0, 1},          {19, 1u << 19}, {20, 0},  {21, 1u << 21}, {22, 0}, {23, 0},
      {24, 1u << 22},  {29, 1u << 27}, {30, 0},  {31, 0},        {-1, 0}, {1000, 0}};
  for (const auto& c : cases) EXPECT_EQ(KeyBit(c.key), c.bit) << c.key;
}

// Each rotated mode: the frame-buffer pixels where the picture's corners
// show must map back onto those corners, and points off the picture clamp.
TEST(InputMapTest, PenPointsMapBackOntoTheSurfaceAndClamp) {
  // Centred, the left margin is (480 - 320) / 2 = 80, so x 200 becomes 120 and x 10 becomes -70,
  // clamped to 0. Turned onto 320 x 480, the axes swap: picture x is y - 80 and picture y is 319 -
  // x, so (5, 10) gives -70, clamped to 0, and 314. The other way they are 399 - y and x, so (10,
  // 0) gives 399, clamped to 319, and 10.
  const struct { DisplayFacts d; int32_t x, y; PenPoint expected; } cases[] = {
      // 'H' centred on a 480-wide screen
      {Display('H', 0, 480, 320, 320, 320), 10, 5, {0, 5}},
      {Display('H', 0, 480, 320, 320, 320), 470, 5, {319, 5}},
      {Display('H', 0, 480, 320, 320, 320), 200, 319, {120, 319}},
      // 'H' turned onto a 320 x 480 screen: picture (0, 0) at (319, 80)
      {Display('H', 0, 320, 480, 320, 320), 319, 80, {0, 0}},
      {Display('H', 0, 320, 480, 320, 320), 0, 399, {319, 319}},
      {Display('H', 0, 320, 480, 320, 320), 5, 10, {0, 314}},
      {Display('H', 0, 320, 480, 320, 320), 5, 479, {319, 314}},
      // the same turned the other way: picture (0, 0) at (0, 399)
      {Display('H', 1, 320, 480, 320, 320), 0, 399, {0, 0}},
      {Display('H', 1, 320, 480, 320, 320), 319, 80, {319, 319}},
      {Display('H', 1, 320, 480, 320, 320), 10, 0, {319, 10}},
      // 'L' turned onto 320 x 480: picture (0, 0) at (319, 0)
      {Display('L', 0, 320, 480, 480, 320), 319, 0, {0, 0}},
      {Display('L', 0, 320, 480, 480, 320), 0, 479, {479, 319}},
      // and the other way: picture (0, 0) at (0, 479)
      {Display('L', 1, 320, 480, 480, 320), 0, 479, {0, 0}},
      {Display('L', 1, 320, 480, 480, 320), 319, 0, {479, 319}},
      // unrotated pictures map one to one
      {Display('P', 0, 320, 320, 320, 320), 12, 34, {12, 34}},
      {Display('P', 0, 320, 480, 320, 320), 12, 400, {12, 319}},
      {Display('L', 0, 480, 320, 480, 320), 479, 319, {479, 319}},
  };
  for (const auto& c : cases) {
    const PenPoint p = MapPenPoint(c.d, c.x, c.y);
    EXPECT_EQ(p.x, c.expected.x) << c.d.letter << c.d.rotated << " " << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.expected.y) << c.d.letter << c.d.rotated << " " << c.x << "," << c.y;
  }
}

}  // namespace
