// The action player over action files: reading lines by mask and pose,
// frame traces of whole actions (result frame, finish, removal), ids,
// rounds, and the player's life with its layers.
#include "combat/action_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/sprite_flags.h"
#include "sound/vt_sound.h"
#include "tests/combat/combat_fixture.h"

namespace {

using combattest::Log;

// One line per Update: the frame the action stands at afterwards, its
// cues' states (effects | animations | sounds), and the two questions the
// combat asks; "gone" once removed.
class ActionTraceTest : public ActionTest {
 protected:
  // Builds text such as "2 |1,| result": frame 2, no effects, one animation in state 1, no sounds.
  // In the traces below, effects and animations wait at 0 and run at 1, while a sound waits at 1;
  // 200 marks a cue that is over.
  std::string State(int32_t id) const {
    const int i = player_->FindAction(id);
    if (i < 0) return "gone";
    const CombatAction& a = player_->ActionAt(i);
    std::string s = std::to_string(a.frame) + " ";
    for (int c = 0; c < a.effectCount; ++c) s += std::to_string(a.effects[c].state) + ",";
    s += "|";
    for (int c = 0; c < a.animationCount; ++c) s += std::to_string(a.animations[c].state) + ",";
    s += "|";
    for (int c = 0; c < a.soundCount; ++c) s += std::to_string(a.sounds[c].state) + ",";
    s += player_->IsResultFrame(id) ? " result" : "";
    s += player_->IsFinished(id) ? " finished" : "";
    return s;
  }
  // The first entry is the state before any update, so n updates give n + 1 entries. A second call
  // therefore starts by repeating the last entry of the first.
  std::vector<std::string> Trace(int32_t id, int updates) {
    std::vector<std::string> out{State(id)};
    for (int i = 0; i < updates; ++i) {
      player_->Update();
      out.push_back(State(id));
    }
    return out;
  }
};

// With no cues to wait for, the action counts as finished at frame 1 and the next update removes
// it, long before the default result frame 20.
TEST_F(ActionTraceTest, AMissingFileGivesAnEmptyActionRemovedAtItsSecondFrame) {
  Start({});
  const int32_t id = Add("nothing_here");
  EXPECT_EQ(First().showResult, 20);
  EXPECT_EQ(Trace(id, 2), (std::vector<std::string>{"0 ||", "1 || finished", "gone"}));
}

// The sound is over after the first update and the one-frame animation after the third, so the
// action goes just when it would have reached frame 3, its result frame. A caller can't count on
// seeing a result before an action disappears.
TEST_F(ActionTraceTest, CuesThatEndEarlyRemoveTheActionBeforeItsResultFrame) {
  Start({Action("quick", "ShowResult = 3\nSound = 0, 200, \"sfx\\\\a.wav\", 0\nAnimation = ON_SPRITE1, 1, \"Back2\", 0\n")});
  const int32_t id = Add("quick");
  EXPECT_EQ(Trace(id, 4), (std::vector<std::string>{"0 |0,|1,", "1 |0,|200,",
                                                   "2 |1,|200,",  // Back2 shows its frame
                                                   "gone",        // ... and ends: no result
                                                   "gone"}));
}

// IsResultFrame holds while the action stands at frame 2 and at no other frame, so it has to be
// asked after each update; a caller that skips one can miss it.
TEST_F(ActionTraceTest, TheResultFrameHoldsBetweenTheUpdatesAroundIt) {
  Start({Action("slow", "ShowResult = 2\nAnimation = ON_SPRITE2, 0, \"Attack\", 0\n")});
  const int32_t id = Add("slow");
  // C, D (the result frame), E, then the animation's end removes it.
  EXPECT_EQ(Trace(id, 5), (std::vector<std::string>{"0 |0,|", "1 |1,|", "2 |1,| result", "3 |1,|", "gone", "gone"}));
}

TEST_F(ActionTraceTest, LinesAreKeptByTheWantedMaskAndSoundVolumesClamped) {
  Start({Action("masked",
                "Sound = 0, 999, \"sfx\\\\always.wav\", PLAY_ALWAYS\n"
                "Sound = 0, -5, \"sfx\\\\small.wav\", PLAY_SMALLDAMAGE\n"
                "Sound = -3, 7, \"sfx\\\\big.wav\", PLAY_BIGDAMAGE\n"
                "Sound = 0, 7, \"sfx\\\\both.wav\", PLAY_SMALLDAMAGE | PLAY_BIGDAMAGE\n"
                "Sound = 0, 7, \"sfx\\\\zero.wav\"\n")});
  struct Row {
    int32_t wanted;
    std::vector<std::string> kept;
  };
  // Wanted 0 keeps all lines, even zero.wav, which has no mask. Otherwise a line needs all the
  // wanted bits or PLAY_ALWAYS: for 6, small.wav and big.wav drop out with one bit each, while
  // both.wav stays.
  const Row rows[] = {
      {0, {"sfx\\always.wav", "sfx\\small.wav", "sfx\\big.wav", "sfx\\both.wav", "sfx\\zero.wav"}},
      {1, {"sfx\\always.wav"}},
      {2, {"sfx\\always.wav", "sfx\\small.wav", "sfx\\both.wav"}},
      {4, {"sfx\\always.wav", "sfx\\big.wav", "sfx\\both.wav"}},
      {6, {"sfx\\always.wav", "sfx\\both.wav"}},
  };
  for (const Row& r : rows) {
    // New actions go to the end and no update runs here, so the last index is the one just added
    // and the action for wanted 0 stays at index 0 for the checks after the loop.
    player_->AddAction("masked", layer_, hero_, monster_, r.wanted, -1);
    const CombatAction& a = player_->ActionAt(player_->Count() - 1);
    std::vector<std::string> kept;
    for (int c = 0; c < a.soundCount; ++c) kept.push_back(a.sounds[c].wav);
    EXPECT_EQ(kept, r.kept) << "wanted " << r.wanted;
  }
  const CombatAction& all = player_->ActionAt(0);
  EXPECT_EQ(all.sounds[0].volume, 255);
  EXPECT_EQ(all.sounds[1].volume, 0);
  EXPECT_EQ(all.sounds[2].start, 0) << "a start below 0 reads as 0";
}

TEST_F(ActionTraceTest, EffectAndAnimationLinesTakeTheirValuesInOrder) {
  // Long enough to show up a name cut to a fixed buffer of 256 characters or less.
  const std::string longName(300, 'n');
  Start({Action("full",
                "ShowResult = 12\n"
                "Effect = ON_SPRITE2, 4, -2, \"boom\", 2\n"
                "Effect = 0, -9\n"
                "Animation = ON_SPRITE2, 7, \"Damage\", 6\n"
                "Animation = ON_SPRITE1, 3, \"Damage\"\n"
                "Animation = ON_SPRITE2, 5, \"" + longName + "\"\n")});
  Add("full", 0, 2);
  const CombatAction& a = First();
  EXPECT_EQ(a.showResult, 12);
  ASSERT_EQ(a.effectCount, 2);
  EXPECT_EQ(a.effects[0].target, ON_SPRITE2);
  EXPECT_EQ(a.effects[0].start, 4);
  EXPECT_EQ(a.effects[0].duration, -2);
  EXPECT_STREQ(a.effects[0].name, "boom");
  // The second effect line stops after its start, so the name falls back to "none", and the start
  // of -9 is raised to 0.
  EXPECT_STREQ(a.effects[1].name, "none");
  EXPECT_EQ(a.effects[1].start, 0);
  ASSERT_EQ(a.animationCount, 3);
  EXPECT_STREQ(a.animations[0].name, "Damage4") << "the mace's pose on the one acted on";
  // This line targets the other sprite and ends after its name, so no pose number is added.
  EXPECT_STREQ(a.animations[1].name, "Damage");
  EXPECT_EQ(std::string(a.animations[2].name), longName) << "names are whole copies";
  // The largest of the starts 4, 0, 7, 3 and 5 over effects and animations; the result frame 12
  // does not count.
  EXPECT_EQ(a.latestStart, 7);
}

TEST_F(ActionTraceTest, AnchorsAreTheSpritesTopLeftCornersWhenAdded) {
  Start({});
  // The two sprites are held at different points, one by its centre and one by its bottom right,
  // so the corners expected below depend on the grab flags as well as on the positions.
  monster_->SetFlags(SpriteFlags::GRAB_CENTER);
  hero_->SetFlags(SpriteFlags::GRAB_RIGHT | SpriteFlags::GRAB_BOTTOM);
  Add("x");
  EXPECT_EQ(First().x1, 260);
  EXPECT_EQ(First().y1, 190);
  EXPECT_EQ(First().x2, 30);
  EXPECT_EQ(First().y2, 195);
  // Missing sprites are allowed and leave their anchors at 0.
  player_->AddAction("x", layer_, nullptr, nullptr, 0, -1);
  EXPECT_EQ(player_->ActionAt(1).x1, 0);
  EXPECT_EQ(player_->ActionAt(1).y2, 0);
}

TEST_F(ActionTraceTest, RemovingTheFirstOfThreeStillAdvancesTheOthersByOneFrame) {
  Start({Action("long", "Animation = ON_SPRITE1, 9, \"Attack\"\n")});
  const int32_t first = Add("empty");
  player_->Update();  // the empty one stands at frame 1 now
  const int32_t second = Add("long");
  const int32_t third = Add("long");
  // This update removes the first action while the list is being walked, and the others move down
  // a place. Skipping the one that moved into the gap would leave it at frame 0; visiting one
  // twice would bring it to 2.
  player_->Update();
  EXPECT_EQ(player_->FindAction(first), -1);
  EXPECT_EQ(player_->ActionAt(player_->FindAction(second)).frame, 1);
  EXPECT_EQ(player_->ActionAt(player_->FindAction(third)).frame, 1);
}

TEST_F(ActionTraceTest, IdsCountOnAndARemovedIdIsNeverFoundAgain) {
  Start({});
  const int32_t a = Add("x"), b = Add("y");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  player_->RemoveAction(player_->FindAction(a));
  // Indexes outside the list are ignored. This matters because FindAction returns -1 for an id
  // that is gone, and its result is passed straight on in the line above.
  player_->RemoveAction(-1);
  player_->RemoveAction(7);
  EXPECT_EQ(player_->FindAction(a), -1);
  player_->ReleaseLayer();
  EXPECT_EQ(Add("z"), 3) << "ids go on across screens";
  // A removed id has no result frame but does count as finished, so a fight waiting for it goes on
  // instead of hanging.
  EXPECT_EQ(player_->IsResultFrame(a), 0);
  EXPECT_EQ(player_->IsFinished(a), 1);
}

// ---- animations: what keeps an action ------------------------------------------------

TEST_F(ActionTraceTest, AFighterIdlingInItsLoopHoldsNoMove) {
  Start({Action("idle", "Animation = ON_SPRITE1, 0, \"Idle\", 1\n"),
         Action("hit", "Animation = ON_SPRITE2, 0, \"Back\", 0\n")});
  // The monster is the acting sprite here and the one acted on in the move below, so both actions
  // have an animation line for the same sprite.
  const int32_t presence = player_->AddAction("idle", layer_, monster_, hero_, 1, -1);
  // The mace's pose asks for Back4, which the sheet lacks: the monster idles on.
  const int32_t move = player_->AddAction("hit", layer_, hero_, monster_, 2, 2);
  std::vector<std::string> trace;
  for (int i = 0; i < 4; ++i) {
    player_->Update();
    // An entry holds the index of the presence action, the index of the move (-1 once removed) and
    // whether the move counts as finished.
    trace.push_back(std::to_string(player_->FindAction(presence)) + " " + std::to_string(player_->FindAction(move)) +
                    " " + std::to_string(player_->IsFinished(move)));
  }
  // The move (an unknown animation plays nothing) ends at its second frame
  // although the monster loops; the presence action loops on.
  EXPECT_EQ(trace, (std::vector<std::string>{"0 1 1", "0 -1 1", "0 -1 1", "0 -1 1"}));
  EXPECT_EQ(monster_->animPhase, 1);
  // Finished does not mean about to be removed: the presence action answers 1 here and yet kept
  // index 0 through all four updates.
  EXPECT_EQ(player_->IsFinished(presence), 1) << "the idle's sprites are still";
}

TEST_F(ActionTraceTest, AnIntroThenLoopIsPlayedOnceItSettlesAndAQueuedSwitchHolds) {
  Start({Action("idle", "Animation = ON_SPRITE1, 0, \"Idle\", 1\n"),
         Action("swing", "Animation = ON_SPRITE2, 0, \"Swing\", 1\n")});
  player_->AddAction("idle", layer_, monster_, nullptr, 1, -1);
  player_->Update();  // the monster loops its idle
  const int32_t id = player_->AddAction("swing", layer_, hero_, monster_, 1, -1);
  std::vector<std::string> trace;
  for (int i = 0; i < 7; ++i) {
    player_->Update();
    // The entry starts with the monster's own frame, not the action's, so it shows which animation
    // has the sprite.
    trace.push_back(std::to_string(monster_->frame) + (player_->IsFinished(id) ? " finished" : "") +
                    (player_->FindAction(id) < 0 ? " gone" : ""));
  }
  // Frames: the idle pass ends (B, then A/B as the idle steps and the
  // queued Swing waits), the Swing's intro C, D, then its loop.
  EXPECT_EQ(trace[0], "0");
  // Once removed, the action stays gone in later entries, so this holds if the swing ended at any
  // of the seven updates.
  EXPECT_NE(trace.back().find("gone"), std::string::npos) << "the swing ends once in its loop";
  EXPECT_EQ(player_->Count(), 1) << "the idle action goes on";
}

TEST_F(ActionTraceTest, SoundCuesPlayThroughTheSoundManagerAtTheirFrame) {
  Start({Action("noisy", "Sound = 1, 90, \"sfx\\\\hit.wav\", 1\n")});
  VTSOUND* sound = new VTSOUND;
  sound->Configure(2, 256, 256);
  // The fixture's player is replaced by one built with this sound manager, as the manager is given
  // at construction.
  delete player_;
  player_ = new ActionPlayer("actions.txt", "effects.txt", sound);
  const int32_t id = Add("noisy");
  // A cue with start 1 fires in the update that begins at frame 1, not in the one that arrives
  // there, so no sample exists yet. The waiting sound does not keep the action from counting as
  // finished.
  EXPECT_EQ(Trace(id, 1), (std::vector<std::string>{"0 ||1,", "1 ||1, finished"}));
  EXPECT_EQ(sound->Samples().Count(), 0);
  EXPECT_EQ(Trace(id, 1), (std::vector<std::string>{"1 ||1, finished", "gone"}));
  ASSERT_EQ(sound->Samples().Count(), 1);
  EXPECT_STREQ(sound->Samples().At(0)->Name(), "sfx\\hit.wav");
  // The player goes before the sound manager it was built with, and the pointer is cleared so that
  // the deleted player is not used again.
  delete player_;
  player_ = nullptr;
  delete sound;
}

// ---- rounds ---------------------------------------------------------------------------

TEST_F(ActionTraceTest, ARoundCountedEffectOutlivesItsMoveButNotTheRounds) {
  // A negative duration counts rounds: -2 lasts until the second TickWaits, however many updates
  // run in between.
  Start({Action("cursed", "Effect = ON_SPRITE2, 0, -2, \"glow\"\n"), Effect("glow", "Type = SPECIALEFFECT\n")});
  const int32_t id = Add("cursed");
  // The glow still runs at frame 1, yet the move counts as finished, so the fight can go on to the
  // rounds that will end it.
  EXPECT_EQ(Trace(id, 2), (std::vector<std::string>{"0 0,||", "1 1,|| finished", "2 1,|| finished"}));
  player_->TickWaits();
  Run(3);
  EXPECT_EQ(First().effects[0].state, kCueRunning);
  player_->TickWaits();  // the second round: the glow finishes, releases, done
  EXPECT_EQ(First().effects[0].state, kCueFinishing);
  // TickWaits just marks the effect as finishing; it takes an update to release it and remove the
  // action.
  player_->Update();
  EXPECT_EQ(player_->FindAction(id), -1);
  // Five running updates: two from Trace and three from Run. The last update releases the glow
  // instead of updating it.
  EXPECT_EQ(Log(), (std::vector<std::string>{"glow made", "glow update running", "glow update running",
                                            "glow update running", "glow update running", "glow update running",
                                            "glow released", "glow deleted"}));
}

// A move that mixes both kinds waits for its frame-counted cues only: the
// rounds of the other pass only once the fight moves on, so waiting for
// them too would hold the fight for ever.
TEST_F(ActionTraceTest, AMoveWithBothKindsIsFinishedOnceItsFrameCountedCuesAreDone) {
  Start({Action("storm", "Effect = ON_SPRITE2, 0, 2, \"spark\"\nEffect = ON_SPRITE2, 0, -1, \"glow\"\n"),
         Effect("spark", "Type = SPECIALEFFECT\n"), Effect("glow", "Type = SPECIALEFFECT\n")});
  const int32_t id = Add("storm");
  // The spark lasts 2 frames: it runs at frames 1 and 2 and is over at 3, where the move becomes
  // finished although the glow, set to one round, is still in state 1.
  EXPECT_EQ(Trace(id, 4), (std::vector<std::string>{"0 0,0,||", "1 1,1,||", "2 1,1,||", "3 200,1,|| finished",
                                                   "4 200,1,|| finished"}));
  player_->TickWaits();
  Run(2);
  EXPECT_EQ(player_->FindAction(id), -1) << "the round passed: the glow ended too";
}

TEST_F(ActionTraceTest, ARoundCountThatEndsBeforeTheStartMeansTheCueNeverStarts) {
  Start({Action("late", "Effect = ON_SPRITE2, 5, -1, \"glow\"\nAnimation = 0, 6, \"x\"\n"),
         Effect("glow", "Type = SPECIALEFFECT\n")});
  const int32_t id = Add("late");
  // The one round passes before any update has run, so the wait is over while the effect's start
  // at frame 5 is still ahead.
  player_->TickWaits();
  EXPECT_EQ(First().effects[0].state, kCueDone);
  // Eight updates go well past frame 5, and the animation line at frame 6 puts the latest start
  // beyond it, so a cue that could still start would show in the log.
  Run(8);
  EXPECT_EQ(player_->FindAction(id), -1);
  EXPECT_TRUE(Log().empty()) << "nothing was made";
}

// ---- the player's life ------------------------------------------------------------------

TEST_F(ActionTraceTest, TheDrawLayerIsMadeOnceAtTheReferenceLayersPlace) {
  Start({});
  layer_->SetPos(80, 10);
  Add("a");
  Layer* draw = player_->DrawLayer();
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->view, view_);
  EXPECT_EQ(draw->x, 80);
  EXPECT_EQ(draw->y, 10);
  EXPECT_EQ(draw->w, 320);
  EXPECT_EQ(view_->Drawables().KeyAt(view_->Drawables().Count() - 1), 9999u);
  // A second action shares the layer made for the first.
  Add("b");
  EXPECT_EQ(player_->DrawLayer(), draw);
  player_->ReleaseLayer();
  EXPECT_EQ(player_->DrawLayer(), nullptr);
  EXPECT_EQ(player_->Count(), 0);
  // The view is back to one drawable, so releasing the layer also took it out of the view's list.
  EXPECT_EQ(view_->Drawables().Count(), 1);
  EXPECT_EQ(layer_->RemovalHook(), nullptr) << "no action uses the layer any more";
}

TEST_F(ActionTraceTest, DeleteActionPlayerClearsEverythingBackToTheHeap) {
  Start({Action("m", "Effect = ON_SPRITE2, 0, 5, \"wave\"\nEffect = ON_SPRITE1, 0, -3, \"glow\"\n"),
         Effect("wave", "Type = PIXELWAVE\n"), Effect("glow", "Type = SPECIALEFFECT\n")});
  // Measured after Start, so what the fixture sets up is not counted, while the player and all it
  // allocates are.
  const uint32_t before = HeapAllocated();
  ActionPlayer* player = NewActionPlayer(nullptr);
  player->AddAction("m", layer_, hero_, monster_, 0, -1);
  player->AddAction("m", layer_, hero_, monster_, 0, -1);
  // Both effects start at frame 0, so this update brings them to life in both actions. With 5
  // frames and 3 rounds to go, they are still running when the player is deleted and must be
  // released by it.
  player->Update();
  DeleteActionPlayer(player);
  // A null player is accepted and changes nothing.
  DeleteActionPlayer(nullptr);
  EXPECT_EQ(HeapAllocated(), before);
  // Two actions were added from the same file, and each had its own effects, so the counts are 2.
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "wave released"), 2);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "glow deleted"), 2);
}

}  // namespace
