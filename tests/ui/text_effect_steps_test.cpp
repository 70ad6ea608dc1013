// The step rules as pure functions: trigonometric products, counters,
// turns, zoom cycles, fades, moves and the pixel jitter, pinned by tables
// and by the sequences the effects are meant to show.
#include "ui/text_effect_steps.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ui/text_effect_flags.h"

namespace tf = TextEffectFlag;

namespace {

// Drives the step functions by hand, one call per update or step, and compares whole sequences
// with hand-computed ones. Each test fills a TextEffectParams, wraps it with FrameOf and passes in
// a TextLetterState holding the waits, counters and repeats that must survive between calls.
// Rotation, zoom and alpha come back as the return value and must be fed into the next call, while
// the move steps write through x and y. States start zeroed, so a test sets the direction and
// repeat fields its motion depends on.
constexpr int32_t kDeg = 65536;

// The frame keeps a pointer to p, so p must outlive it, and a later change to p acts through a
// frame already built. The text stands at (100, 50), which the expected positions below are
// measured from; target is the alpha of a fully shown text.
TextStepFrame FrameOf(const TextEffectParams& p, uint32_t flags, bool running = true, int32_t target = 32) {
  return TextStepFrame{&p, flags, running, target, 100, 50};
}

TEST(TextEffectSteps, TrigProductsDropEightFractionBitsAndTruncateTowardZero) {
  // The factor loses its low 8 bits before the multiplication: 255 becomes 0, so 1000 x 255 gives
  // 0, while 256 becomes 1 and gives 1000 / 256 = 3. The INT32 limits times 1.0 need a wider
  // intermediate to come back unchanged.
  const struct { int32_t r; Fixed16 trig; int32_t product; } cases[] = {
      {10, 65536, 10},       {10, -65536, -10},  {300, 32768, 150}, {7, 65535, 6},
      {-7, 65535, -6},       {3, 21845, 0},      {-3, 21845, 0},    {1000, 255, 0},
      {1000, 256, 3},        {INT32_MAX, 65536, INT32_MAX},         {INT32_MIN, 65536, INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaleByTrig(c.r, c.trig), c.product) << c.r << " x " << c.trig;
  EXPECT_EQ(CosDegrees(0), 65536);
  EXPECT_EQ(CosDegrees(180), -65536);
  EXPECT_EQ(CosDegrees(360 * 1000 + 180), -65536);  // any number of turns
  EXPECT_EQ(SinDegrees(-90), -65536);
}

TEST(TextEffectSteps, DivisorsOfZeroGiveZeroAndSumsStayInRange) {
  const struct { int32_t a, b, mod; } cases[] = {{7, 0, 0}, {7, 3, 1}, {-7, 3, -1}, {INT32_MIN, -1, 0}, {5, -3, 2}};
  for (const auto& c : cases) EXPECT_EQ(ModOrZero(c.a, c.b), c.mod) << c.a << " mod " << c.b;
  // Base plus step times index, 20 + 5 x 3 = 35, held at the int32 limits instead of wrapping.
  EXPECT_EQ(PerLetter(5, 3, 20), 35);
  EXPECT_EQ(PerLetter(INT32_MAX, 2, 0), INT32_MAX);
  EXPECT_EQ(PerLetter(INT32_MIN, 2, -5), INT32_MIN);
}

TEST(TextEffectSteps, TheCopyZoomIsThirtyTwoBitArithmeticNeverDividesByZeroNorGrowsPastFullSize) {
  // The quotient is 2^24 / (zoom x 65536) in whole numbers. 257 makes the divisor just larger than
  // 2^24, hence 0, and 65537 wraps to the divisor of zoom 1, so it is held at 1024 like that one.
  const struct { uint32_t zoom; int32_t copy; } cases[] = {
      {257, 0}, {1024, 0}, {0, 0}, {65536, 0},     // the product 0 (wrapped, for 65536)
      {256, 1024}, {128, 1024}, {1, 1024},         // 4096, 8192, 1048576 kept at full size
      {65537, 1024}, {0x80000000u, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CopyZoom(c.zoom), c.copy) << c.zoom;
}

TEST(TextEffectSteps, TheFirstMovementFlagOfTheModeDecides) {
  // Both flags of a row are set, so the result shows which is tested first. Letter flags must give
  // 0 from the text lookup and the other way round, or an effect of one mode would move the other.
  const struct { uint32_t flags, letter, text; } cases[] = {
      {tf::LETTER_MOVE_SINUS | tf::LETTER_MOVE_FLY, tf::LETTER_MOVE_SINUS, 0},
      {tf::LETTER_MOVE_FLY | tf::LETTER_MOVE_WALK, tf::LETTER_MOVE_WALK, 0},
      {tf::LETTER_MOVE_COLLECT | tf::LETTER_MOVE_PARABOLIC, tf::LETTER_MOVE_PARABOLIC, 0},
      {tf::LETTER_MOVE_THROW | tf::LETTER_MOVE_COLLECT, tf::LETTER_MOVE_COLLECT, 0},
      {tf::TEXT_MOVE_FLY | tf::TEXT_MOVE_PARABOLIC, 0, tf::TEXT_MOVE_FLY},
      {tf::TEXT_MOVE_WALK | tf::TEXT_MOVE_FLY, 0, tf::TEXT_MOVE_WALK},
      {tf::LETTER_ROTATE, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstLetterMove(c.flags), c.letter) << std::hex << c.flags;
    EXPECT_EQ(FirstTextMove(c.flags), c.text) << std::hex << c.flags;
  }
}

TEST(TextEffectSteps, ALetterTurnsOnceRoundAfterItsWaitAndStops) {
  TextEffectParams p;
  p.rotationStep = 20;
  const TextStepFrame f = FrameOf(p, tf::LETTER_ROTATE);
  TextLetterState s{};
  s.rotWait = 2;
  s.rotRepeat = 1;
  std::vector<int32_t> seen;
  int32_t r = 0;
  // r goes back in as 16.16 degrees and only the recorded copy is cut to whole degrees. Two
  // waiting calls, 17 steps from 20 to 340 and four zeros make 23; the first of those zeros is the
  // turn reaching 360 and using up the repeat.
  for (int i = 0; i < 23; ++i) seen.push_back((r = LetterRotationStep(f, &s, r)) / kDeg);
  std::vector<int32_t> expected = {0, 0};
  for (int a = 20; a <= 340; a += 20) expected.push_back(a);
  expected.insert(expected.end(), {0, 0, 0, 0});
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(s.rotRepeat, 0);
  // A step that does not divide the turn ends it exactly at 360 degrees.
  p.rotationStep = 50;
  s = TextLetterState{};
  s.rotRepeat = -1;
  seen.clear();
  r = 0;
  // 350 + 50 = 400 gives 0, not 40: the overshoot is dropped, so each turn starts from the same
  // angle.
  for (int i = 0; i < 9; ++i) seen.push_back((r = LetterRotationStep(f, &s, r)) / kDeg);
  EXPECT_EQ(seen, (std::vector<int32_t>{50, 100, 150, 200, 250, 300, 350, 0, 50}));
  EXPECT_EQ(s.rotRepeat, -2);  // negative: turns for ever
  // The step x 65536 of a huge step does not wrap.
  p.rotationStep = INT32_MAX;
  s = TextLetterState{};
  s.rotRepeat = 1;
  EXPECT_EQ(LetterRotationStep(f, &s, 0), 0);
  EXPECT_EQ(s.rotRepeat, 0);
  EXPECT_EQ(LetterRotationStep(FrameOf(p, tf::TEXT_ROTATE), &s, 7), 7);  // not in letter mode
}

TEST(TextEffectSteps, TheWholeTextTurnsBackwardsKeepingTheSign) {
  TextEffectParams p;
  p.rotationStep = 100;
  const TextStepFrame f = FrameOf(p, tf::TEXT_ROTATE);
  std::vector<int32_t> seen;
  int32_t r = 0;
  // Unlike a letter's turn, this one keeps the overshoot: -300 - 100 = -400 becomes -40. The call
  // takes no letter state, so there is no wait or repeat to count.
  for (int i = 0; i < 5; ++i) seen.push_back((r = TextRotationStep(f, r)) / kDeg);
  EXPECT_EQ(seen, (std::vector<int32_t>{-100, -200, -300, -40, -140}));
  EXPECT_EQ(TextRotationStep(FrameOf(p, tf::TEXT_ROTATE), 60 * kDeg + 5), -40 * kDeg + 5);
  EXPECT_EQ(TextRotationStep(FrameOf(p, tf::LETTER_ROTATE), 12), 12);
}

// LETTER_ZOOM with the defaults: 50 steps of waiting, up by 80 to 3072,
// down to 1024, a pause of ZOOM_WAIT steps, then the next cycle.
TEST(TextEffectSteps, ALetterZoomCycleGrowsShrinksAndPauses) {
  TextEffectParams p;
  p.zoomRepeat = 2;
  const TextStepFrame f = FrameOf(p, tf::LETTER_ZOOM);
  TextLetterState s{};
  s.zoomWait = p.zoomWait;
  s.zoomRepeat = p.zoomRepeat;
  s.zoomDir = 1;
  std::vector<uint32_t> z = {1024};  // z[k]: the zoom after step k
  // The rise starts at step 51. After 25 steps the zoom is 1024 + 25 x 80 = 3024, and the next one
  // is cut to 3072; the fall mirrors this through 1072 to 1024 at step 102. The pause then fills
  // steps 103 to 153, one more than the opening wait, so the second rise starts at 154.
  for (int k = 1; k <= 400; ++k) z.push_back(LetterZoomStep(f, &s, z.back()));
  EXPECT_EQ(z[50], 1024u);
  EXPECT_EQ(z[51], 1104u);
  EXPECT_EQ(z[75], 3024u);
  EXPECT_EQ(z[76], 3072u);
  EXPECT_EQ(z[77], 2992u);
  EXPECT_EQ(z[101], 1072u);
  EXPECT_EQ(z[102], 1024u);
  EXPECT_EQ(z[153], 1024u);  // the pause
  EXPECT_EQ(z[154], 1104u);
  EXPECT_EQ(z[206], 1024u);
  EXPECT_EQ(z[400], 1024u);  // two cycles, then it stays
  EXPECT_EQ(s.zoomRepeat, 0);
}

TEST(TextEffectSteps, ShrinkingStopsAtTheLeastZoomComparingUnsigned) {
  TextEffectParams p;
  p.zoomStep = 1000;
  TextLetterState s{};
  const TextStepFrame shrink = FrameOf(p, tf::LETTER_SHRINK);
  // 1072 - 1000 would pass below the least zoom of 1024 and is held there. A zoom already below
  // it, such as 500, is left alone and not raised.
  EXPECT_EQ(LetterZoomStep(shrink, &s, 3072), 2072u);
  EXPECT_EQ(LetterZoomStep(shrink, &s, 2072), 1072u);
  EXPECT_EQ(LetterZoomStep(shrink, &s, 1072), 1024u);
  EXPECT_EQ(LetterZoomStep(shrink, &s, 1024), 1024u);
  EXPECT_EQ(LetterZoomStep(shrink, &s, 500), 500u);
  // A zoom that reads negative is a huge one.
  EXPECT_EQ(LetterZoomStep(shrink, &s, 0xFFFFFFF0u), 0xFFFFFFF0u - 1000u);
  // After the run LETTER_OUT_SHRINK takes 20 a step, down to 0.
  const TextStepFrame out = FrameOf(p, tf::LETTER_OUT_SHRINK, false);
  std::vector<uint32_t> seen;
  uint32_t zoom = 50;
  // The 20 is fixed and ignores the zoomStep of 1000. The last step from 10 must stop at 0, since
  // an unsigned zoom would otherwise wrap to a huge one.
  for (int i = 0; i < 4; ++i) seen.push_back(zoom = LetterZoomStep(out, &s, zoom));
  EXPECT_EQ(seen, (std::vector<uint32_t>{30, 10, 0, 0}));
  EXPECT_EQ(LetterZoomStep(FrameOf(p, tf::LETTER_OUT_SHRINK, true), &s, 50), 50u);
}

TEST(TextEffectSteps, TheWholeTextGrowsToTheLargestZoomOrShrinksToTheLeast) {
  const struct { uint32_t flags, start; std::vector<uint32_t> zooms; } cases[] = {
      {tf::TEXT_ZOOM, 1024, {1124, 1200, 1200}},
      {tf::TEXT_SHRINK, 1250, {1150, 1050, 1000, 1000}},
      {tf::TEXT_ROTATE, 1250, {1250}},
  };
  for (const auto& c : cases) {
    TextEffectParams p;
    p.zoomMax = 1200;
    p.zoomMin = 1000;
    p.zoomStep = 100;
    std::vector<uint32_t> seen;
    uint32_t zoom = c.start;
    // Growing goes 1024, 1124, then 1224 cut to 1200; shrinking goes 1250, 1150, 1050, then 950
    // raised to 1000. With neither flag the zoom passes through unchanged.
    for (size_t i = 0; i < c.zooms.size(); ++i) seen.push_back(zoom = TextZoomStep(FrameOf(p, c.flags), zoom));
    EXPECT_EQ(seen, c.zooms) << std::hex << c.flags;
  }
  TextEffectParams p;
  p.zoomMax = 1200;
  p.zoomStep = INT32_MAX;
  EXPECT_EQ(TextZoomStep(FrameOf(p, tf::TEXT_ZOOM), 0), 1200u);
}

// ALPHA_SPEED 2, ALPHA_STEP 8, ALPHA_REPEAT 2: in, out to 1 (never 0), in again.
TEST(TextEffectSteps, ALetterFadesInOutAndInAgainWithoutEverVanishing) {
  TextEffectParams p;
  p.alphaStep = 8;
  p.alphaRepeat = 2;
  const TextStepFrame f = FrameOf(p, tf::LETTER_ALPHA_FADEINOUT);
  TextLetterState s{};
  s.alphaDir = 1;
  s.alphaRepeat = p.alphaRepeat - 1;
  std::vector<int32_t> a = {0};
  // With a speed of 2 only odd updates step. Alpha reaches 32 on update 7, the step on 9 is spent
  // turning round, and the fall runs from 11 to 17, where 8 - 8 is raised to 1. The second fade-in
  // therefore counts from 1: 9, 17, 25, then 33 cut to 32.
  for (int k = 1; k <= 30; ++k) a.push_back(LetterAlphaStep(f, &s, a.back()));
  const struct { int update; int32_t alpha; } expected[] = {
      {1, 8}, {2, 8}, {3, 16}, {7, 32}, {9, 32}, {11, 24}, {15, 8}, {17, 1},
      {18, 1}, {19, 9}, {23, 25}, {25, 32}, {27, 32}, {30, 32},
  };
  for (const auto& e : expected) EXPECT_EQ(a[e.update], e.alpha) << "update " << e.update;
  // After the run a due step hides it; a wait is still waited out first.
  s.alphaWait = 1;
  const TextStepFrame ended = FrameOf(p, tf::LETTER_ALPHA_FADEINOUT, false);
  EXPECT_EQ(LetterAlphaStep(ended, &s, 32), 32);
  // A cleared counter makes the next call a due step, whatever the speed count had reached.
  s.alphaCounter = 0;
  EXPECT_EQ(LetterAlphaStep(ended, &s, 32), 0);
  // An ALPHA_SPEED of 0 steps on every update.
  p.alphaSpeed = 0;
  s = TextLetterState{};
  s.alphaDir = 1;
  int32_t alpha = 0;
  for (int i = 0; i < 3; ++i) alpha = LetterAlphaStep(f, &s, alpha);
  EXPECT_EQ(alpha, 24);
}

TEST(TextEffectSteps, TypewriterLettersAppearInTurnAndGoAfterTheRun) {
  TextEffectParams p;
  const TextStepFrame f = FrameOf(p, tf::LETTER_DRAW_TYPEWRITER, true, 20);
  std::vector<TextLetterState> s(3, TextLetterState{});
  // The counters start at 1 plus a multiple of the typewriter speed, so the letters come up four
  // updates apart. PerLetter is the same helper the other per-letter delays can be built from.
  for (int i = 0; i < 3; ++i) s[i].alphaCounter = PerLetter(p.typewriterSpeed, i, 1);
  std::vector<int32_t> alpha(3, 0);
  std::vector<int> shownAt(3, 0);
  for (int update = 1; update <= 12; ++update) {
    for (int i = 0; i < 3; ++i) {
      alpha[i] = LetterAlphaStep(f, &s[i], alpha[i]);
      if (alpha[i] != 0 && shownAt[i] == 0) shownAt[i] = update;
    }
  }
  EXPECT_EQ(shownAt, (std::vector<int>{1, 5, 9}));
  EXPECT_EQ(alpha, (std::vector<int32_t>{20, 20, 20}));
  // Kept as it was, the typewriter would leave the text for ever.
  EXPECT_EQ(LetterAlphaStep(FrameOf(p, tf::LETTER_DRAW_TYPEWRITER, false, 20), &s[0], 20), 0);
  // Without a fade or typewriter flag alpha jumps straight to the target while running and to 0
  // afterwards, a plain wait included.
  EXPECT_EQ(LetterAlphaStep(FrameOf(p, tf::LETTER_MOVE_FLY, true, 20), &s[0], 3), 20);
  EXPECT_EQ(LetterAlphaStep(FrameOf(p, tf::WAIT, false, 20), &s[0], 20), 0);
}

TEST(TextEffectSteps, AFadingTextEndsAtItsFirstFadeOut) {
  TextEffectParams p;
  p.alphaSpeed = 1;
  p.alphaStep = 16;
  p.alphaRepeat = 5;
  const TextStepFrame f = FrameOf(p, tf::TEXT_ALPHA_FADEINOUT);
  TextLetterState s{};
  s.alphaDir = 1;
  s.alphaRepeat = p.alphaRepeat - 1;
  std::vector<int32_t> seen;
  int32_t a = 0;
  // 16, 32, a step spent turning at full alpha, 16, 0. A whole text does reach 0, where a letter
  // stops at 1, although three repeats are left.
  for (int i = 0; i < 5; ++i) seen.push_back(a = TextAlphaStep(f, &s, a));
  EXPECT_EQ(seen, (std::vector<int32_t>{16, 32, 32, 16, 0}));
  EXPECT_EQ(s.alphaRepeat, 3);
  const TextStepFrame ended = FrameOf(p, tf::TEXT_ALPHA_FADEINOUT, false);
  // After the run a fading text goes on stepping, 20 - 16 = 4, where a letter would be hidden at
  // once.
  EXPECT_EQ(TextAlphaStep(ended, &s, 20), 4);
  EXPECT_EQ(TextAlphaStep(FrameOf(p, tf::TEXT_MOVE_FLY, true, 9), &s, 0), 9);
  EXPECT_EQ(TextAlphaStep(FrameOf(p, tf::TEXT_MOVE_FLY, false, 9), &s, 9), 0);
}

TEST(TextEffectSteps, FlyingLettersWaitThenMoveEachWay) {
  const struct { int32_t dir, dx, dy; } cases[] = {
      {0, 0, -3}, {1, 0, 3}, {2, 0, 0}, {3, -3, 0}, {4, 3, 0}, {5, 0, 0}, {-1, 0, 0}, {INT32_MIN, 0, 0},
  };
  for (const auto& c : cases) {
    TextEffectParams p;
    p.flySpeed = 3;
    p.flyDir = c.dir;
    TextLetterState s{};
    s.moveWait = 1;
    int32_t x = 10, y = 20;
    // The first call only uses up the wait of 1. Directions 0, 1, 3 and 4 are up, down, left and
    // right; other values, negative ones included, leave the letter where it is.
    LetterMoveStep(FrameOf(p, tf::LETTER_MOVE_FLY), &s, 0, 1, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    LetterMoveStep(FrameOf(p, tf::LETTER_MOVE_FLY), &s, 0, 1, &x, &y);
    EXPECT_EQ(x - 10, c.dx) << "dir " << c.dir;
    EXPECT_EQ(y - 20, c.dy) << "dir " << c.dir;
    // The whole text flies without a wait.
    x = 10;
    y = 20;
    s.moveWait = 5;
    TextMoveStep(FrameOf(p, tf::TEXT_MOVE_FLY), &s, &x, &y);
    EXPECT_EQ(x - 10, c.dx);
    EXPECT_EQ(y - 20, c.dy);
  }
  TextEffectParams far;
  far.flySpeed = INT32_MAX;
  far.flyDir = 4;
  TextLetterState s{};
  int32_t x = INT32_MAX - 1, y = 0;
  LetterMoveStep(FrameOf(far, tf::LETTER_MOVE_FLY), &s, 0, 1, &x, &y);
  EXPECT_EQ(x, INT32_MAX);
}

TEST(TextEffectSteps, SinusLettersBobAroundTheTextLineAndCountTurns) {
  TextEffectParams p;
  const TextStepFrame f = FrameOf(p, tf::LETTER_MOVE_SINUS);
  TextLetterState s{};
  s.moveA = 177;
  s.moveB = 10;
  s.moveRepeat = 1;
  int32_t x = 7, y = 0;
  // The angle advances by 3 before it is used, so 177 is drawn at 180. moveB is the height of the
  // swing and y is 50 - 10 cos(angle).
  LetterMoveStep(f, &s, 0, 1, &x, &y);
  EXPECT_EQ(y, 60);  // cos 180 = -1: 50 + 10
  EXPECT_EQ(x, 7);
  s.moveA = 357;
  LetterMoveStep(f, &s, 0, 1, &x, &y);
  EXPECT_EQ(s.moveA, 0);
  EXPECT_EQ(s.moveRepeat, 0);
  EXPECT_EQ(y, 40);
  y = 33;
  LetterMoveStep(f, &s, 0, 1, &x, &y);  // no turns left: it stays
  EXPECT_EQ(y, 33);
  EXPECT_EQ(s.moveA, 0);
  // The whole text bobs by 3 degrees a step, with no end.
  TextLetterState t{};
  t.moveA = 177;
  t.moveB = 10;
  // t.moveRepeat is 0, which would hold a letter still, yet the whole text moves.
  TextMoveStep(FrameOf(p, tf::TEXT_MOVE_SINUS), &t, &x, &y);
  EXPECT_EQ(y, 60);
  EXPECT_EQ(t.moveA, 180);
}

// Two letters; the last one's swing ends and every letter starts again.
TEST(TextEffectSteps, TheLastLetterToLandStartsEveryLetterAgain) {
  TextEffectParams p;  // FALL 1, RADIUSDEC 2, RADIUSSTEP 10, MIN 0
  const TextStepFrame f = FrameOf(p, tf::LETTER_MOVE_PARABOLIC);
  TextLetterState s[2] = {};
  for (TextLetterState& l : s) {
    l.moveA = 100;
    l.moveB = 80;
    l.moveRepeat = 1;
    l.baseX = 90;
  }
  int32_t x = 0, y = 0;
  // The angle goes from 80 to 90, which ends the swing, and the single repeat is used up. Letter 0
  // is not the last of two, so it rests and waits for the other.
  LetterMoveStep(f, s, 0, 2, &x, &y);
  EXPECT_EQ(s[0].moveA, 0);  // landed: radius and angle 0
  EXPECT_EQ(s[0].moveB, 0);
  EXPECT_EQ(y, 50);  // resting on the text's line
  // The whole array is passed with an index because the last landing rewrites every state, letter
  // 0 included. The radius is back at 300 with angle 0, so y is already 50 - 300 in this same
  // call.
  LetterMoveStep(f, s, 1, 2, &x, &y);
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(s[j].moveA, 300) << j;
    EXPECT_EQ(s[j].moveB, 0) << j;
    EXPECT_EQ(s[j].moveRepeat, 1) << j;
    EXPECT_EQ(s[j].moveWait, 20 + 5 * j) << j;
  }
  EXPECT_EQ(y, 50 - 300);  // falling: the offset is taken off
  // Mid-swing, horizontally, added: x = baseX + r cos(angle).
  p.parabolicFall = 0;
  p.parabolicHorizontal = 1;
  TextLetterState h{};
  h.moveA = 51;
  h.moveB = 170;
  h.moveRepeat = 1;
  h.baseX = 90;
  x = 0;
  y = 5;
  // Radius and angle both step before use: 51 - 2 = 49 and 170 + 10 = 180.
  LetterMoveStep(FrameOf(p, tf::LETTER_MOVE_PARABOLIC), &h, 0, 1, &x, &y);
  EXPECT_EQ(h.moveA, 49);
  EXPECT_EQ(h.moveB, 180);
  EXPECT_EQ(x, 90 - 49);
  EXPECT_EQ(y, 5);
}

TEST(TextEffectSteps, TheSwingRadiusShrinksNoFurtherThanItsLeast) {
  TextEffectParams p;
  p.parabolicRadiusMin = 4;
  TextLetterState s{};
  s.moveA = 5;
  s.moveB = 200;
  s.moveRepeat = 1;
  int32_t x = 0, y = 0;
  // A count of 2 for one state keeps letter 0 from being the last, whose landing would restart the
  // whole array. 5 - 2 = 3 is raised to the least radius 4.
  for (int i = 0; i < 3; ++i) LetterMoveStep(FrameOf(p, tf::LETTER_MOVE_PARABOLIC), &s, 0, 2, &x, &y);
  EXPECT_EQ(s.moveA, 4);
  EXPECT_EQ(s.moveB, 230);
  // A negative repeat counts on below 0 and never ends the swings.
  s.moveRepeat = -1;
  s.moveB = 85;
  LetterMoveStep(FrameOf(p, tf::LETTER_MOVE_PARABOLIC), &s, 0, 2, &x, &y);
  EXPECT_EQ(s.moveRepeat, -2);
  EXPECT_EQ(s.moveA, 4);
}

TEST(TextEffectSteps, JitterSwingsLeftAndBackThenStops) {
  TextLetterState s{};
  s.pixelWait = 2;
  s.pixelRepeat = 1;
  std::vector<int32_t> offsets, moves;
  for (int i = 0; i < 16; ++i) {
    // The return value is the change to add to a position, while pixelOffset is the running sum:
    // six steps left, six back, then 0 once the repeat is spent.
    moves.push_back(JitterStep(&s));
    offsets.push_back(s.pixelOffset);
  }
  EXPECT_EQ(offsets, (std::vector<int32_t>{0, 0, -1, -2, -3, -4, -5, -6, -5, -4, -3, -2, -1, 0, 0, 0}));
  EXPECT_EQ(moves, (std::vector<int32_t>{0, 0, -1, -1, -1, -1, -1, -1, 1, 1, 1, 1, 1, 1, 0, 0}));
  EXPECT_EQ(s.pixelRepeat, 0);
}

TEST(TextEffectSteps, TheWaveSwingsWithinTwiceItsHalf) {
  const struct { int32_t waveMax, half; } halves[] = {{8, 4}, {9, 4}, {1, 0}, {-8, 0}, {1000, 64}, {INT32_MIN, 0}};
  for (const auto& h : halves) {
    TextEffectParams p;
    p.pixWaveMax = h.waveMax;
    EXPECT_EQ(WaveHalfSwing(p), h.half) << h.waveMax;
  }
  // The shift is a + a sin(angle + freq x row), from 0 to 2a: 30 x 3 = 90 degrees gives 4 + 4 = 8.
  const struct { int32_t a, freq, angle, row, shift; } shifts[] = {
      {4, 0, 90, 0, 8}, {4, 0, 270, 3, 0}, {4, 0, 0, 0, 4}, {4, 30, 0, 3, 8}, {0, 30, 77, 9, 0},
      {64, INT32_MAX, INT32_MAX, INT32_MAX, 0},
  };
  for (const auto& c : shifts) {
    const int32_t shift = WaveRowShift(c.a, c.freq, c.angle, c.row);
    if (c.a == 64) {
      EXPECT_GE(shift, 0);
      EXPECT_LE(shift, 128);
    } else {
      EXPECT_EQ(shift, c.shift) << c.a << " " << c.freq << " " << c.angle << " " << c.row;
    }
  }
  TextEffectParams p;
  p.pixWaveSpeed = 200;
  TextLetterState s{};
  s.pixelA = 300;
  s.pixelRepeat = 1;
  s.pixelWait = 1;
  int32_t angle = -1;
  EXPECT_FALSE(WaveStep(p, &s, &angle));
  // The angle handed out is the one before the advance; 300 + 200 = 500 is then stored as 140.
  EXPECT_TRUE(WaveStep(p, &s, &angle));
  EXPECT_EQ(angle, 300);
  EXPECT_EQ(s.pixelA, 140);
  EXPECT_EQ(s.pixelRepeat, 1);  // the wave never counts down
  s.pixelRepeat = 0;
  EXPECT_FALSE(WaveStep(p, &s, &angle));
}

}  // namespace
