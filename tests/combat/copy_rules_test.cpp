// The copy effects' small rules and pixel maps as tables: wave halves,
// phase steps, the countdown timer, zoom limits and placement, copy flags,
// the recolour values of the effect file's colours, and every pixel value
// through the row forms against the slow transcription.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/effects/copy_rules.h"
#include "combat/effects/frame_copy.h"
#include "combat/effects/pixel_maps.h"
#include "gfx/sprite_flags.h"
#include "tests/combat/copy_reference.h"

namespace {

using namespace SpriteFlags;

// Each test runs rows of inputs and expected outputs through a free function, so a failure names
// the row and no fixture state passes between tests. The first five tests check scalar rules at
// their edges, mostly with INT32_MIN and INT32_MAX, where a sum in 32 bits would overflow. The
// pixel tests then go from single colours to whole rows, where 0xF81F is the key that recolouring,
// greying and painting must leave as it is.
TEST(CopyRules, WaveHalvesStayWithin0And64) {
  const std::pair<int32_t, int32_t> rows[] = {{0, 0}, {1, 0}, {9, 4}, {128, 64}, {129, 64}, {INT32_MAX, 64},
                                              {-1, 0}, {-8, 0}, {INT32_MIN, 0}};
  for (const auto& r : rows) EXPECT_EQ(WaveHalf(r.first), r.second) << r.first;
}

TEST(CopyRules, PhasesTurnAbove360AndNeverLeaveTheCircle) {
  struct Row {
    int32_t phase, speed, next;
    bool turned;
  };
  // The end points 360 and -360 are kept; only a sum beyond them is reduced, keeping its sign: 360
  // + 10 = 370 gives 10, and -1000 gives -280. A turn is reported only on the positive side. 127 +
  // INT32_MAX is 2147483774, past 32 bits, and must still reduce to 254.
  const Row rows[] = {
      {350, 10, 360, false}, {360, 10, 10, true},  {0, 400, 40, true},        {0, 720, 0, true},
      {-350, -10, -360, false}, {-360, -10, -10, false}, {0, -1000, -280, false}, {127, INT32_MAX, 254, true},
      {-300, INT32_MIN, -68, false},
  };
  for (const Row& r : rows) {
    // Starts as the opposite of the expected value, so a StepPhase that leaves the flag unwritten
    // fails the row.
    bool turned = !r.turned;
    EXPECT_EQ(StepPhase(r.phase, r.speed, &turned), r.next) << r.phase << " + " << r.speed;
    EXPECT_EQ(turned, r.turned) << r.phase << " + " << r.speed;
  }
}

TEST(CopyRules, TimersCountDownFirstAndActAtZero) {
  struct Row {
    int32_t period;
    const char* acts;  // update by update
  };
  // A timer at 0 is due on the very first update, then once per period: 3 acts at updates 0 and 3.
  // Periods of 1 or less, negative ones included, act on every update.
  const Row rows[] = {{0, "xxxxxx"}, {1, "xxxxxx"}, {2, "x.x.x."}, {3, "x..x.."}, {-4, "xxxxxx"}};
  for (const Row& r : rows) {
    int32_t timer = 0;
    std::string acts;
    for (int u = 0; u < 6; ++u) acts += TimerDue(&timer, r.period) ? 'x' : '.';
    EXPECT_EQ(acts, r.acts) << r.period;
  }
}

TEST(CopyRules, ZoomsStayInTheirRangeAndPlaceInSixtyFourBits) {
  EXPECT_EQ(ZoomLimit(-1), 1024);
  EXPECT_EQ(ZoomLimit(0), 1024);
  EXPECT_EQ(ZoomLimit(1400), 1400);
  EXPECT_EQ(ZoomLimit(INT32_MAX), 32768);
  // Stepping clamps to 0..32768, and unlike ZoomLimit it lets 0 stand instead of turning it into
  // 1024.
  EXPECT_EQ(ZoomStepped(32000, 1000), 32768);
  EXPECT_EQ(ZoomStepped(1024, INT32_MIN), 0);
  EXPECT_EQ(ZoomedShift(1024, 12), 0);
  EXPECT_EQ(ZoomedShift(2048, 12), 3);
  // 1000 x 12 / 1024 rounds down to 11, and (11 - 12) / 4 rounds down to -1; division towards zero
  // would give 0.
  EXPECT_EQ(ZoomedShift(1000, 12), -1) << "both shifts round down";
  EXPECT_EQ(ZoomedShift(32768, 4096), (32 * 4096 - 4096) / 4) << "zoom x width past 16 bits";
}

TEST(CopyRules, CopiesTakeTheTargetsFlagsWithTheirOwnResizeAlwaysKeyed) {
  struct Row {
    uint32_t target, add, copy;
  };
  // ALPHA_PIXEL is dropped and TRANS_COLOR is set whatever the target has. A resize flag in add
  // replaces the target's, but with none added the target's stays.
  const Row rows[] = {
      {TRANS_COLOR, ALPHA_LAYER, TRANS_COLOR | ALPHA_LAYER},
      {ALPHA_PIXEL, 0, TRANS_COLOR},
      {ALPHA_PIXEL | ALPHA_LAYER | GRAB_BOTTOM, RZ_ZOOMED, TRANS_COLOR | ALPHA_LAYER | GRAB_BOTTOM | RZ_ZOOMED},
      {RZ_ROTOZOOMED | TRANS_COLOR, ALPHA_LAYER | RZ_ZOOMED, TRANS_COLOR | ALPHA_LAYER | RZ_ZOOMED},
      {RZ_HQZOOMED, RZ_ZOOMED | BLT_LIGHTEN, TRANS_COLOR | RZ_ZOOMED | BLT_LIGHTEN},
      {RZ_ROTOZOOMED | FLIP_HORIZONTAL, 0, TRANS_COLOR | RZ_ROTOZOOMED | FLIP_HORIZONTAL},
      {0, 0, TRANS_COLOR},  // an unkeyed target: the copy's margins must not show
  };
  for (const Row& r : rows) EXPECT_EQ(CopyFlags(r.target, r.add), r.copy) << std::hex << r.target;
}

TEST(PixelMaps, TheEffectFilesColoursRecolourAsTheTableSays) {
  struct Row {
    uint16_t pixel;
    int32_t color;
    uint16_t out;
  };
  // Green has six bits and gets twice the five-bit level, so white's 31 becomes 62 and the result
  // is 0xFFDF, not 0xFFFF. Pure red has level 9, giving 9, 18, 9 (0x4A49) in grey and 0x4800 in
  // red. The values 3, 255 and -7 act as colour 0.
  const Row rows[] = {
      {0xFFFF, 0, 0xFFDF}, {0xFFFF, 3, 0xFFDF}, {0xFFFF, 1, 0xF800}, {0xFFFF, 2, 0x07C0}, {0xF800, 0, 0x4A49},
      {0xF800, 1, 0x4800}, {0x0000, 1, 0x0000}, {0xF81F, 0, 0xF81F}, {0xF81F, 2, 0xF81F}, {0xFFFF, 255, 0xFFDF},
      {0xF800, -7, 0x4A49},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Recolour(r.pixel, r.color), r.out) << std::hex << r.pixel << " colour " << std::dec << r.color;
  }
  EXPECT_EQ(GhostGrey(0xFFFF), uint16_t(26 << 11 | 52 << 5 | 31));
  EXPECT_EQ(GhostGrey(0xF81F), 0xF81F);
}

// Every value through the row forms (eight lanes at a time, and the odd
// tail) against the transcription.
TEST(PixelMaps, RowsMapEveryPixelValueAsTheSlowRule) {
  // 65541 values are 8192 groups of eight and a tail of five; the last five wrap round to pixels 0
  // to 4.
  std::vector<uint16_t> all(65536 + 5);
  for (size_t i = 0; i < all.size(); ++i) all[i] = uint16_t(i);
  for (int32_t color : {0, 1, 2, 3, 200}) {
    std::vector<uint16_t> row = all;
    RecolourRow(all.data(), row.data(), int32_t(row.size()), color);
    for (size_t i = 0; i < row.size(); ++i) {
      ASSERT_EQ(row[i], copyref::Tint(all[i], color)) << std::hex << all[i] << " colour " << std::dec << color;
    }
  }
  std::vector<uint16_t> row = all;
  GhostGreyRow(row.data(), row.data(), int32_t(row.size()));  // in place
  for (size_t i = 0; i < row.size(); ++i) ASSERT_EQ(row[i], copyref::Grey(all[i])) << std::hex << all[i];
}

TEST(PixelMaps, OutlinesAndPaintByTheRow) {
  constexpr uint16_t K = 0xF81F, C = 0x1234;
  struct Row {
    std::vector<uint16_t> in, outline, paint;
  };
  // An outline pixel is set where key and non-key change from the left neighbour, with the space
  // before the row counting as key. The right edge therefore lands on the first key pixel after a
  // run, and a run that reaches the row's end gets none. OutlineRow works in place, so it must
  // compare original pixels: in the first row the 2 has already become K when the 3 is tested, yet
  // the 3 is still interior.
  const Row rows[] = {
      {{K, 1, 2, 3, K, K}, {K, C, K, K, C, K}, {K, C, C, C, K, K}},
      {{1, 2, K, 3}, {C, K, C, C}, {C, C, K, C}},
      {{K, K}, {K, K}, {K, K}},
      {{5}, {C}, {C}},
  };
  for (const Row& r : rows) {
    std::vector<uint16_t> outline = r.in, paint = r.in;
    OutlineRow(outline.data(), int32_t(outline.size()), C);
    PaintRow(r.in.data(), paint.data(), int32_t(paint.size()), C);
    EXPECT_EQ(outline, r.outline);
    EXPECT_EQ(paint, r.paint);
  }
}

}  // namespace
