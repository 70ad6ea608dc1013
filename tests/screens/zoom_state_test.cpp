// The "Zoom" state over a level of its own with counting block builders:
// the thought's fade, the build within one tick (one block at a time, at
// graphics quality 0, restored after), the overview's size and samples,
// the marker's blink, input only in phase 3, and Leave giving the map back.
#include "screens/zoom_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "game/world.h"
#include "gfx/bitmap.h"
#include "gfx/sprite_ref_list.h"
#include "gfx/view.h"
#include "playfield/map_blocks.h"
#include "screens/zoom_rules.h"
#include "tests/screens/short_screens_fixture.h"

namespace {

// What the counting builders saw.
struct BuildSeen {
  // groups counts both sprite-list builders, because CountingAnimated forwards to CountingGroup:
  // 35 blocks give 70.
  int grounds = 0, groups = 0;
  int mostGroundSprites = 0;  // in the ground layer when a block was asked for
  int mostTableBlocks = 0;    // in the game's block tables then
  // Starts at -1, so the 0 expected later can only come from a builder that really ran.
  int32_t quality = -1;
};
// The builders are plain functions with no context argument of their own, so they report here;
// SetUp resets it for the next test.
BuildSeen gSeen;

// Block (c, r) is one colour: red by column, blue by row (low bits clear).
uint16_t BlockColour(int32_t cx, int32_t cy) { return uint16_t((cx / 3 * 4) << 11 | (cy / 3 * 4)); }

// Takes its readings before it makes the new block, so a previous block still in the ground layer
// or the tables would be counted.
Sprite* CountingGround(World* world, const MapLevel*, int32_t cx, int32_t cy) {
  ++gSeen.grounds;
  gSeen.mostGroundSprites = std::max(gSeen.mostGroundSprites, gGame->GroundLayer()->Count());
  gSeen.mostTableBlocks = std::max(gSeen.mostTableBlocks, gGame->Blocks().GroundCount() + gGame->Blocks().ObjectCount());
  gSeen.quality = world->Settings().graphicsQuality;
  Sprite* block = new Sprite;
  // A block covers 3 x 3 cells of 32 pixels, hence 96 x 96.
  block->CreateBitmap(96, 96, false);
  Bitmap* b = block->GetBitmap();
  std::fill(b->pixels, b->pixels + 96 * 96, BlockColour(cx, cy));
  return block;
}
SpriteRefList* CountingGroup(World*, const MapLevel*, Layer*, int32_t, int32_t) {
  ++gSeen.groups;
  return new SpriteRefList;
}
SpriteRefList* CountingAnimated(World* w, const MapLevel* l, Layer* layer, int32_t cx, int32_t cy, int32_t) {
  return CountingGroup(w, l, layer, cx, cy);
}

class ZoomTest : public ShortScreensTest {
 protected:
  void SetUp() override {
    ShortScreensTest::SetUp();
    gSeen = BuildSeen();
    Zoom()->SetBuilders({CountingGround, CountingGroup, CountingAnimated});
    // The tests read the hero's sprite for the marker's size and for its return to the object
    // layer, so a hero without one gets it here, at cell (9, 7).
    Hero* hero = HeroOf();
    if (hero->sprite == nullptr) hero->AttachSpriteAt(game_->ObjectLayer(), 9 * 32, 7 * 32, hero->level);
  }
  ZoomState* Zoom() { return static_cast<ZoomState*>(game_->FindState("Zoom")); }
  // Enters and ticks to phase 3.
  void ToOverview() {
    game_->SwitchState("Zoom", 0);
    // Phase 3 comes within 58 ticks (28 + 1 + 29); the bound of 200 keeps a stuck state from
    // looping for ever.
    for (int i = 0; i < 200 && Zoom()->Phase() != 3; ++i) Ticks(1);
    ASSERT_EQ(Zoom()->Phase(), 3);
  }
};

TEST_F(ZoomTest, TheThoughtFadesInForTwentyEightTicksThenOneTickBuildsAndItFadesOut) {
  game_->SwitchState("Zoom", 0);
  ASSERT_STREQ(Current(), "Zoom");
  const Sprite* bubble = Zoom()->Bubble();
  EXPECT_EQ(bubble->x, game_->GroundLayer()->originX + 120);
  // Masking and comparing with the same value demands the three bits together and ignores other
  // flags.
  EXPECT_EQ(bubble->flags & 0xC000001u, 0xC000001u);
  EXPECT_LE(Zoom()->Thought()->w, bubble->w * 8 / 10);
  // Alpha climbs one step a tick: 27 after 27 ticks, and the 28th tick ends phase 0.
  Ticks(27);
  EXPECT_EQ(Zoom()->Phase(), 0);
  EXPECT_EQ(bubble->alpha, 27);
  Ticks(1);
  EXPECT_EQ(Zoom()->Phase(), 1);
  // Entering phase 1 builds nothing yet; the whole build falls in the following tick, which also
  // moves on to phase 2.
  EXPECT_EQ(gSeen.grounds, 0);
  Ticks(1);
  EXPECT_EQ(Zoom()->Phase(), 2);
  // Blocks are 3 cells wide and partial ones count: 20 / 3 rounds up to 7 columns, 15 / 3 gives 5
  // rows.
  EXPECT_EQ(gSeen.grounds, 7 * 5) << "every block of 20 x 15 cells, in one tick";
  Ticks(27);
  EXPECT_EQ(Zoom()->Phase(), 2);
  EXPECT_EQ(bubble->alpha, 1);
  Ticks(2);
  EXPECT_EQ(Zoom()->Phase(), 3);
  EXPECT_EQ(Zoom()->Thought()->alpha, 0);
}

TEST_F(ZoomTest, TheBuildHoldsOneBlockAtATimeAtQualityZeroAndRestoresIt) {
  // Starting from 1 makes both changes visible: the builders must see 0, and 1 must be back
  // afterwards.
  world_->Settings().graphicsQuality = 1;
  // Fills the tables first; had they been empty anyway, the later check for 0 would prove nothing.
  game_->UpdateMapBlocks(HeroOf()->PosX, HeroOf()->PosY, 0, 1);
  ASSERT_GT(game_->Blocks().GroundCount(), 0) << "the walk's blocks, before";
  ToOverview();
  EXPECT_EQ(gSeen.grounds, 35);
  EXPECT_EQ(gSeen.groups, 70);
  EXPECT_EQ(gSeen.mostGroundSprites, 0) << "each block is freed before the next";
  EXPECT_EQ(gSeen.mostTableBlocks, 0) << "the tables are emptied first";
  EXPECT_EQ(gSeen.quality, 0);
  EXPECT_EQ(world_->Settings().graphicsQuality, 1);
  // The last block is gone too, which the builders' readings cannot show.
  EXPECT_EQ(game_->GroundLayer()->Count(), 0);
  EXPECT_EQ(game_->GroundLayer()->visible, 0u);
  EXPECT_EQ(game_->ObjectLayer()->visible, 0u);
  ASSERT_NE(HeroOf()->sprite, nullptr) << "attached again";
  EXPECT_EQ(HeroOf()->sprite->layer, game_->ObjectLayer());
}

TEST_F(ZoomTest, TheOverviewIsTheLevelOverTheScaleCentredAndSampledFromEachBlock) {
  ToOverview();
  const Sprite* overview = Zoom()->Overview();
  ASSERT_NE(overview, nullptr);
  EXPECT_EQ(Zoom()->Scale(), 3);
  // 20 x 32 = 640 pixels over 3 is 213, rounded down; 15 x 32 = 480 gives 160.
  EXPECT_EQ(overview->w, 213);
  EXPECT_EQ(overview->h, 160);
  const Layer* layer = Zoom()->OverviewLayer();
  EXPECT_EQ(overview->x - layer->originX, (320 - 213) / 2);
  EXPECT_EQ(overview->y - layer->originY, (320 - 160) / 2);
  const Bitmap* b = overview->GetBitmap();
  for (int32_t r = 0; r < 5; ++r) {
    for (int32_t c = 0; c < 7; ++c) {
      // A 96-pixel block shrinks to 32, so its middle is read, away from the neighbours' colours:
      // block (6, 4) at (208, 144).
      const int32_t x = std::min(c * 32 + 16, 212), y = std::min(r * 32 + 16, 159);
      const uint16_t colour = BlockColour(c * 3, r * 3);
      EXPECT_EQ(b->PixelAt(x, y), HalfSum(colour, colour)) << c << "," << r;
    }
  }
  const Sprite* marker = Zoom()->Marker();
  ASSERT_NE(marker, nullptr);
  // The map position shrinks by the same scale, then moves back 16: a hero at x 288 puts the
  // marker 96 - 16 = 80 from the overview's left edge.
  EXPECT_EQ(marker->x, overview->x + HeroOf()->PosX / 3 - 16);
  EXPECT_EQ(marker->y, overview->y + HeroOf()->PosY / 3 - 16);
  EXPECT_EQ(marker->w, HeroOf()->sprite->w) << "the hero's picture";
  EXPECT_EQ(marker->h, HeroOf()->sprite->h);
}

TEST_F(ZoomTest, TheMarkerBlinksAndOnlyPhaseThreeHearsKeysAndPenReleases) {
  game_->SwitchState("Zoom", 0);
  for (int i = 0; i < 80 && Zoom()->Phase() != 3; ++i) {
    // Input goes in before the tick, so phases 0 to 2 receive it, and the loop ends before it
    // could reach phase 3 and leave.
    Key(6);
    Zoom()->OnPen(5, 10, 10);
    ASSERT_STREQ(Current(), "Zoom") << "tick " << i << ", phase " << Zoom()->Phase();
    Ticks(1);
  }
  ASSERT_EQ(Zoom()->Phase(), 3);
  // The first tick spent in phase 3 shows MarkerAlpha(0), so the blink counts from there and not
  // from the state's entry.
  for (int32_t r = 0; r < 130; ++r) {
    Ticks(1);
    EXPECT_EQ(Zoom()->Marker()->alpha, MarkerAlpha(r)) << r;
  }
  Zoom()->OnPen(4, 10, 10);
  Zoom()->OnKey(2, 6, 0);
  EXPECT_STREQ(Current(), "Zoom") << "a pen-down and a key release do nothing";
  Zoom()->OnPen(5, 10, 10);
  EXPECT_STREQ(Current(), "Walking");
}

TEST_F(ZoomTest, LeavingGivesTheMapItsBlocksLayersAndHeroBack) {
  const int drawables = game_->GetView()->Drawables().Count();
  // Set beforehand, so that finding it false afterwards shows that it was cleared on the way
  // through the state.
  game_->streamingPaused = true;
  ToOverview();
  Key(11);
  ASSERT_STREQ(Current(), "Walking");
  EXPECT_EQ(game_->GetView()->Drawables().Count(), drawables);
  EXPECT_FALSE(game_->streamingPaused);
  EXPECT_EQ(game_->GroundLayer()->visible, 1u);
  EXPECT_EQ(game_->ObjectLayer()->visible, 1u);
  // Leaving only marks the map for a refresh; the blocks come back with the camera update below.
  EXPECT_TRUE(game_->MapRefreshPending());
  game_->UpdateCamera();  // the next frame's first step
  EXPECT_GT(game_->Blocks().GroundCount(), 0) << "the blocks around the hero";
  ASSERT_NE(HeroOf()->sprite, nullptr);
  EXPECT_EQ(HeroOf()->sprite->layer, game_->ObjectLayer());
}

}  // namespace
