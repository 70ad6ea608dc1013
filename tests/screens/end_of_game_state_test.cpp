// The "EndOfGame" state: the picture of each ending, the death sound
// stopped once by the first key or tap, the fade out from the alpha
// reached, the quit request of the endings and the load screen of game
// over with the title music and the game in progress cleared.
#include "screens/end_of_game_state.h"

#include <gtest/gtest.h>

#include "engine/launcher.h"
#include "game/action_arguments.h"
#include "game/world.h"
#include "gfx/view.h"
#include "sound/sound_kit.h"
#include "sound/vt_sound.h"
#include "tests/screens/short_screens_fixture.h"

namespace {

// Checks how the argument of "EndOfGame" picks an ending, then plays the state from entry through
// fade in, key or tap and fade out to what follows. The argument is either 0 or the address of a
// number: 1 and 2 are endings, while 0, 7, -1 and a null argument all mean game over. The later
// tests run with a sound object of their own, so that the channel of the death sound can be
// followed.
TEST(EndOfGameRules, OnlyOneAndTwoAreEndingsAndEachHasItsPicture) {
  const int32_t seven = 7, minus = -1;
  struct Case {
    intptr_t arg;
    int32_t ending;
    const char* picture;
  } cases[] = {
      {0, 0, "screens\\gameover.bmp"},
      {intptr_t(&kEndings[0]), 0, "screens\\gameover.bmp"},
      {intptr_t(&kEndings[1]), 1, "screens\\end1.bmp"},
      {intptr_t(&kEndings[2]), 2, "screens\\end2.bmp"},
      {intptr_t(&seven), 0, "screens\\gameover.bmp"},
      {intptr_t(&minus), 0, "screens\\gameover.bmp"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EndingOf(c.arg), c.ending);
    EXPECT_STREQ(EndingPicture(EndingOf(c.arg)), c.picture);
  }
}

class EndOfGameTest : public ShortScreensTest {
 protected:
  void SetUp() override {
    ShortScreensTest::SetUp();
    gVtSound = new VTSOUND;
    gVtSound->Configure(1, 256, 256);
  }
  void TearDown() override {
    // The global is set to null straight after the delete, so the rest of the teardown cannot
    // reach the freed object through it.
    delete gVtSound;
    gVtSound = nullptr;
    SoundKit::SetOutput(nullptr);
    ShortScreensTest::TearDown();
  }
  EndOfGameState* End() { return static_cast<EndOfGameState*>(game_->FindState("EndOfGame")); }
  int32_t Alpha() { return End()->PictureLayer()->At(0)->alpha; }
};

// Alpha rises by one a tick and stops at 32, so 10 ticks reach 10 and 40 ticks reach 32. The fade
// out starts from that value: after 10 ticks in, 10 ticks bring it to 0 and the eleventh acts on
// the ending.
TEST_F(EndOfGameTest, EachEndingFadesInClosesOnAKeyOrTapAndFadesOutFromWhereItWas) {
  struct Case {
    intptr_t arg;
    int keyTick;  // ticks before the key
    bool pen;
    uint32_t request;  // word 0 afterwards
    const char* state;
  } cases[] = {
      {0, 40, false, 0, "GameIO"},
      {intptr_t(&kEndings[0]), 10, true, 0, "GameIO"},
      {intptr_t(&kEndings[1]), 40, true, 0x10001, "EndOfGame"},
      {intptr_t(&kEndings[2]), 10, false, 0x10001, "EndOfGame"},
  };
  for (const Case& c : cases) {
    game_->SwitchState("Walking", 0);
    // The cases share one launcher and one world. Without this reset the request left by the third
    // case would hide a missing one in the fourth.
    launcher_->Block()[0] = 0;
    // Both marks start at 1, so clearing them after game over and keeping them after an ending can
    // be told apart.
    world_->Saves().continuePossible = 1;
    world_->Saves().gameStarted = 1;
    game_->SwitchState("EndOfGame", c.arg);
    ASSERT_STREQ(Current(), "EndOfGame");
    EXPECT_EQ(game_->GroundLayer()->visible, 0u);
    EXPECT_EQ(game_->ObjectLayer()->visible, 0u);
    // The channel is kept here because the state forgets it, giving -1, once the sound is stopped.
    const int channel = End()->DeathChannel();
    EXPECT_GE(channel, 0) << "the death sound plays";
    Ticks(c.keyTick);
    const int32_t reached = Alpha();
    EXPECT_EQ(reached, c.keyTick < 32 ? c.keyTick : 32);
    if (c.pen) Pen(10, 10); else Key(6);
    EXPECT_TRUE(End()->Closing());
    EXPECT_FALSE(SoundKit::IsPlaying(channel)) << "stopped at once";
    EXPECT_EQ(End()->DeathChannel(), -1);
    Ticks(reached);
    EXPECT_STREQ(Current(), "EndOfGame") << "still fading out";
    EXPECT_EQ(Alpha(), 0);
    Ticks(1);
    // An ending stays in its own state and only leaves the request in the launcher's block; game
    // over moves on to "GameIO" and requests nothing.
    EXPECT_STREQ(Current(), c.state);
    EXPECT_EQ(launcher_->Block()[0], c.request);
    const bool over = c.request == 0;
    EXPECT_EQ(world_->Saves().continuePossible, over ? 0 : 1);
    EXPECT_EQ(world_->Saves().gameStarted, over ? 0 : 1);
    if (over) {
      EXPECT_EQ(LastEnter("GameIO"), "GameIO.Enter 0");
      EXPECT_STREQ(game_->Music().Name(), "music\\title-ending.xm");
      EXPECT_EQ(game_->GroundLayer()->visible, 1u) << "shown again on leaving";
    }
  }
}

TEST_F(EndOfGameTest, TheDeathSoundIsStoppedOnceEvenWhenItsVoiceSoundsAgain) {
  game_->SwitchState("EndOfGame", 0);
  const int channel = End()->DeathChannel();
  ASSERT_GE(channel, 0);
  Key(6);
  // The same sample is started again from outside the state. Were the state to stop its sound on
  // every input, the tap or the second key could silence this one.
  const int again = gVtSound->PlaySample("sfx\\death.wav", 255, SoundKit::kFreeChannel, 0);
  ASSERT_GE(again, 0);
  Pen(1, 1);
  Key(8);
  EXPECT_TRUE(SoundKit::IsPlaying(again)) << "a later key leaves the voice alone";
}

TEST_F(EndOfGameTest, EnterClearsTheMusicLockAndStopsTheSongAndLeaveFreesWhatItAdded) {
  // The count before entry is the measure for both checks below: two more while the screen is up,
  // and the same number again after leaving.
  const int drawables = game_->GetView()->Drawables().Count();
  game_->Music().SetLocked(true);
  game_->Music().Play("music\\village.xm", 0);
  game_->SwitchState("EndOfGame", intptr_t(&kEndings[1]));
  EXPECT_FALSE(game_->Music().Locked());
  EXPECT_STREQ(game_->Music().Name(), "");
  EXPECT_EQ(game_->GetView()->Drawables().Count(), drawables + 2) << "the backdrop and the picture";
  game_->SwitchState("Walking", 0);
  EXPECT_EQ(game_->GetView()->Drawables().Count(), drawables);
  EXPECT_EQ(game_->ObjectLayer()->visible, 1u);
}

}  // namespace
