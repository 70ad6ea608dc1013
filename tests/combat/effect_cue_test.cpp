// Effect cues over recording stand-ins of the effect objects: what each
// type reads from its file (keys and defaults), what it makes and with
// what, how it is stepped, how it ends, and the guards against cues that
// would never end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "combat/action_player.h"
#include "combat/effect_params.h"
#include "gfx/sprite_flags.h"
#include "tests/combat/combat_fixture.h"

namespace {

using combattest::Log;
using combattest::Made;
using combattest::Scripts;
using combattest::Setups;

using Lines = std::vector<std::string>;

class EffectCueTest : public ActionTest {
 protected:
  // One action "a" with one effect line on the monster (sprite2), and its
  // effect file "e" (none when body is null).
  void StartCue(const char* body, const std::string& line = "ON_SPRITE2, 0, 3", bool stubs = true,
                const std::map<std::string, std::string>& more = {}) {
    // The files in more go in first, and map insert keeps an existing key, so they win over the
    // standard "a" and "e".
    std::map<std::string, std::string> files = more;
    files.insert(Action("a", "Effect = " + line + ", \"e\"\n"));
    // With a null body the action still names "e", which is how a missing effect file is tested.
    if (body != nullptr) files.insert(Effect("e", body));
    Start(files, stubs);
    id_ = Add("a");
  }
  // Reads the first action in the player, not the one id_ names. The test without a target relies
  // on this after it replaces the action.
  const EffectCue& Cue() const { return First().effects[0]; }
  bool Gone() const { return player_->FindAction(id_) < 0; }
  // The log grows across calls to Run, so this returns everything since the cue began, not just
  // these updates.
  Lines Played(int updates) {
    Run(updates);
    return Log();
  }

  int32_t id_ = 0;
};

// ---- keys ----------------------------------------------------------------------------

TEST_F(EffectCueTest, EachTypeReadsItsKeysWithItsOwnDefaults) {
  struct Row {
    const char* body;
    const char* kind;
    int32_t EffectParams::*field;
    int32_t value;
  };
  // Rows with a key the type does not use expect the default to survive: Bottom = 200 leaves a
  // DRAGONFLY at -1, while PARTICLESYS takes it.
  const Row rows[] = {
      {"Type = PARTICLESYS\n", "particles", &EffectParams::collectDistX, 50},
      {"Type = PARTICLESYS\n", "particles", &EffectParams::noSquare, 1},
      {"Type = PARTICLESYS\n", "particles", &EffectParams::bottom, -1},
      {"Type = PARTICLESYS\n", "particles", &EffectParams::chgAlpha, 0},
      {"Type = PARTICLESYS\nBottom = 200\n", "particles", &EffectParams::bottom, 200},
      {"Type = DRAGONFLY\n", "particles", &EffectParams::chgAlpha, 1},
      {"Type = DRAGONFLY\n", "particles", &EffectParams::ttl, 30},
      {"Type = DRAGONFLY\nBottom = 200\n", "particles", &EffectParams::bottom, -1},
      {"Type = CIRCLEPATH\n", "particles", &EffectParams::alphaSpeed, 5},
      {"Type = CIRCLEPATH\n", "particles", &EffectParams::divY, 2},
      {"Type = SNAKE\n", "snake", &EffectParams::divY, 1},
      {"Type = SNAKEX\n", "snake", &EffectParams::animate, 1},
      {"Type = PIXELAURA\n", "aura", &EffectParams::green, 63},
      {"Type = PIXELAURA\nred = 7\n", "aura", &EffectParams::red, 7},
      {"Type = PIXELAURA\n", "aura", &EffectParams::zoomMax, 31},
      {"Type = ANIMTRAIL\n", "trail", &EffectParams::startAlpha, 32},
      {"Type = COLORCHANGER\n", "changer", &EffectParams::mode, 255},
      {"Type = DIZZY\n", "dizzy", &EffectParams::maxDist, 5},
      {"Type = GHOST\n", "ghost", &EffectParams::spritePhase, -1},
      {"Type = GHOST\n", "ghost", &EffectParams::hideOriginal, 1},
      {"Type = SPECIALEFFECT\n", "glow", &EffectParams::alphaStep, -1},
      {"Type = SPECIALEFFECT\n", "glow", &EffectParams::zoomStep, 100},
      {"Type = LIGHTNING\n", "bolt", &EffectParams::repeat, 2},
      {"Type = LIGHTNING\n", "bolt", &EffectParams::maxPause, 2},
      {"", "wave", &EffectParams::repeat, -1},  // Type defaults to PIXELWAVE
      {"Type = PIXELWAVE\nREPEAT = 4\nPIX_WAVE_MAX = 9\n", "wave", &EffectParams::repeat, 4},
      {"Type = PIXELWAVE\nNsteps = 99\n", "wave", &EffectParams::nSteps, 0},  // not a wave key
  };
  for (const Row& r : rows) {
    StartCue(r.body);
    Run(1);
    // Must come before the lookup below, since operator[] would add an empty entry for an object
    // that was never made and compare against that.
    ASSERT_EQ(Made().count(r.kind), 1u) << r.body;
    EXPECT_EQ(Made()[r.kind].*r.field, r.value) << r.body;
    TearDown();
  }
  SetUp();
}

TEST_F(EffectCueTest, TextKeysAndColoursReachTheObject) {
  // The four backslashes are two in the effect file, which the reader turns into one. Red 31,
  // green 0 and blue 31 pack to 0xF81F. Sprite1 is left out to show its default.
  StartCue("Type = LIGHTNING\nSprite2 = \"gfx\\\\bolt.spr\"\nred = 31\ngreen = 0\nblue = 31\n");
  Run(1);
  EXPECT_EQ(combattest::Texts()["bolt"].sprite1, "gfx\\light1.spr");
  EXPECT_EQ(combattest::Texts()["bolt"].sprite2, "gfx\\bolt.spr");
  EXPECT_EQ(combattest::Texts()["bolt"].sprite, "<none>");
  EXPECT_EQ(Setups()["bolt"].colour, 0xF81F);
}

TEST_F(EffectCueTest, AMissingEffectFileIsAStillPixelWave) {
  StartCue(nullptr);
  Run(1);
  EXPECT_EQ(Cue().type, EffectType::PIXELWAVE);
  // The same type as an empty file gives, with height, frequency and speed all 0, so the target is
  // bound but does not move.
  const EffectParams& p = Made()["wave"];
  EXPECT_EQ(p.waveMax, 0);
  EXPECT_EQ(p.waveFreq, 0);
  EXPECT_EQ(p.waveSpeed, 0);
  EXPECT_EQ(Setups()["wave"].target, monster_);
  EXPECT_EQ(Setups()["wave"].layer, layer_);
}

TEST_F(EffectCueTest, Types17And18PlayExactlyAsParticleSys) {
  Lines logs[3];
  const char* bodies[] = {"Type = PARTICLESYS\nPlace = 5, 6\n", "Type = PARTICLESYSX\nPlace = 5, 6\n",
                          "Type = PARTICLESYSX2\nPlace = 5, 6\n"};
  for (int i = 0; i < 3; ++i) {
    // The three runs differ only in the Type line, so equal logs mean equal calls in equal order.
    StartCue(bodies[i]);
    combattest::Scripts()["particles"] = {{4, 4, 4, 4, 0}, 0};
    logs[i] = Played(8);
    EXPECT_TRUE(Gone());
    TearDown();
  }
  SetUp();
  EXPECT_EQ(logs[0], logs[1]);
  EXPECT_EQ(logs[0], logs[2]);
}

TEST_F(EffectCueTest, TypesBeyond18AndBelow0MakeNothingAndEndAtOnce) {
  // 19 is the first value past the known types and -1 the first below them. A cue that is done
  // stays for the rest of that update; its action is removed by the next one.
  for (const char* body : {"Type = 19\n", "Type = -1\n", "Type = 99999\n"}) {
    StartCue(body);
    Run(1);
    EXPECT_EQ(Cue().state, kCueDone) << body;
    Run(1);
    EXPECT_TRUE(Gone()) << body;
    EXPECT_TRUE(Log().empty()) << body;
    TearDown();
  }
  SetUp();
}

// ---- particle systems ------------------------------------------------------------------

TEST_F(EffectCueTest, AParticleSysWithoutMoveStaysAtTheAnchorPlusItsFirstPlace) {
  StartCue("Type = PARTICLESYS\nPlace = 5, -6\nPlace = 100, 100\n", "ON_SPRITE2, 0, 2");
  // One value is used per update. While the cue runs they do not matter; once it is finishing, 2
  // keeps it alive and 0 releases it, on the fifth of the six updates.
  Scripts()["particles"] = {{3, 3, 3, 2, 0}, 0};
  EXPECT_EQ(Played(6), (Lines{"particles made", "particles origin 45,194",  // the monster stands at 40, 200
                              "particles update running", "particles spawn",
                              "particles update running", "particles spawn",
                              "particles update finishing",  // frame 2 = start + duration
                              "particles update finishing", "particles update finishing",
                              "particles released", "particles deleted"}));
  EXPECT_TRUE(Gone());
}

TEST_F(EffectCueTest, AParticleSysWithMoveFollowsItsPathThenWindsDown) {
  StartCue("Type = PARTICLESYS\nMove = 1\nNsteps = 2\nPlace = 0, 0\nPlace = 10, 0\n", "ON_SPRITE2, 0, 50");
  Scripts()["particles"] = {{5, 5, 5, 0}, 0};
  // Here the origin is set on each step after the particles' update, not once at the start. The
  // second of two steps lies 7/8 of the way: 10 x 7/8 = 8.75, cut to 8, so x is 48. The third
  // update finds the path used up and turns the cue to finishing long before its duration of 50.
  EXPECT_EQ(Played(5), (Lines{"particles made", "particles update running", "particles origin 40,200",
                              "particles spawn", "particles update running", "particles origin 48,200",
                              "particles spawn", "particles update running",  // the path is done: finishing
                              "particles update finishing", "particles released", "particles deleted"}));
  EXPECT_TRUE(Gone());
}

TEST_F(EffectCueTest, ACirclePathFeedsTheOriginForMaxstepPointsThenLetsItsParticlesEnd) {
  StartCue("Type = CIRCLEPATH\nMaxstep = 2\n", "ON_SPRITE1, 0, 50");
  Scripts()["particles"] = {{1, 1, 1, 0}, 0};
  // Maxstep = 2 allows two points. The third update still steps the particles, then frees the
  // circle, and the particles live on alone until they report 0.
  EXPECT_EQ(Played(4), (Lines{"particles made", "circle made", "particles update running", "particles origin 280,200",
                              "particles spawn", "particles update running", "particles origin 290,200",
                              "particles spawn", "particles update running", "circle released", "circle deleted",
                              "particles update finishing", "particles released", "particles deleted"}));
}

TEST_F(EffectCueTest, ADragonflyHeadFliesTheAnchoredPathTurnedAheadThenFades) {
  StartCue("Type = DRAGONFLY\nNsteps = 8\nPlace = 0, 0\nPlace = 80, 0\n", "ON_SPRITE2, 0, 50");
  Run(1);
  // This pointer is good only until the cue deletes the head, so the later checks go through
  // Cue().head.
  Sprite* head = Cue().head;
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->layer, layer_);
  EXPECT_EQ(head->flags & (SpriteFlags::ALPHA_LAYER | SpriteFlags::RZ_ROTOZOOMED),
            SpriteFlags::ALPHA_LAYER | SpriteFlags::RZ_ROTOZOOMED);
  EXPECT_EQ(head->x, 40);
  EXPECT_EQ(head->z, 100);
  // Whole degrees sit in the upper 16 bits of the rotation.
  EXPECT_EQ(head->rotation, 179 * 65536) << "heading right (the table's arc cosine of 0 is 89)";
  Run(7);
  EXPECT_GT(head->x, 100);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "particles spawn"), 5) << "from the fourth step on";
  // The ninth update is the first after the eight path steps, and it already takes alpha from 32
  // to 31. 31 more bring it to 0, and one further update removes the sprite.
  Run(1);
  EXPECT_EQ(Cue().state, kCueFinishing);
  EXPECT_EQ(head->alpha, 31);
  Run(31);
  EXPECT_EQ(head->alpha, 0);
  Run(1);
  EXPECT_EQ(Cue().head, nullptr);
  EXPECT_EQ(layer_->Count(), 2) << "the head is gone, the fighters stay";
  // The cue outlives its head: it ends only when the particles also report 0.
  Scripts()["particles"] = {{0}, 0};
  Run(1);
  EXPECT_TRUE(Gone());
}

// ---- objects ----------------------------------------------------------------------------

TEST_F(EffectCueTest, APixelWaveRunsUntilItReportsZero) {
  StartCue("Type = PIXELWAVE\n", "ON_SPRITE2, 0, 50");
  // Only 0 ends a wave; the negative value counts as still running. Release follows in the same
  // update as the 0.
  Scripts()["wave"] = {{-1, 2, 0}, 1};
  EXPECT_EQ(Played(4), (Lines{"wave made", "wave update running", "wave update running", "wave update running",
                              "wave released", "wave deleted"}));
}

TEST_F(EffectCueTest, FinishingLetsGoOfAWaveAndAGlowWithoutAnotherStep) {
  for (const char* body : {"Type = PIXELWAVE\n", "Type = PIXELAURA\n", "Type = ANIMTRAIL\n", "Type = SPECIALEFFECT\n"}) {
    // A duration of 1 gives one running update, and the second update finishes the cue. Exactly
    // four log lines mean that no finishing update came between the running one and the release.
    StartCue(body, "ON_SPRITE2, 0, 1");
    const Lines log = Played(3);
    ASSERT_EQ(log.size(), 4u) << body;
    EXPECT_NE(log[1].find("update running"), std::string::npos) << body;
    EXPECT_NE(log[2].find("released"), std::string::npos) << body;
    EXPECT_TRUE(Gone()) << body;
    TearDown();
  }
  SetUp();
}

TEST_F(EffectCueTest, ChangersAndDizzyKeepSteppingWhileFinishingUntilTheyReportZero) {
  for (const char* body : {"Type = COLORCHANGER\n", "Type = DIZZY\n"}) {
    StartCue(body, "ON_SPRITE2, 0, 1");
    // "Type = " is seven characters long, so index 7 is the first letter of the type name.
    const std::string kind = body[7] == 'C' ? "changer" : "dizzy";
    // The first 0 comes while the cue is running and must be ignored; only the 0 given while
    // finishing releases the object.
    Scripts()[kind] = {{0, 1, 1, 0}, 1};
    EXPECT_EQ(Played(5), (Lines{kind + " made", kind + " update running", kind + " update finishing",
                                kind + " update finishing", kind + " update finishing", kind + " released",
                                kind + " deleted"}))
        << body;
    TearDown();
  }
  SetUp();
}

TEST_F(EffectCueTest, AResizeGrowsUntilZeroThenShrinksBackUntilZero) {
  StartCue("Type = RESIZESPRITE\n", "ON_SPRITE2, 0, 50");
  // Two zeros are needed: the first, while running, turns the cue to finishing, and the second
  // ends it. The duration of 50 plays no part.
  Scripts()["resize"] = {{1, 0, 1, 0}, 1};
  EXPECT_EQ(Played(5), (Lines{"resize made", "resize update running", "resize update running",
                              "resize update finishing", "resize update finishing", "resize released",
                              "resize deleted"}));
}

TEST_F(EffectCueTest, AGhostIsMovedByItsPathAndEndsOnceFadedBack) {
  StartCue("Type = GHOST\nNsteps = 2\nPlace = 0, 0\nPlace = 20, 10\n", "ON_SPRITE2, 0, 3");
  // A ghost reports the other way round from the other kinds: 0 means carry on and 1, while
  // finishing, means it is done. The path gives an offset from the sprite, not a place: 7/8 of 20,
  // 10 is 17, 8 after cutting, with the monster's 40, 200 not added.
  Scripts()["ghost"] = {{0, 0, 0, 0, 1}, 0};
  EXPECT_EQ(Played(6), (Lines{"ghost made", "ghost update running", "ghost update running 17,8",
                              "ghost update running", "ghost update finishing", "ghost update finishing",
                              "ghost released", "ghost deleted"}));
}

TEST_F(EffectCueTest, AGhostWithoutMoveHasNoPath) {
  // Nsteps and two places are given on purpose, so that only MOVE = 0 can be what keeps the path
  // from being made.
  StartCue("Type = GHOST\nMOVE = 0\nNsteps = 5\nPlace = 9, 9\nPlace = 9, 9\n");
  Run(2);
  EXPECT_EQ(Cue().path, nullptr);
  // Entry 0 is the making and entry 1 the first update; the second update would show an offset if
  // there were a path.
  EXPECT_EQ(Log()[2], "ghost update running");
}

TEST_F(EffectCueTest, AnAnimationTrailStartsTheAnimationNamedLikeItsEffect) {
  // The name of the effect file doubles as the animation's name, and "a" always uses "e". So a
  // second action is added whose effect file is called "Trail".
  StartCue("Type = ANIMTRAIL\n", "ON_SPRITE2, 0, 9", true,
           {Action("b", "Effect = ON_SPRITE2, 0, 9, \"Trail\"\n"), Effect("Trail", "Type = ANIMTRAIL\n")});
  player_->AddAction("b", layer_, hero_, monster_, 0, -1);
  Run(1);
  // Stops the test before a negative index reaches AnimationAt.
  ASSERT_GE(monster_->animCur, 0);
  EXPECT_STREQ(monster_->def->AnimationAt(monster_->animCur).name, "Trail");
}

TEST_F(EffectCueTest, ASnakeCirclesTheAnchorMovedByOxOy) {
  StartCue("Type = SNAKE\nox = 7\noy = -7\n");
  Scripts()["snake"] = {{3, 0}, 1};
  EXPECT_EQ(Played(3), (Lines{"snake made", "snake update running", "snake update running", "snake released",
                              "snake deleted"}));
  // The monster's 40, 200 moved by 7, -7.
  EXPECT_EQ(Setups()["snake"].x, 47);
  EXPECT_EQ(Setups()["snake"].y, 193);
  EXPECT_EQ(Setups()["snake"].layer, layer_);
}

TEST_F(EffectCueTest, LightningStrikesFromItsPlaceOnThisLayerUntilNoRepeatIsLeft) {
  StartCue("Type = LIGHTNING\nposx = 10\nposy = 3\n");
  Scripts()["bolt"] = {{2, 1, 0}, 1};
  EXPECT_EQ(Played(4), (Lines{"bolt made", "bolt update running", "bolt update running", "bolt update running",
                              "bolt released", "bolt deleted"}));
  EXPECT_EQ(Setups()["bolt"].x, 50) << "a 320-wide layer moves it 40 to the right";
  // Not 203: the strike takes its place from the file and not from the monster, though the cue is
  // on sprite2.
  EXPECT_EQ(Setups()["bolt"].y, 3);
}

TEST_F(EffectCueTest, ALensFlairLightCrossesScreenPlacesAtTheTargetsDepth) {
  StartCue("Type = LENSFLAIR\nNsteps = 2\nPlace = 100, 50\nPlace = 200, 50\n", "ON_SPRITE2, 0, 50");
  // Moved before the first update so that the light's depth can be told from the monster's
  // starting depth.
  monster_->SetPos(kKeepCoord, kKeepCoord, 300);
  Run(1);
  Sprite* light = Cue().light;
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(Setups()["flare"].target, light);
  // The places are not added to the monster's, or x would be 140.
  EXPECT_EQ(light->x, 100);
  EXPECT_EQ(light->y, 50);
  EXPECT_EQ(light->z, 300);
  Run(1);
  // 7/8 of the 100 pixels between the places is 87.5, cut to 87.
  EXPECT_EQ(light->x, 187) << "halfway along the curve";
  Run(1);
  EXPECT_TRUE(Gone());
  EXPECT_EQ(layer_->Count(), 2);
  EXPECT_EQ(Log().back(), "flare deleted");
}

// ---- cues without a target ----------------------------------------------------------------

TEST_F(EffectCueTest, TypesOnATargetStartNothingWithoutOneAndTheOthersRunAtTheOrigin) {
  struct Row {
    const char* body;
    bool starts;
  };
  const Row rows[] = {
      {"Type = PIXELWAVE\n", false},   {"Type = PIXELAURA\n", false},   {"Type = ANIMTRAIL\n", false},
      {"Type = COLORCHANGER\n", false}, {"Type = RESIZESPRITE\n", false}, {"Type = DIZZY\n", false},
      {"Type = GHOST\n", false},        {"Type = MOVE\nNsteps = 3\n", false}, {"Type = SPECIALEFFECT\n", false},
      {"Type = SNAKE\n", true},         {"Type = LIGHTNING\n", true},    {"Type = PARTICLESYS\n", true},
      {"Type = EARTHSHAKE\n", true},
  };
  for (const Row& r : rows) {
    StartCue(r.body);
    // Removed before any update, so the first action has made nothing. Its replacement has a null
    // sprite2, and since id_ still names the old action, only Cue() is used from here on.
    player_->RemoveAction(0);
    player_->AddAction("a", layer_, hero_, nullptr, 0, -1);
    Run(1);
    // Comparing the two truths checks both ways: a kind that needs a target must be done, and the
    // others must not be.
    EXPECT_EQ(Cue().state == kCueDone, !r.starts) << r.body;
    for (const auto& made : Setups()) EXPECT_EQ(made.second.target, nullptr) << r.body;
    if (Setups().count("snake") != 0) {
      EXPECT_EQ(Setups()["snake"].x, 0) << "the anchor is 0, 0";
    }
    TearDown();
  }
  SetUp();
}

// ---- guards ------------------------------------------------------------------------------

TEST_F(EffectCueTest, AFinishingObjectThatNeverEndsIsFreedAfter600Steps) {
  // With a duration of 0 the cue finishes from its first update on, so each of the 600 updates
  // counts against the limit.
  StartCue("Type = COLORCHANGER\n", "ON_SPRITE2, 0, 0");
  Run(600);
  EXPECT_EQ(Cue().state, kCueFinishing);
  Run(1);
  EXPECT_TRUE(Gone());
  EXPECT_EQ(Log().back(), "changer deleted");
  // The 601st update frees the object without stepping it again, so the count stays at 600.
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "changer update finishing"), 600);
}

TEST_F(EffectCueTest, KindsNotBuiltYetStartNothing) {
  StartCue("Type = DIZZY\n", "ON_SPRITE2, 0, 3", false);
  // Cleared after StartCue but before the first update, which is when the cue would call the
  // factory. With none there, the cue is done at once.
  gEffectFactories.dizzy = nullptr;  // a kind without its factory
  Run(1);
  EXPECT_EQ(Cue().state, kCueDone);
  Run(1);
  EXPECT_TRUE(Gone());
}

}  // namespace
