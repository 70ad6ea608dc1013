// Text effects through their layer, traced update by update: layout and
// centring, phase timing, the modes, echoes, removal and the finishing
// rules, each from small inline definition files.
#include "ui/text_effect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/sprite_flags.h"
#include "tests/ui/text_effect_fixture.h"
#include "ui/text_effect_flags.h"

namespace sf = SpriteFlags;

namespace {

// Runs effects in a real layer over inline definition files and compares sprite positions, alpha,
// zoom and rotation after counted updates. Tests build a layer with NewLayer or Started, call
// Create, advance it with Run or Update, and read the result through short trace strings or lists
// of x values. A layer owns its effects and deletes finished ones during an update, so a
// TextEffect pointer is read only while the expected timing keeps it alive. Rotations are printed
// as whole degrees, so fractions do not show in a trace.
std::string SpriteTrace(const Sprite* s) {
  char line[96];
  snprintf(line, sizeof line, "%d,%d a%d z%d r%d", s->x, s->y, s->alpha, s->zoom, s->rotation / 65536);
  return line;
}

// "p<phase> f<frame>", then each letter (or the text sprite).
std::string Trace(const TextEffect* e) {
  std::string out = "p" + std::to_string(e->Phase()) + " f" + std::to_string(e->Frame());
  // A text-mode effect has one sprite for the whole text, so the letters are not looked at.
  if (e->TextSprite() != nullptr) return out + " | " + SpriteTrace(e->TextSprite());
  for (int32_t i = 0; i < e->LetterCount(); ++i) out += " | " + SpriteTrace(e->Letter(i));
  return out;
}

std::vector<int32_t> LetterXs(const TextEffect* e) {
  std::vector<int32_t> xs;
  for (int32_t i = 0; i < e->LetterCount(); ++i) xs.push_back(e->Letter(i)->x);
  return xs;
}

class TextEffectRunTest : public TextEffectTest {};

TEST_F(TextEffectRunTest, LettersAreCentredOnXAndTheirCopiesWaitAboveTheScreen) {
  // Half widths of a, b and c are 2, 2 and 3, so the offsets are 0, 2 + 2 = 4 and 4 + 2 + 3 = 9.
  // All letters then move left by 9 / 2 = 4, giving 96, 100, 105. With -10 the halves are -3, -2
  // and -2, and the offsets run 0, -5, -9.
  const struct { const char* text; const char* spacing; std::vector<int32_t> xs; } cases[] = {
      {"abc", "", {96, 100, 105}},                        // offsets 0, 4, 9
      {"abc", "ExtraCharDist = 4\n", {92, 100, 109}},     // offsets 0, 8, 17
      {"abc", "ExtraCharDist = -10\n", {100, 95, 91}},    // a negative last offset: not moved
      {"a", "", {100}},
      {"t e", "", {96, 100, 104}},                        // t 6, space 5, e 6
  };
  for (const auto& c : cases) {
    NewLayer("[w]\neffect = LETTER_MOVE_WALK\n", std::string("[a]\neffect1 = \"w\"\n") + c.spacing);
    TextEffect* e = layer_->Create("a", c.text, 100, 50, 32, 1, 1, 0);
    EXPECT_EQ(LetterXs(e), c.xs) << c.text << " " << c.spacing;
    for (int32_t i = 0; i < e->LetterCount(); ++i) {
      EXPECT_EQ(e->Letter(i)->y, 50);
      // Horizontal moves are measured from baseX, so it must match the centred place and not the
      // raw x of 100.
      EXPECT_EQ(e->State(i).baseX, c.xs[size_t(i)]);
      EXPECT_EQ(e->LetterCopy(i)->x, 0);
      EXPECT_EQ(e->LetterCopy(i)->y, -100);
      EXPECT_EQ(e->Letter(i)->flags & (sf::GRAB_CENTER | sf::ALPHA_LAYER), sf::GRAB_CENTER | sf::ALPHA_LAYER);
    }
    EXPECT_EQ(layer_->Count(), 2 * int(e->LetterCount()));
  }
  // NewLayer deletes the previous layer, so this one holds just the effect of the last row, \"t
  // e\".
  EXPECT_EQ(layer_->EffectAt(0)->Letter(0)->w, 6);  // 't': glyph 3 + CharDist 1 + 2
}

TEST_F(TextEffectRunTest, AnUnstartedTextWaitsAboveTheScreenUntilStarted) {
  NewLayer("[w]\neffect = LETTER_MOVE_WALK\n", "[a]\neffect1 = \"w\"\n");
  // The seventh argument, 0 here, leaves the effect unstarted; updates then neither count frames
  // nor move its sprites.
  TextEffect* e = layer_->Create("a", "abc", 100, 50, 32, 1, 0, 0);
  for (int32_t i = 0; i < layer_->Count(); ++i) {
    EXPECT_EQ(layer_->At(i)->x, 0);
    EXPECT_EQ(layer_->At(i)->y, -100);
  }
  Run(5);
  EXPECT_EQ(e->Phase(), TextEffect::kIdle);
  EXPECT_EQ(e->Frame(), 0);
  layer_->StartEffect(e, 60, 20);
  // The start position replaces the one given to Create: 60 minus half of the last offset, 4, is
  // 56.
  EXPECT_EQ(LetterXs(e), (std::vector<int32_t>{56, 60, 65}));
  EXPECT_EQ(e->Letter(0)->y, 20);
  EXPECT_EQ(e->Phase(), 0);
  // A null effect has to be accepted without a crash; nothing is asserted about it.
  layer_->StartEffect(nullptr, 1, 2);
}

TEST_F(TextEffectRunTest, PhasesBeginAtTheirTimesAndTheRunEndsAfterTheLast) {
  NewLayer("[w]\neffect = LETTER_MOVE_WALK\n",
           "[a]\neffect1 = \"w\"\ntime1 = 10\neffect2 = \"w\"\ntime2 = 5\neffect3 = \"w\"\ntime3 = 3\n");
  TextEffect* e = layer_->Create("a", "ab", 100, 50, 20, 1, 1, 0);
  std::vector<std::string> trace;
  for (int u = 1; u <= 18; ++u) {
    layer_->Update();
    trace.push_back(Trace(e));
  }
  // A phase of 10 updates shows frames 1 to 9, and its tenth update already reads as frame 0 of
  // the next phase. After 10 + 5 + 3 = 18 updates the phase is 3 and the frame stays at 3, with
  // the letters still visible.
  const struct { int update; const char* trace; } expected[] = {
      {1, "p0 f1 | 98,50 a20 z1024 r0 | 102,50 a20 z1024 r0"},
      {9, "p0 f9 | 98,50 a20 z1024 r0 | 102,50 a20 z1024 r0"},
      {10, "p1 f0 | 98,50 a20 z1024 r0 | 102,50 a20 z1024 r0"},
      {14, "p1 f4 | 98,50 a20 z1024 r0 | 102,50 a20 z1024 r0"},
      {15, "p2 f0 | 98,50 a20 z1024 r0 | 102,50 a20 z1024 r0"},
      {18, "p3 f3 | 98,50 a20 z1024 r0 | 102,50 a20 z1024 r0"},
  };
  for (const auto& x : expected) EXPECT_EQ(trace[size_t(x.update - 1)], x.trace) << "update " << x.update;
  EXPECT_EQ(e->StateBits() & TextEffect::kRunning, 0u);
  EXPECT_EQ(layer_->EffectCount(), 1);
  Run(1);  // after the run the letters go, and the effect with them
  EXPECT_EQ(layer_->EffectCount(), 0);
  EXPECT_EQ(layer_->Count(), 0);
}

TEST_F(TextEffectRunTest, ZeroAndMinusOneTimesNeverEndTheirPhaseButZeroLaterOnesPassAtOnce) {
  // A time left out counts as 0. In phase 0 that means no end, but phases 1 and 2 of the last row
  // have no time either, so update 30 moves on from 0 to 3 in one go.
  const struct { const char* times; int updates; int32_t phase; bool running; } cases[] = {
      {"time1 = 0\n", 1000, 0, true},
      {"time1 = -1\n", 1000, 0, true},
      {"time1 = 3\ntime2 = -1\n", 1000, 1, true},
      {"time1 = 3\ntime2 = 2\ntime3 = -1\n", 1000, 2, true},
      {"time1 = 30\n", 29, 0, true},
      {"time1 = 30\n", 30, 3, false},  // phases 1 and 2 pass in the update phase 1 began
  };
  for (const auto& c : cases) {
    NewLayer("[w]\neffect = LETTER_MOVE_WALK\n", std::string("[a]\neffect1 = \"w\"\n") + c.times);
    TextEffect* e = layer_->Create("a", "ab", 100, 50, 32, 0, 1, 0);
    Run(c.updates);
    EXPECT_EQ(e->Phase(), c.phase) << c.times << " after " << c.updates;
    EXPECT_EQ((e->StateBits() & TextEffect::kRunning) != 0, c.running) << c.times;
  }
}

TEST_F(TextEffectRunTest, NoEffectMakesNoSpritesAndNeverFinishes) {
  NewLayer("", "[a]\neffect1 = \"none\"\ntime1 = 5\n");
  TextEffect* e = layer_->Create("a", "abc", 100, 50, 32, 1, 1, 0);
  EXPECT_EQ(e->SpriteCount(), 0);
  EXPECT_EQ(layer_->Count(), 0);
  // Nothing was read: the parameters hold their defaults, not fresh heap bytes.
  EXPECT_EQ(e->Params().alphaSpeed, 2);
  EXPECT_EQ(e->Params().zoomMax, 3072);
  EXPECT_EQ(e->EchoCount(), 0);
  // With no sprites there is nothing to fade or hide, so even long after the run the layer keeps
  // the effect, and only Clear takes it away.
  Run(200);
  EXPECT_EQ(layer_->EffectCount(), 1);
  EXPECT_EQ(e->Phase(), TextEffect::kPhaseEnded);
  layer_->Clear();
  EXPECT_EQ(layer_->EffectCount(), 0);
}

// Read as -1, a missing effect would turn on every TEXT_ bit and the fade's
// set-up would hide the text for good.
TEST_F(TextEffectRunTest, AMissingEffectKeyOrSectionWaitsShowingTheText) {
  // The first file has the section but no effect key, the second has no [e] section at all; both
  // must end up as a plain wait in text mode.
  for (const char* effects : {"[e]\nZOOM_MAX = 2000\n", "[other]\neffect = LETTER_ZOOM\n"}) {
    NewLayer(effects, "[a]\neffect1 = \"e\"\n");
    TextEffect* e = layer_->Create("a", "abc", 100, 50, 32, 1, 1, 0);
    ASSERT_TRUE(e->TextMode()) << effects;
    ASSERT_NE(e->TextSprite(), nullptr);
    EXPECT_EQ(e->TextSprite()->w, 14);  // advances 3 + 4 + 5, and 2
    EXPECT_EQ(e->TextSprite()->h, 5);
    // The sprite is placed by its top left corner: 100 - 14 / 2 = 93 and 50 - 5 / 2 = 48.
    EXPECT_EQ(Trace(e), "p0 f0 | 93,48 a32 z1024 r0") << effects;
    Run(100);
    EXPECT_EQ(Trace(e), "p0 f100 | 93,48 a32 z1024 r0") << effects;
  }
}

TEST_F(TextEffectRunTest, ATextModeTextBreaksAtSpacesByTheWidthOfT) {
  NewLayer("[p]\neffect = TEXT_MOVE_PARABOLIC\n", "[a]\neffect1 = \"p\"\n");
  TextEffect* one = layer_->Create("a", "ab cd ef", 100, 50, 32, 1, 1, 0);
  // The last argument is the wrap width. At 5 per character, 20 is reached by the fourth one, so
  // each word gets its own line and the height is 3 x 5 = 15.
  TextEffect* three = layer_->Create("a", "ab cd ef", 100, 50, 32, 1, 1, 20);  // 't' counts 5
  EXPECT_EQ(one->TextSprite()->h, 5);
  EXPECT_EQ(three->TextSprite()->h, 15);
  EXPECT_EQ(three->TextSprite()->w, 11);  // "ef": advances 4 + 5, and 2
  EXPECT_STREQ(three->Text(), "ab cd ef");  // the breaks go into a copy
  // The parabolic text is only placed: at (x, y + 300 cos 270).
  EXPECT_EQ(three->TextSprite()->x, 100);
  EXPECT_EQ(three->TextSprite()->y, 50);
  Run(40);
  EXPECT_EQ(three->TextSprite()->x, 100);
  EXPECT_EQ(three->TextSprite()->y, 50);
  std::string longText;
  for (int i = 0; i < 700; ++i) longText += "ab ";
  // 2100 characters at 5 each are 10500 wide, many times the wrap width of 1000, so a long text
  // has to come out as several lines.
  TextEffect* many = layer_->Create("a", longText.c_str(), 100, 50, 32, 1, 1, 1000);
  EXPECT_GT(many->TextSprite()->h, 5);
}

TEST_F(TextEffectRunTest, FlyingLettersWaitTheirTurnAndMoveEveryThirdUpdate) {
  NewLayer("[f]\neffect = LETTER_MOVE_FLY\nMOVE_WAIT = 1\nMOVE_FOLLOWUP = 1\nFLY_SPEED = 2\n",
           "[a]\neffect1 = \"f\"\n");
  // Letter 0 spends its one waiting step on update 3 and first moves on 6, from 50 to 48. Letter 1
  // waits for two steps and starts on 9, so it stays 2 pixels behind.
  TextEffect* e = layer_->Create("a", "ab", 100, 50, 32, 1, 1, 0);
  EXPECT_EQ(e->StepDivider(), 3);
  std::vector<std::string> ys;
  for (int u = 1; u <= 12; ++u) {
    layer_->Update();
    ys.push_back(std::to_string(e->Letter(0)->y) + "/" + std::to_string(e->Letter(1)->y));
  }
  // Steps on updates 3, 6, 9, 12; letter 1 waits one step longer.
  EXPECT_EQ(ys, (std::vector<std::string>{"50/50", "50/50", "50/50", "50/50", "50/50", "48/50", "48/50",
                                          "48/50", "46/48", "46/48", "46/48", "44/46"}));
  NewLayer("[f]\neffect = LETTER_MOVE_FLY\nFLY_DIR = 2\nMOVE_WAIT = 0\n", "[a]\neffect1 = \"f\"\n");
  e = layer_->Create("a", "ab", 100, 50, 32, 1, 1, 0);
  const std::string before = Trace(e);
  Run(90);
  // The part before the first bar holds the phase and frame, which do change, so only the sprite
  // states are compared.
  EXPECT_EQ(Trace(e).substr(Trace(e).find('|')), before.substr(before.find('|')));
}

TEST_F(TextEffectRunTest, LettersTurnAfterTheirWaitsAndTheCopiesTurnBack) {
  TextEffect* e = Started("effect = LETTER_ROTATE\nROTATION_WAIT = 2\nROTATION_FOLLOWUP = 1\n", "ab");
  EXPECT_EQ(e->StepDivider(), 1);
  // Letter 0 waits for two updates and turns on the third; letter 1 waits for one more. The copy
  // shows the opposite angle, 360 - 20 = 340.
  Run(3);
  EXPECT_EQ(e->Letter(0)->rotation, Deg(20));
  EXPECT_EQ(e->Letter(1)->rotation, 0);
  EXPECT_EQ(e->LetterCopy(0)->rotation, Deg(340));
  for (int32_t i = 0; i < 2; ++i) {
    for (Sprite* s : {e->Letter(i), e->LetterCopy(i)}) {
      // The rotating blitter also zooms, so of the two RZ_ flags only RZ_ROTOZOOMED may be set, on
      // the letter and on its copy.
      EXPECT_EQ(s->flags & (sf::GRAB_CENTER | sf::RZ_ROTOZOOMED | sf::RZ_ZOOMED), sf::GRAB_CENTER | sf::RZ_ROTOZOOMED);
    }
  }
  // Update 20 is letter 0's eighteenth step, 18 x 20 = 360, which becomes 0. Letter 1 is one step
  // behind at 340.
  Run(17);
  EXPECT_EQ(e->Letter(0)->rotation, 0);  // once round: 20 ... 340, then 0
  EXPECT_EQ(e->Letter(1)->rotation, Deg(340));
  Run(10);
  EXPECT_EQ(e->Letter(0)->rotation, 0);
  EXPECT_EQ(e->Letter(1)->rotation, 0);
}

TEST_F(TextEffectRunTest, ZoomingLettersStartAtTheLeastZoomAndTheirCopiesAreNotDrawn) {
  TextEffect* e = Started("effect = LETTER_ZOOM\nZOOM_MIN = 512\n", "ab");
  EXPECT_EQ(e->Letter(0)->zoom, 512);
  EXPECT_EQ(e->State(0).zoomDir, 1);
  for (Sprite* s : {e->Letter(0), e->LetterCopy(0)}) {
    EXPECT_EQ(s->flags & (sf::GRAB_CENTER | sf::RZ_ZOOMED), sf::GRAB_CENTER | sf::RZ_ZOOMED);
  }
  // The default wait of 50 steps leaves the letter at its starting zoom; the next update adds the
  // default step, 512 + 80 = 592.
  Run(50);
  EXPECT_EQ(e->Letter(0)->zoom, 512);
  Run(1);
  EXPECT_EQ(e->Letter(0)->zoom, 592);
  EXPECT_EQ(e->LetterCopy(0)->zoom, 0);  // 2^24 / (592 x 65536) is 0
  // Under the rotating blitter the zoom flag stays off.
  e = Started("effect = LETTER_ROTATE|LETTER_ZOOM\n", "a");
  EXPECT_EQ(e->Letter(0)->flags & (sf::RZ_ROTOZOOMED | sf::RZ_ZOOMED), sf::RZ_ROTOZOOMED);
  e = Started("effect = LETTER_SHRINK\nZOOM_MAX = 2500\n", "a");
  // Shrinking starts from the largest zoom where growing starts from the least.
  EXPECT_EQ(e->Letter(0)->zoom, 2500);
  EXPECT_EQ(e->Letter(0)->flags & sf::RZ_ZOOMED, sf::RZ_ZOOMED);
}

TEST_F(TextEffectRunTest, ZoomedLettersAreSpacedAgainByTheirZoomedWidths) {
  const char* zoom = "effect = LETTER_ZOOM\nZOOM_WAIT = 0\nZOOM_STEP = 1024\nZOOM_MAX = 2048\n";
  // One step takes the zoom from 1024 to 2048. Each 'a' then has a half width of 4 instead of 2,
  // so the second offset is 8 and the centring shift 4: 96 and 104. Without the key the offset
  // stays 4 and the shift 2: 98 and 102.
  const struct { std::string extra; std::vector<int32_t> xs; } cases[] = {
      {"ZOOM_RECALCULATEPOS = 1\n", {96, 104}},  // zoomed halves of 4: offsets 0, 8
      {"", {98, 102}},                           // the unzoomed offsets 0, 4
  };
  for (const auto& c : cases) {
    TextEffect* e = Started(zoom + c.extra, "aa");
    Run(1);
    EXPECT_EQ(e->Letter(0)->zoom, 2048);
    EXPECT_EQ(LetterXs(e), c.xs) << c.extra;
  }
  // A letter that moves keeps its own place.
  TextEffect* e = Started("effect = LETTER_ZOOM|LETTER_MOVE_WALK\nZOOM_WAIT = 0\nZOOM_STEP = 1024\nZOOM_MAX = 2048\n"
                          "ZOOM_RECALCULATEPOS = 1\n",
                          "aa");
  Run(4);
  EXPECT_EQ(LetterXs(e), (std::vector<int32_t>{98, 102}));
}

TEST_F(TextEffectRunTest, TypewriterLettersAppearOnUpdatesOneFiveAndNine) {
  // The run lasts 20 updates, long enough for all three letters to appear before they are taken
  // away.
  TextEffect* e = Started("effect = LETTER_DRAW_TYPEWRITER\n", "abc", 20);
  std::vector<std::string> alphas;
  for (int u = 1; u <= 9; ++u) {
    layer_->Update();
    std::string a;
    for (int32_t i = 0; i < 3; ++i) a += std::to_string(e->Letter(i)->alpha) + " ";
    alphas.push_back(a);
  }
  EXPECT_EQ(alphas[0], "32 0 0 ");
  EXPECT_EQ(alphas[3], "32 0 0 ");
  EXPECT_EQ(alphas[4], "32 32 0 ");
  EXPECT_EQ(alphas[8], "32 32 32 ");
  // A typed letter is shown by its own sprite alone; its copy stays hidden.
  EXPECT_EQ(e->LetterCopy(2)->alpha, 0);
  Run(11);  // the run ends with update 20
  EXPECT_EQ(layer_->EffectCount(), 1);
  Run(1);  // and the typed text goes
  EXPECT_EQ(layer_->EffectCount(), 0);
}

TEST_F(TextEffectRunTest, ALetterFadeWithAWaitFindsEveryLetterHiddenAndFinishesAtOnce) {
  // The returned pointer is not kept, because the first update deletes the effect: with every
  // letter at alpha 0 the layer takes the text as finished, although its run has no end.
  Started("effect = LETTER_ALPHA_FADEINOUT\nALPHA_WAIT = 3\n", "ab");
  Run(1);
  EXPECT_EQ(layer_->EffectCount(), 0);
  // Without the wait the letters fade in.
  TextEffect* e = Started("effect = LETTER_ALPHA_FADEINOUT\nALPHA_STEP = 5\nALPHA_FOLLOWUP = 2\n", "ab");
  // With the default speed of 2, update 1 adds 5 and update 2 adds nothing. One visible letter is
  // enough to keep the effect in the layer.
  Run(2);
  EXPECT_EQ(e->Letter(0)->alpha, 5);
  EXPECT_EQ(e->Letter(1)->alpha, 0);  // still waiting
  EXPECT_EQ(layer_->EffectCount(), 1);
}

TEST_F(TextEffectRunTest, ALaterPhaseSkipsThePartsOfPhaseZero) {
  NewLayer("[f]\neffect = LETTER_ALPHA_FADEINOUT|LETTER_ZOOM\nALPHA_SPEED = 1\nALPHA_STEP = 10\n"
           "ZOOM_MIN = 900\nZOOM_WAIT = 100\n",
           "[a]\neffect1 = \"f\"\ntime1 = 5\neffect2 = \"f\"\ntime2 = -1\n");
  TextEffect* e = layer_->Create("a", "a", 100, 50, 32, 1, 1, 0);
  Run(4);
  // 1500 is neither the least zoom nor the default, so a set-up repeated in phase 1 would show.
  // ZOOM_WAIT is 100 so that no zoom step changes it before the checks.
  e->Letter(0)->SetZoom(1500);
  EXPECT_EQ(e->Letter(0)->alpha, 32);
  Run(1);  // phase 1: the letter keeps its alpha and zoom, and fades out from there
  EXPECT_EQ(e->Phase(), 1);
  // Phase 1 begins and steps within update 5: 32 - 10 = 22. Fade direction 2 is outwards.
  EXPECT_EQ(e->Letter(0)->alpha, 22);
  EXPECT_EQ(e->Letter(0)->zoom, 1500);
  EXPECT_EQ(e->State(0).alphaDir, 2);
  Run(1);
  EXPECT_EQ(e->Letter(0)->alpha, 12);
}

// The letter keeps the odd rows and its copy the even ones, so the two sprites together make up
// the whole glyph. The jitter moves once in four updates, which is why each recorded step is a
// Run(4).
TEST_F(TextEffectRunTest, JitteringLettersShowOddRowsAndSwingOnceLeftAndBack) {
  TextEffect* e = Started("effect = LETTER_PIXEL_DISORT\n", "c");
  const Bitmap* letter = e->Letter(0)->GetBitmap();
  const Bitmap* copy = e->LetterCopy(0)->GetBitmap();
  for (int y = 0; y < 5; ++y) {
    EXPECT_EQ(letter->AlphaRow(y)[0], (y % 2 == 0) ? 0 : 32) << y;
    EXPECT_EQ(copy->AlphaRow(y)[0], (y % 2 == 0) ? 32 : 0) << y;
  }
  EXPECT_EQ(e->StepDivider(), 4);
  std::vector<int32_t> xs;
  for (int step = 1; step <= 14; ++step) {
    Run(4);
    xs.push_back(e->Letter(0)->x - 100);
  }
  EXPECT_EQ(xs, (std::vector<int32_t>{-1, -2, -3, -4, -5, -6, -5, -4, -3, -2, -1, 0, 0, 0}));
  EXPECT_EQ(e->LetterCopy(0)->alpha, 32);  // the copy takes the letter's alpha
}

TEST_F(TextEffectRunTest, RipplingLettersWidenOnceByTwiceTheHalfSwing) {
  // The letter c is 7 wide and gains twice the half swing: 7 + 2 x 4 = 15. A negative maximum
  // gives a swing of 0, 1000 is held at a half of 64, and the keyed font, which has no alpha
  // plane, is not widened.
  const struct { const char* font; const char* waveMax; int32_t width; } cases[] = {
      {"gemfont", "8", 15}, {"gemfont", "-8", 7}, {"gemfont", "1000", 7 + 128}, {"keyed", "8", 7},
  };
  for (const auto& c : cases) {
    NewLayer(std::string("[r]\neffect = LETTER_PIXEL_SINUS\nPIX_WAVE_MAX = ") + c.waveMax + "\n",
             std::string("[a]\nfont = \"") + c.font + "\"\neffect1 = \"r\"\ntime1 = 8\neffect2 = \"r\"\ntime2 = -1\n");
    TextEffect* e = layer_->Create("a", "c", 100, 50, 32, 1, 1, 0);
    EXPECT_EQ(e->Letter(0)->w, c.width) << c.font << " " << c.waveMax;
    EXPECT_EQ(e->Letter(0)->GetBitmap()->width, c.width);
    // Had phase 1 started from the letter's own bitmap, the first row would have grown from 15 to
    // 23. The copy has to stay at 7 for this to hold.
    Run(10);  // phase 1 sets the wave up again from the copy's width
    EXPECT_EQ(e->Letter(0)->GetBitmap()->width, c.width) << c.font << " " << c.waveMax;
    EXPECT_EQ(e->LetterCopy(0)->GetBitmap()->width, 7);
  }
}

TEST_F(TextEffectRunTest, EchoesComeTenChecksApartEachFainterAndStayStill) {
  // With a fade, an echo starts at its own alpha (without one, at 32).
  const std::string ghost =
      "[g]\neffect = TEXT_MOVE_FLY|TEXT_ALPHA_FADEINOUT\nFLY_DIR = 2\nECHO_NUMBER = 3\nECHO_WAIT = 10\n";
  NewLayer(ghost, "[a]\neffect1 = \"g\"\n[g]\neffect1 = \"g\"\n");
  TextEffect* e = layer_->Create("a", "abc", 100, 50, 32, 1, 1, 0);
  std::vector<int> effectsAfter;
  for (int u = 1; u <= 30; ++u) {
    layer_->Update();
    effectsAfter.push_back(layer_->EffectCount());
  }
  // The shared counter starts at 0, so the first check spawns at once and the next echo comes with
  // the check at 10, on update 11. The check at 20 uses up the third echo without spawning it and
  // leaves the counter at 21.
  EXPECT_EQ(effectsAfter[0], 2);
  EXPECT_EQ(effectsAfter[9], 2);
  EXPECT_EQ(effectsAfter[10], 3);
  EXPECT_EQ(effectsAfter[29], 3);
  EXPECT_EQ(layer_->EchoCounter(), 21);  // checks stop with the last echo
  const TextEffect* first = layer_->EffectAt(1);
  const TextEffect* second = layer_->EffectAt(2);
  EXPECT_EQ(first->TextSprite()->alpha, 32);
  EXPECT_EQ(second->TextSprite()->alpha, 24);
  EXPECT_EQ(first->Phase(), TextEffect::kIdle);
  EXPECT_EQ(first->EchoCount(), 0);
  EXPECT_EQ(first->TextSprite()->x, 93);  // where the constructor put it
  EXPECT_EQ(first->TextSprite()->y, 50);
  // The source was started and so was moved up by half its height to 48, while the echoes still
  // have y 50: they were built but never started.
  EXPECT_EQ(e->TextSprite()->y, 48);
  // Removing the source first leaves just the idle echoes, so the next 100 updates test them
  // alone.
  layer_->Remove(e);
  Run(100);
  EXPECT_EQ(layer_->EffectCount(), 2);  // still copies are never removed by the layer
  layer_->Clear();
  EXPECT_EQ(layer_->EffectCount(), 0);
  EXPECT_EQ(layer_->Count(), 0);
}

TEST_F(TextEffectRunTest, EffectsShareOneEchoCounter) {
  const std::string ghost = "[g]\neffect = TEXT_MOVE_FLY\nFLY_DIR = 2\nECHO_NUMBER = 3\nECHO_WAIT = 2\n";
  NewLayer(ghost, "[a]\neffect1 = \"g\"\n[g]\neffect1 = \"g\"\n");
  layer_->Create("a", "x", 100, 50, 32, 1, 1, 0);
  layer_->Create("a", "y", 100, 80, 32, 1, 1, 0);
  std::vector<int> counts;
  for (int u = 1; u <= 4; ++u) {
    // On update 1 the first effect checks at 0 and spawns, and the second checks at 1 and does
    // not. Update 2 repeats this with 2 and 3. On update 3 the first uses its last echo at 4
    // without spawning, so on update 4 the second gets the check at 6.
    layer_->Update();
    counts.push_back(layer_->EffectCount());
  }
  // The first effect takes the even checks; the second one's first even
  // check comes after the first has run out.
  EXPECT_EQ(counts, (std::vector<int>{3, 4, 4, 5}));
  EXPECT_EQ(layer_->EffectAt(4)->Y(), 80);
}

TEST_F(TextEffectRunTest, EchoCountsWaitsAndAlphasFromTheFileAreKeptSafe) {
  // Each echo is 8 fainter than the one before unless ECHO_DECALPHA says otherwise: 32, then 24.
  // With 20 the third would be 32 - 40 = -8 and is held at 0.
  const struct { const char* keys; int updates; std::vector<int32_t> alphas; } cases[] = {
      {"ECHO_NUMBER = 3\nECHO_WAIT = 0\n", 2, {32, 24}},             // a wait of 0: every check
      {"ECHO_NUMBER = -4\nECHO_WAIT = 1\n", 50, {}},                  // never an echo for ever
      {"ECHO_NUMBER = 4\nECHO_WAIT = 0\nECHO_DECALPHA = 20\n", 5, {32, 12, 0}},  // not below 0
  };
  for (const auto& c : cases) {
    NewLayer(std::string("[g]\neffect = TEXT_MOVE_FLY|TEXT_ALPHA_FADEINOUT\nFLY_DIR = 2\n") + c.keys, "[a]\neffect1 = \"g\"\n[g]\neffect1 = \"g\"\n");
    layer_->Create("a", "x", 100, 50, 32, 1, 1, 0);
    Run(c.updates);
    std::vector<int32_t> alphas;
    // Index 0 is the source effect, and its echoes follow in the order they were spawned.
    for (int i = 1; i < layer_->EffectCount(); ++i) alphas.push_back(layer_->EffectAt(i)->TextSprite()->alpha);
    EXPECT_EQ(alphas, c.alphas) << c.keys;
  }
  NewLayer("[g]\neffect = TEXT_MOVE_FLY\nECHO_NUMBER = 1000\nECHO_WAIT = 0\n", "[a]\neffect1 = \"g\"\n");
  layer_->Create("a", "x", 100, 50, 32, 1, 1, 0);
  // Forty updates are more than the 32 checks the limit allows, so the count has settled by then.
  Run(40);
  EXPECT_EQ(layer_->EffectCount(), 1 + 31);  // at most 32 echoes, the last not spawned
}

TEST_F(TextEffectRunTest, AnEmptyTextMakesNoSpritesAndFinishesAtItsFirstUpdate) {
  // Unlike the \"none\" effect, which also has no sprites but stays, an empty text with a real
  // effect is removed, in letter mode and in text mode.
  for (const char* effect : {"effect = LETTER_ROTATE\n", "effect = TEXT_ROTATE\n"}) {
    TextEffect* e = Started(effect, "");
    EXPECT_EQ(e->SpriteCount(), 0) << effect;
    EXPECT_EQ(e->State(0).alphaCounter, 0);  // state arrays hold one element, zeroed
    Run(1);
    EXPECT_EQ(layer_->EffectCount(), 0) << effect;
  }
}

TEST_F(TextEffectRunTest, RemovalLeavesTheWalkAtTheSameIndexAndForgetsUnlistedEffects) {
  // The empty text comes first in the list, so its removal shifts the next effect to the index
  // being walked. Moving on to the following index would skip that effect for one update.
  TextEffect* gone = Started("effect = LETTER_ROTATE\n", "");
  TextEffect* next = layer_->Create("a", "ab", 10, 10, 32, 1, 1, 0);
  Run(1);
  EXPECT_EQ(layer_->EffectCount(), 1);
  EXPECT_EQ(next->Frame(), 1);  // stepped in the update that removed the first
  // The pointer is stale here, so Remove has to look it up in its list before touching what it
  // points to.
  layer_->Remove(gone);  // already deleted by the layer: nothing happens
  layer_->Remove(nullptr);
  EXPECT_EQ(layer_->EffectCount(), 1);
  // Two letters and their two copies are left; removing the effect must take its sprites out of
  // the layer too.
  EXPECT_EQ(layer_->Count(), 4);
  layer_->Remove(next);
  EXPECT_EQ(layer_->EffectCount(), 0);
  EXPECT_EQ(layer_->Count(), 0);
}

TEST_F(TextEffectRunTest, AFinishedEffectKeptByItsCreatorGoesIdleAndCanStartAgain) {
  NewLayer("[w]\neffect = LETTER_MOVE_WALK\n", "[a]\neffect1 = \"w\"\ntime1 = 3\n");
  // The sixth argument, 0 here, leaves the effect with its creator, so e is still valid after the
  // run, where the value 1 used elsewhere has the layer delete it.
  TextEffect* e = layer_->Create("a", "ab", 100, 50, 32, 0, 1, 0);
  Run(4);
  EXPECT_EQ(e->Phase(), TextEffect::kIdle);
  EXPECT_EQ(layer_->EffectCount(), 1);
  // Update 4, the first after the run of 3, hides the letters and makes the effect idle.
  EXPECT_EQ(e->Letter(0)->alpha, 0);
  layer_->StartEffect(e, 100, 50);
  EXPECT_EQ(e->Phase(), 0);
  Run(1);
  EXPECT_EQ(e->Letter(0)->alpha, 32);
}

// With a wait or no effect current, or a typewriter, no step would ever
// take the letters away after the run.
TEST_F(TextEffectRunTest, AfterTheRunEveryTextGoesWhateverItsLastEffect) {
  const char* effects = "[w]\neffect = LETTER_MOVE_WALK\n[hold]\neffect = WAIT\n[t]\neffect = TEXT_MOVE_SINUS\n";
  // runEnds is the sum of the two times, such as 5 + 3 = 8. The text is still there on that update
  // and has to be gone on the next one.
  const struct { const char* anim; int runEnds; } cases[] = {
      {"effect1 = \"w\"\ntime1 = 5\neffect2 = \"hold\"\ntime2 = 5\n", 10},
      {"effect1 = \"w\"\ntime1 = 5\neffect2 = \"none\"\ntime2 = 3\n", 8},
      {"effect1 = \"t\"\ntime1 = 5\neffect2 = \"hold\"\ntime2 = 5\n", 10},
  };
  for (const auto& c : cases) {
    NewLayer(effects, std::string("[a]\n") + c.anim);
    layer_->Create("a", "ab", 100, 50, 32, 1, 1, 0);
    Run(c.runEnds);
    EXPECT_EQ(layer_->EffectCount(), 1) << c.anim;
    Run(1);
    EXPECT_EQ(layer_->EffectCount(), 0) << c.anim;
  }
}

TEST_F(TextEffectRunTest, AnEffectOfTheOtherModeNeitherSetsUpNorMoves) {
  // The first effect fixes the mode: \"letters\" stays in letter mode and \"text\" in text mode,
  // so phase 1 of each brings flags for the mode it is not in.
  NewLayer("[w]\neffect = LETTER_MOVE_WALK\n[tf]\neffect = TEXT_MOVE_FLY\nFLY_SPEED = 5\n"
           "[p]\neffect = TEXT_MOVE_PARABOLIC\n[lf]\neffect = LETTER_MOVE_FLY|LETTER_ROTATE\nMOVE_WAIT = 0\n",
           "[letters]\neffect1 = \"w\"\ntime1 = 2\neffect2 = \"tf\"\ntime2 = -1\n"
           "[text]\neffect1 = \"p\"\ntime1 = 2\neffect2 = \"lf\"\ntime2 = -1\n");
  TextEffect* letters = layer_->Create("letters", "ab", 100, 50, 20, 1, 1, 0);
  TextEffect* text = layer_->Create("text", "ab", 100, 50, 20, 1, 1, 0);
  Run(60);
  // Phase 1 begins on update 2, so 58 frames have passed. Flying 5 pixels a step would have shown
  // by now, and alpha stays at 20 because the text is still running.
  EXPECT_EQ(Trace(letters), "p1 f58 | 98,50 a20 z1024 r0 | 102,50 a20 z1024 r0");
  EXPECT_EQ(Trace(text), "p1 f58 | 100,50 a20 z1024 r0");
  // A flying effect in its own mode steps on every third update; here its flag must not slow the
  // letters down either.
  EXPECT_EQ(letters->StepDivider(), 1);
}

TEST_F(TextEffectRunTest, SwingsAndThrowsTakeOneSharedRandomValuePerLetter) {
  // The expected values are drawn first and the generator is seeded again, so the effect has to
  // take exactly one value per letter in the same order. A value drawn for a copy as well would
  // shift the later ones.
  SRand(7);
  std::vector<int32_t> radii;
  for (int i = 0; i < 3; ++i) radii.push_back(300 - Rand() % 50);
  SRand(7);
  TextEffect* e = Started("effect = LETTER_MOVE_PARABOLIC\n", "abc");
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(e->State(i).moveA, radii[size_t(i)]) << i;
    EXPECT_EQ(e->Letter(i)->y, 500);  // below the screen until they swing in
    EXPECT_EQ(e->LetterCopy(i)->y, 500);
    EXPECT_EQ(e->State(i).moveWait, 20 + 5 * i);
  }
  EXPECT_EQ(LetterXs(e), (std::vector<int32_t>{96, 100, 105}));
  // A random range of 0 must not be used as a divisor; the radius is then exactly 300. A
  // horizontal swing leaves y on the text's line instead of moving it to 500.
  e = Started("effect = LETTER_MOVE_PARABOLIC\nPARABOLIC_HORIZONTAL = 1\nPARABOLIC_RADIUSRND = 0\n", "ab");
  EXPECT_EQ(e->Letter(0)->y, 50);
  EXPECT_EQ(e->State(1).moveA, 300);
  SRand(9);
  std::vector<int32_t> targets;
  for (int i = 0; i < 3; ++i) targets.push_back(50 + 300 - Rand() % 600);
  SRand(9);
  e = Started("effect = LETTER_MOVE_THROW\n", "abc");
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(e->State(i).moveB, targets[size_t(i)]) << i;
  EXPECT_EQ(e->State(0).moveA, -50);
  EXPECT_EQ(e->State(1).moveA, 320);
  EXPECT_EQ(e->State(2).moveA, 370);
  Run(40);
  EXPECT_EQ(LetterXs(e), (std::vector<int32_t>{96, 100, 105}));  // thrown letters do not move
}

TEST_F(TextEffectRunTest, AWholeTextFadesInAndEndsWithItsFirstFadeOut) {
  TextEffect* e = Started("effect = TEXT_ALPHA_FADEINOUT\nALPHA_SPEED = 1\nALPHA_STEP = 16\nALPHA_REPEAT = 5\n", "ab");
  // Alpha 0 before the first update does not end the effect: the layer judges that only after a
  // step, which has raised it to 16 by then.
  EXPECT_EQ(e->TextSprite()->alpha, 0);
  std::vector<int32_t> alphas;
  for (int u = 0; u < 4; ++u) {
    layer_->Update();
    alphas.push_back(e->TextSprite()->alpha);
  }
  EXPECT_EQ(alphas, (std::vector<int32_t>{16, 32, 32, 16}));
  // The fifth update reaches 0 and the effect is removed at once, despite the repeats left over
  // from ALPHA_REPEAT.
  Run(1);
  EXPECT_EQ(layer_->EffectCount(), 0);
}

TEST_F(TextEffectRunTest, AWholeTextTurnsZoomsAndBobs) {
  // All three motions step on every update and do not disturb one another: the zoom goes 1024,
  // 1074, then 1124 cut to 1100, while the angle falls by 10 each time.
  TextEffect* e = Started("effect = TEXT_ROTATE|TEXT_ZOOM|TEXT_MOVE_SINUS\nROTATION_STEP = 10\nZOOM_MAX = 1100\n"
                          "ZOOM_STEP = 50\nSINUS_WAVEMAX = 10\n",
                          "ab");
  Sprite* s = e->TextSprite();
  EXPECT_EQ(s->flags & (sf::GRAB_CENTER | sf::RZ_ROTOZOOMED | sf::RZ_ZOOMED), sf::GRAB_CENTER | sf::RZ_ROTOZOOMED);
  std::vector<std::string> trace;
  for (int u = 0; u < 3; ++u) {
    layer_->Update();
    trace.push_back(Trace(e));
  }
  // y = 50 - 10 cos(3u): every product of 9.8 or so is truncated to 9.
  EXPECT_EQ(trace, (std::vector<std::string>{"p0 f1 | 96,41 a32 z1074 r-10", "p0 f2 | 96,41 a32 z1100 r-20",
                                            "p0 f3 | 96,41 a32 z1100 r-30"}));
}

}  // namespace
