// The two effect types without an object, played for real on the
// fighters' layer: EARTHSHAKE (shake, calm, restore by sprite) and MOVE
// (along its path and back, whatever the anchor).
#include <gtest/gtest.h>

#include <vector>

#include "combat/action_rules.h"
#include "combat/effects/move_path.h"
#include "engine/random.h"
#include "gfx/sprite_flags.h"
#include "tests/combat/combat_fixture.h"

namespace {

using namespace SpriteFlags;

// Steps EARTHSHAKE and MOVE effects through the action player and compares sprite places with
// snapshots taken beforehand. ShakeTest and MoveTest each write a script holding a single effect,
// Add starts it, and Update or Run advances it. A Place is a copy of the coordinates, so it keeps
// its values while the sprite moves. Anything the effect must know about, such as extra sprites or
// anchor flags, has to be set before Add.
struct Place {
  int32_t x, y, z;
  bool operator==(const Place& o) const { return x == o.x && y == o.y && z == o.z; }
};

Place PlaceOf(const Sprite* s) { return Place{s->x, s->y, s->z}; }

class ShakeTest : public ActionTest {
 protected:
  // The action names only ON_SPRITE2; the hero and this third fighter are there to show that the
  // shake reaches the whole layer. The fixed seed gives the same offsets on each run.
  void StartShake(int32_t size, int32_t duration = 4) {
    Start({Action("a", "Effect = ON_SPRITE2, 0, " + std::to_string(duration) + ", \"quake\"\n"),
           Effect("quake", "Type = EARTHSHAKE\nShakeSize = " + std::to_string(size) + "\n")},
          false);
    extra_ = Fighter(150, 100);
    SRand(7);
    Add("a");
  }
  // Largest distance of a sprite from where it was.
  static int32_t Off(const Sprite* s, const Place& was) {
    // The size limits each axis by itself, so an offset of 3, -3 counts as 3 and not as a diagonal
    // length.
    const int32_t dx = s->x - was.x, dy = s->y - was.y;
    return std::max(std::abs(dx), std::abs(dy));
  }
  Sprite* extra_ = nullptr;
};

TEST_F(ShakeTest, ShakesWhileRunningCalmsInSizeStepsAndPutsEverySpriteBack) {
  StartShake(3);
  const Place hero = PlaceOf(hero_), monster = PlaceOf(monster_), extra = PlaceOf(extra_);
  bool moved = false;
  for (int frame = 0; frame < 4; ++frame) {  // running
    player_->Update();
    for (auto [s, was] : {std::pair{hero_, hero}, {monster_, monster}, {extra_, extra}}) {
      EXPECT_LE(Off(s, was), 3) << "frame " << frame;
      // One displaced sprite in one frame is enough, so a frame with no offset is allowed.
      moved |= Off(s, was) != 0;
      EXPECT_EQ(s->z, was.z);
    }
  }
  EXPECT_TRUE(moved);
  // Finishing: sizes 2 and 1 move all alike, then 0 puts them back.
  for (int32_t size : {2, 1}) {
    player_->Update();
    // The hero's offset is the measure for the others: the monster is compared in x and the extra
    // sprite in y.
    const int32_t dx = hero_->x - hero.x, dy = hero_->y - hero.y;
    EXPECT_LE(std::max(std::abs(dx), std::abs(dy)), size);
    EXPECT_EQ(monster_->x - monster.x, dx);
    EXPECT_EQ(extra_->y - extra.y, dy);
    EXPECT_EQ(EffectState(), "100");
  }
  player_->Update();
  EXPECT_EQ(EffectState(), "gone") << "done, and so is its action";
  EXPECT_EQ(PlaceOf(hero_), hero);
  EXPECT_EQ(PlaceOf(monster_), monster);
  EXPECT_EQ(PlaceOf(extra_), extra);
}

TEST_F(ShakeTest, PlacesGoBackBySpriteAcrossADepthSwapADeletionAndANewSprite) {
  StartShake(3, 6);
  const Place hero = PlaceOf(hero_), monster = PlaceOf(monster_);
  Run(2);
  // The new depths must be undone as well, since the places compared at the end include z.
  hero_->SetPos(kKeepCoord, kKeepCoord, 300);  // the fighters swap depths: the list re-sorts
  monster_->SetPos(kKeepCoord, kKeepCoord, 200);
  layer_->DeleteSprite(extra_);
  Sprite* late = Fighter(10, 10);
  Run(1);
  EXPECT_EQ(PlaceOf(late), (Place{10, 10, 100})) << "sprites added later are not shaken";
  // Three running updates are left of six, then sizes 2, 1 and 0 take three more, so seven leaves
  // one to spare.
  Run(7);
  EXPECT_EQ(player_->Count(), 0);
  EXPECT_EQ(PlaceOf(hero_), hero);
  EXPECT_EQ(PlaceOf(monster_), monster);
  EXPECT_EQ(PlaceOf(late), (Place{10, 10, 100}));
}

TEST_F(ShakeTest, ASizeOfZeroOrBelowShakesNothingAndEndsAtItsFirstFinishingStep) {
  for (int32_t size : {0, -4}) {
    StartShake(size, 2);
    hero_->SetPos(kKeepCoord, 150, kKeepCoord);  // placed by others meanwhile: kept
    Run(2);
    EXPECT_EQ(EffectState(), "1");
    Run(1);
    EXPECT_EQ(EffectState(), "gone") << size;
    EXPECT_EQ(PlaceOf(hero_), (Place{280, 150, 100}));
    EXPECT_EQ(PlaceOf(monster_), (Place{40, 200, 100}));
    TearDown();
  }
  // gtest calls TearDown once more after the body, so it needs a fixture that is set up.
  SetUp();
}

TEST_F(ShakeTest, AnActionRemovedMidShakePutsTheSpritesBack) {
  StartShake(5, 50);
  Run(3);
  // The finishing steps never run here, so the removal itself has to restore the places; no update
  // follows before the check.
  player_->RemoveAction(0);
  EXPECT_EQ(PlaceOf(hero_), (Place{280, 200, 100}));
  EXPECT_EQ(PlaceOf(extra_), (Place{150, 100, 100}));
}

class MoveTest : public ActionTest {
 protected:
  // The cue's duration is 0, yet a path still takes its Nsteps updates: the length comes from the
  // effect.
  void StartMove(const std::string& body) {
    Start({Action("a", "Effect = ON_SPRITE1, 0, 0, \"lunge\"\n"), Effect("lunge", "Type = MOVE\n" + body)}, false);
  }
};

TEST_F(MoveTest, NstepsZeroEndsAtTheFirstStepAndLeavesTheSprite) {
  // Neither place is 0, 0, so a step taken by mistake would show in the hero's position.
  StartMove("Nsteps = 0\nPlace = 50, 50\nPlace = 90, 90\n");
  Add("a");
  Run(1);
  EXPECT_EQ(EffectState(), "200");
  EXPECT_EQ(PlaceOf(hero_), (Place{280, 200, 100}));
}

TEST_F(MoveTest, APathBackToTheStartReturnsTheSpriteExactlyWhateverItsAnchor) {
  const uint32_t anchors[] = {0, GRAB_RIGHT, GRAB_BOTTOM, GRAB_RIGHT | GRAB_BOTTOM, GRAB_HCENTER, GRAB_VCENTER,
                              GRAB_CENTER};
  for (uint32_t flags : anchors) {
    StartMove("Nsteps = 6\nPlace = 0, 0\nPlace = -30, -8\nPlace = 0, 0\n");
    hero_->SetFlags(flags);
    hero_->SetPos(281, 201, 300);
    Add("a");
    // Add has recorded the anchor point from the flags and position set above, so those lines must
    // come first.
    const EffectPoint anchor{First().x1, First().y1};
    MovePath path(std::vector<EffectPoint>{{0, 0}, {-30, -8}, {0, 0}}.data(), 3);
    for (int32_t step = 0; step < 6; ++step) {
      player_->Update();
      const EffectPoint p = path.PointAt(PathTime(step, 6));
      // The path offset is added to the anchor point, then turned back into the x and y of a 20 by
      // 10 sprite with these flags.
      const EffectPoint want = PlaceOfAnchor(EffectPoint{anchor.x + p.x, anchor.y + p.y}, 20, 10, flags);
      EXPECT_EQ(PlaceOf(hero_), (Place{want.x, want.y, 300})) << std::hex << flags << " step " << step;
    }
    // Step 5 of 6 is still on the way back; the seventh update puts the sprite home.
    EXPECT_LT(hero_->x, 281) << "it lunged";
    player_->Update();
    EXPECT_EQ(EffectState(), "gone");
    EXPECT_EQ(PlaceOf(hero_), (Place{281, 201, 300})) << std::hex << flags;
    TearDown();
  }
  SetUp();
}

TEST_F(MoveTest, AMoveWhoseTargetIsDeletedEndsWithoutTouchingIt) {
  StartMove("Nsteps = 20\nPlace = 0, 0\nPlace = 50, 0\n");
  Add("a");
  Run(3);
  layer_->DeleteSprite(hero_);
  hero_ = nullptr;
  Run(1);
  EXPECT_EQ(EffectState(), "gone") << "done, and its action with it";
}

}  // namespace
