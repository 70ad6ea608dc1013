// The copy effects behind their cues: each type's factory makes its real
// object from the file's values on the reference layer, the cue steps and
// ends it as the type says, and every way a cue ends (its own end, the
// end of its duration, its action removed, its target deleted) leaves only
// the fighters on the layer, none of them by the watchdog.
#include <gtest/gtest.h>

#include <string>

#include "combat/action_player.h"
#include "combat/effects/snake.h"
#include "gfx/sprite_flags.h"
#include "tests/combat/combat_fixture.h"

namespace {

using namespace SpriteFlags;

class CopyCueTest : public ActionTest {
 protected:
  // One action "a" with one effect line on the monster, and its file "e".
  void StartCue(const std::string& body, const std::string& line = "ON_SPRITE2, 0, 6") {
    Start({Action("a", "Effect = " + line + ", \"e\"\n"), Effect("e", body),
           {"gfx/orb.spr", "bmp = \"fighters/f.bmp\"\nStripes = 10\nAnimation = \"Anim\", 0, \"\", \"AB\", \"\"\n"}},
          false);
    id_ = Add("a");
  }
  bool Gone() const { return player_->FindAction(id_) < 0; }
  const EffectCue& Cue() const { return First().effects[0]; }
  // Updates until the action is gone; the number of updates (-1 past limit),
  // and the most finishing steps any cue took.
  int RunToEnd(int limit, int32_t* finishingSteps) {
    *finishingSteps = 0;
    for (int u = 1; u <= limit; ++u) {
      player_->Update();
      if (Gone()) return u;
      *finishingSteps = std::max(*finishingSteps, Cue().finishingFrames);
    }
    return -1;
  }
  bool OnlyFighters() const { return layer_->Count() == 2 && hero_->alpha == 32 && monster_->alpha == 32; }

  int32_t id_ = 0;
};

TEST_F(CopyCueTest, EachTypeMakesItsObjectAndEndsAsItsTypeSays) {
  struct Row {
    const char* body;
    int32_t duration;
    int sprites;  // the effect's sprites on the layer after the first update
    int endsAt;   // the update at which the action is gone
  };
  const Row rows[] = {
      {"Type = PIXELWAVE\nPIX_WAVE_MAX = 8\nPIX_WAVE_SPEED = 10\nREPEAT = 1\n", 100, 1, 37},
      {"Type = PIXELWAVE\nREPEAT = -1\n", 6, 1, 7},
      {"Type = PIXELAURA\nSHRINK = 0\nALPHA_CHG = 8\nALPHASPEED = 1\nZOOM_MAX = 1400\n", 100, 1, 4},
      {"Type = ANIMTRAIL\nPaint = 1\n", 6, 0, 7},
      {"Type = COLORCHANGER\nMode = 1\nSteps = 2\nSpeed = 0\n", 6, 1, 8},
      {"Type = COLORCHANGER\n", 6, 1, 7},  // Mode 255: ends at its first finishing update
      {"Type = RESIZESPRITE\n", 100, 1, 20},
      {"Type = DIZZY\nNum = 3\nSpeed = 0\n", 4, 3, -2},
      {"Type = SNAKE\nSprite = \"gfx\\\\orb.spr\"\nCount = 3\nTTL = 0\nAlphaChg = 16\n", 0, 3, 2},
      {"Type = GHOST\nINSTANT = 1\nMOVE = 0\n", 6, 2, 7},
      {"Type = SPECIALEFFECT\n", 6, 1, 7},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.body);
    StartCue(r.body, "ON_SPRITE2, 0, " + std::to_string(r.duration));
    player_->Update();
    EXPECT_EQ(layer_->Count(), 2 + r.sprites);
    int32_t finishing = 0;
    const int end = RunToEnd(400, &finishing);
    if (r.endsAt > 0) {
      EXPECT_EQ(end, r.endsAt - 1) << "updates after the first";
    }
    EXPECT_GT(end, 0) << "it ends";
    EXPECT_LT(finishing, 100) << "never by the watchdog";
    EXPECT_TRUE(OnlyFighters());
    TearDown();
    SetUp();
  }
}

TEST_F(CopyCueTest, ATrailPlaysTheAnimationNamedLikeItsEffect) {
  // The "none" animation line steps the monster's animation meanwhile.
  Start({Action("a", "Effect = ON_SPRITE2, 0, 6, \"Trail\"\nAnimation = ON_SPRITE2, 0, \"none\"\n"),
         Effect("Trail", "Type = ANIMTRAIL\nPaint = 0\n")},
        false);
  Add("a");
  Run(5);
  EXPECT_EQ(monster_->frame, 5) << "Trail: intro CDEF";
  const int clones = layer_->Count() - 2;
  EXPECT_EQ(clones, 4) << "the frames left: A, C, D, E";
  Run(4);
  EXPECT_TRUE(OnlyFighters());
}

TEST_F(CopyCueTest, ASnakeCirclesTheAnchorPlusItsOrigin) {
  StartCue("Type = SNAKE\nSprite = \"gfx\\\\orb.spr\"\nCount = 1\nTTL = 50\nMove = 0\nox = 10\noy = 5\n"
           "dx = 0\ndy = 0\nMaxRad1 = 20\nMaxRad2 = 30\n",
           "ON_SPRITE2, 0, 0");
  player_->Update();
  const Snake* snake = static_cast<const Snake*>(Cue().object);
  EXPECT_EQ(snake->CentreX(), 50) << "the monster's corner 40, 200 plus 10, 5";
  EXPECT_EQ(snake->CentreY(), 205);
  EXPECT_EQ(snake->SegmentAt(0).sprite->x, 50 - 30) << "angle 0: cx - rB";
}

// Ended early by its action's removal, by its duration or with its target
// gone, every object takes its sprites with it.
TEST_F(CopyCueTest, CuesEndedEarlyTakeTheirSpritesAlong) {
  const char* bodies[] = {
      "Type = DIZZY\nNum = 6\n", "Type = SPECIALEFFECT\n", "Type = GHOST\nNsteps = 20\nPlace = 0, 0\nPlace = 9, 9\n",
      "Type = PIXELWAVE\nPIX_WAVE_MAX = 20\n", "Type = COLORCHANGER\nMode = 1\nSteps = 30\nSpeed = 5\n",
      "Type = RESIZESPRITE\n", "Type = ANIMTRAIL\nPaint = 1\n", "Type = PIXELAURA\nSHRINK = 1\n",
      "Type = SNAKE\nSprite = \"gfx\\\\orb.spr\"\nTTL = 500\n"};
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    const bool snake = std::string(body).find("SNAKE") != std::string::npos;
    for (int way = 0; way < (snake ? 1 : 2); ++way) {  // a snake needs no target
      StartCue(body, "ON_SPRITE2, 0, 500");
      Run(1);
      monster_->SetFrame(3);  // a frame for the trail to leave
      Run(6);
      EXPECT_GT(layer_->Count(), 2);
      if (way == 0) {
        player_->RemoveAction(player_->FindAction(id_));
        EXPECT_TRUE(OnlyFighters());
      } else {
        layer_->DeleteSprite(monster_);
        monster_ = nullptr;
        Run(1);
        EXPECT_EQ(layer_->Count(), 1) << "only the hero is left";
        EXPECT_EQ(hero_->alpha, 32);
      }
      TearDown();
      SetUp();
    }
  }
}

}  // namespace
