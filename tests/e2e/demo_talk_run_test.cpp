// Mira's talks through the module's entry: the real dialogue and story
// screens over build/data.zip, walked into by a tap and driven by the
// scripts' keys and taps (tests/e2e/scripts/mira_*.txt); what each frame
// starts with is noted by the runner's hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/heap.h"
#include "game/flag.h"
#include "game/quest.h"
#include "gfx/layer.h"
#include "gfx/screen_tint.h"
#include "screens/story_state.h"
#include "screens/talking_state.h"
#include "tests/e2e/demo_walk_run.h"

namespace {

// Flag ids as GetFlag takes them. Which of them is set before the run decides which greeting Mira
// opens with.
constexpr uint32_t kKeyAsked = 0x1302, kKeyReturned = 0x1303, kWellShown = 0x1305;

// One frame's look at the talk.
struct TalkSeen {
  std::string state, person, topic, answers, cell;
  std::string notice;  // the item notice shown (NoticeShown)
  // These stay at -1 in a frame where the talk is not the current state, so a 0 is a value that
  // was really read.
  int32_t phase = -1, selection = -1, alpha = -1, portrait = -1;
  uint32_t level = 0;
  uint32_t keyAsked = 0, wellShown = 0, fader = 0;
  int32_t transition = 0, potions = 0;
  std::string quests;  // "name done" of each
  int heapErrors = -1;
  int32_t talkShown = -1;  // the talk layer, whatever the current state
};

// Spells the walk's starting cell as "x:y", to tell apart rows that share a script in a failure's
// trace.
std::string HeroCellOf(const Walk& walk) { return std::to_string(walk.x) + ":" + std::to_string(walk.y); }

class MiraTalk : public DemoWalkRun {
 protected:
  // Plays the script from village_by_mira facing her, the flag set first
  // (0: none).
  host::RunResult Talk(const char* script, uint32_t flag = 0, const std::vector<uint32_t>& hashes = {}) {
    // The hero stands at 9:8, the cell the test of the well expects him back on. The setup sets
    // the flag before the script plays, so the first greeting already depends on it.
    Walk walk{script};
    walk.x = 9, walk.y = 8, walk.facing = 30;
    seen_.clear();
    return Play(walk, [&] {
      if (flag != 0) world_->GetFlag(flag)->nValue = 1;
    }, [&](uint32_t) { seen_.push_back(Look()); }, hashes);
  }
  // The layer's visibility is read whatever state is current, because a story can cover a talk
  // that is still open. The talk's other details are read only while it is the current state.
  TalkSeen Look() {
    TalkSeen s = LookAtWorld();
    const TalkingState* talk = static_cast<const TalkingState*>(game_->TalkingState());
    if (talk != nullptr && talk->TalkLayer() != nullptr) s.talkShown = int32_t(talk->TalkLayer()->visible);
    if (s.state == "Talking" && talk != nullptr && talk->TalkLayer() != nullptr) LookAtTalk(*talk, &s);
    return s;
  }
  TalkSeen LookAtWorld() {
    TalkSeen s;
    s.state = Current();
    s.cell = HeroCell();
    s.notice = NoticeShown();
    s.level = world_->CurrentLevelUid();
    s.keyAsked = world_->GetFlag(kKeyAsked)->nValue;
    s.wellShown = world_->GetFlag(kWellShown)->nValue;
    s.fader = game_->BlackFader()->Level();
    s.transition = game_->TransitionModeNow();
    s.potions = HeroOf()->HasItem(world_->FindItemByName("Red potion"));
    s.heapErrors = HeapVerify();
    // The entries are joined without a separator, so the text compares simply only while the hero
    // has one quest, as in "The old key 0", where the 0 is Done.
    for (int i = 0; i < HeroOf()->quests.Count(); ++i) {
      s.quests += std::string(HeroOf()->quests.At(i)->quest->name) + " " + std::to_string(HeroOf()->quests.At(i)->Done);
    }
    return s;
  }
  // Uses the talk layer without a check, so the caller must have found it non-null. A missing
  // person or topic is noted as an empty string.
  static void LookAtTalk(const TalkingState& talk, TalkSeen* s) {
    s->person = talk.Person() != nullptr ? talk.Person()->name : "";
    s->topic = talk.CurrentTopic() != nullptr ? talk.CurrentTopic()->key : "";
    s->phase = talk.Phase(), s->selection = talk.Selection();
    s->alpha = int32_t(talk.TalkLayer()->Alpha());
    s->portrait = talk.PortraitValue(1);
    // The phase is part of the loop's condition, so the menu is touched only in phase 1, when the
    // answers are up. In another phase answers stays empty.
    for (int i = 0; talk.Phase() == 1 && i < talk.AnswerMenu()->Count(); ++i) {
      s->answers += (i > 0 ? "," : "") + std::string(talk.AnswerMenu()->At(i)->name);
    }
  }

  std::vector<TalkSeen> seen_;
};

TEST_F(MiraTalk, ATapOpensHerTaleInThreePagesAndKeyNotesTheQuest) {
  const Walk walk{"mira_key"};
  const host::RunResult r = Talk("mira_key", 0, {60, 125});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(seen_.size(), 200u);
  EXPECT_EQ(seen_[40].state, "Walking");
  EXPECT_EQ(seen_[45].state, "Talking") << "the tap in front of her";
  EXPECT_EQ(seen_[45].person, "Mira");
  EXPECT_EQ(seen_[45].topic, "[main]:Hello#3");
  EXPECT_EQ(seen_[60].alpha, 32) << "faded in";
  EXPECT_EQ(seen_[60].phase, 0);
  EXPECT_EQ(seen_[75].phase, 0) << "page 2";
  EXPECT_EQ(seen_[85].phase, 0) << "page 3";
  EXPECT_EQ(seen_[95].phase, 1) << "three pages, then the answers";
  EXPECT_EQ(seen_[95].answers, "Bye,Errand,Key,Weather");
  // Selections index the answers from 0: in "Bye,Errand,Key,Weather" 1 is Errand and 2 is Key. Two
  // presses moved the highlight by one only, and the tap at 135 then has to open Key, where the
  // highlight stands.
  EXPECT_EQ(seen_[105].selection, 1) << "the second key came while the highlight glided";
  EXPECT_EQ(seen_[116].selection, 2);
  EXPECT_EQ(seen_[122].selection, 1) << "up";
  EXPECT_EQ(seen_[128].selection, 2) << "down";
  EXPECT_EQ(seen_[135].topic, "Key") << "the tap on the highlight";
  EXPECT_EQ(seen_[155].answers, "Bye,Where");
  EXPECT_EQ(seen_[155].topic, "Key");
  EXPECT_EQ(seen_.back().state, "Walking") << "Bye and the farewell closed the talk";
  // Still 0 shortly before the topic is opened, so the 1 at the end comes from the topic and not
  // from the start of the talk.
  EXPECT_EQ(seen_[130].keyAsked, 0u);
  EXPECT_EQ(seen_.back().keyAsked, 1u) << "the done flag, set by the topic";
  EXPECT_EQ(seen_.back().quests, "The old key 0");
  EXPECT_EQ(seen_.back().heapErrors, 0);
  ExpectGolden(walk, r, {{60, 0xF2015175}, {125, 0x5EB1FE6B}});
}

TEST_F(MiraTalk, ThePotionsNoticeReturnsToTheTalkAndTheHatFollows) {
  Walk walk{"mira_errand"};
  walk.x = 9, walk.y = 8;
  const host::RunResult r = Talk("mira_errand", 0, {135});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(seen_.size(), 190u);
  EXPECT_EQ(seen_[115].topic, "Errand");
  EXPECT_EQ(seen_[125].portrait, 0);
  EXPECT_TRUE(screens_.empty()) << "the real notice answered";
  EXPECT_EQ(seen_[130].state, "Item") << "the page after the key at 125";
  EXPECT_EQ(seen_[130].notice, "Talking Red potion 1");
  EXPECT_EQ(seen_[140].state, "Item") << "the notice waits for the player";
  // With the 1 in the last frame this shows that one potion was given, and not before the topic
  // reached its notice.
  EXPECT_EQ(seen_[110].potions, 0);
  EXPECT_EQ(seen_.back().potions, 1);
  EXPECT_EQ(seen_.back().heapErrors, 0);
  EXPECT_EQ(seen_[148].state, "Talking") << "closed by the key at 140, then faded out";
  EXPECT_EQ(seen_[148].person, "Mira") << "the same talk";
  // It was 0 at frame 125, before the notice. The change shows that the topic's remaining steps
  // ran after the notice closed, not that the talk began anew.
  EXPECT_EQ(seen_[148].portrait, 2) << "the queue went on after the notice";
  EXPECT_EQ(seen_[148].answers, "Bye");
  EXPECT_EQ(seen_.back().state, "Walking");
  ExpectGolden(walk, r, {{135, 0xED78E1FA}});
}

TEST_F(MiraTalk, TheWalkToTheWellAndTheLetterBothComeBackToTheTalk) {
  const Walk walk{"mira_waiting"};
  // With kKeyAsked set she opens with the Waiting greeting, which offers Letter and Well.
  const host::RunResult r = Talk("mira_waiting", kKeyAsked, {200});
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(seen_.size(), 300u);
  EXPECT_EQ(seen_[80].topic, "[main]:Waiting#2");
  EXPECT_EQ(seen_[80].answers, "Bye,Letter,Well");
  EXPECT_EQ(seen_[110].topic, "Well");
  EXPECT_EQ(seen_[130].state, "Walking");
  // The hero is moved while the talk is suspended, so the state is "Walking" here. 9:8 at frame
  // 150 is the cell he started from.
  EXPECT_EQ(seen_[130].cell, "10:7") << "at the well";
  EXPECT_EQ(seen_[150].state, "Talking");
  EXPECT_EQ(seen_[150].cell, "9:8") << "back by Mira";
  EXPECT_EQ(seen_[150].answers, "Bye,Letter") << "well_shown's done value 2 keeps the topic";
  EXPECT_EQ(seen_[175].topic, "Letter");
  EXPECT_EQ(seen_[200].state, "Story");
  // The talk is still open beneath the story, which is why Look reads its layer outside the state
  // "Talking". At frame 220 the layer has to be visible again.
  EXPECT_EQ(seen_[200].talkShown, 0) << "the bubble would cover the letter";
  EXPECT_EQ(seen_[220].state, "Talking") << "the story closed back into the talk";
  EXPECT_EQ(seen_[220].answers, "Bye");
  EXPECT_EQ(seen_[220].talkShown, 1);
  EXPECT_EQ(seen_.back().state, "Walking");
  EXPECT_EQ(seen_.back().wellShown, 2u);
  ExpectGolden(walk, r, {{200, 0x2BA3E437}});
}

TEST_F(MiraTalk, PellsOwnBubbleThenTheCaveTravelEndsTheTalk) {
  const host::RunResult r = Talk("mira_thanks", kKeyReturned);
  EXPECT_EQ(r.exitCode, 0);
  ASSERT_EQ(seen_.size(), 300u);
  EXPECT_EQ(seen_[95].answers, "Bye,Cave,Pell,Weather");
  EXPECT_EQ(seen_[105].topic, "Pell");
  EXPECT_EQ(seen_[120].person, "Pell") << "the second person's talk";
  EXPECT_EQ(seen_[120].topic, "[main]:Hello");
  EXPECT_EQ(seen_[150].state, "Walking") << "his greeting ended it";
  // A new talk with her: Pell's greeting had ended in the walk by frame 150, so the script has to
  // address her again.
  EXPECT_EQ(seen_[175].person, "Mira");
  EXPECT_EQ(seen_[225].topic, "Cave");
  EXPECT_EQ(seen_.back().state, "Walking");
  EXPECT_EQ(seen_.back().level, kUpperUid);
  EXPECT_EQ(seen_.back().cell, "2:9") << "upper_entry";
  // Together with the fader at 0 this shows that the travel's fade had run to its end before the
  // run stopped, and not merely that the level had changed.
  EXPECT_EQ(seen_.back().transition, kTransitionNone);
  EXPECT_EQ(seen_.back().fader, 0u) << "faded back in";
  EXPECT_EQ(seen_.back().heapErrors, 0) << "the dialogue ended by the travel";
}

// ---- story texts on the map ----

struct StoryWalk {
  Walk walk;
  int32_t kind;     // the story screen's kind
  uint32_t shown;   // a frame with the text faded in
  uint32_t hash;    // CRC-32 of that frame
};

// One script serves several places, as the starting cell decides which text opens. The notice
// board runs on all three screens, the other rows on the walk's default one.
const StoryWalk kStoryWalks[] = {
    {{"story_acted", kVillageUid, 3, 9, 10}, 1, 80, 0x95CD72F5},                // notice board, "#B"
    {{"story_acted", kVillageUid, 3, 9, 10, &kWide}, 1, 80, 0x0CF2A0CE},
    {{"story_acted", kVillageUid, 3, 9, 10, &kTall}, 1, 80, 0xC21D994D},
    {{"story_acted", kVillageUid, 7, 9, 10}, 4, 80, 0x22E1DF21},                // signpost, "#S"
    {{"story_acted", kVillageUid, 11, 10, 10}, 3, 80, 0x08490CDF},              // fountain, plain
    {{"story_acted", kUpperUid, 7, 1, 10}, 5, 80, 0xB601C065},                  // terminal, "#C"
    {{"story_entered", kHillsUid, 16, 4, 10}, 2, 50, 0x3742D7BE},               // cave mouth, "#T"
};

class StoryWalkTest : public DemoWalkRun {};

TEST_F(StoryWalkTest, EachKindOfStoryTextShowsAndClosesBackIntoTheWalk) {
  for (const StoryWalk& s : kStoryWalks) {
    SCOPED_TRACE(std::string(s.walk.script) + " " + HeroCellOf(s.walk) + " " + s.walk.screen->mode);
    // The starting values match no row: the kinds run from 1 to 5 and a full alpha is 32. If no
    // story is up at the chosen frame, the checks fail instead of passing unread.
    int32_t kind = 0, alpha = -1;
    std::string last;
    const host::RunResult r = Play(s.walk, {}, [&](uint32_t frame) {
      // Comparing the name first makes the cast below valid, since the current state may be
      // another one.
      if (frame == s.shown && strcmp(Current(), "Story") == 0) {
        const StoryState* story = static_cast<const StoryState*>(game_->CurrentState());
        kind = story->Kind();
        alpha = int32_t(story->StoryLayer()->Alpha());
      }
      // Overwritten in each frame, so after Play it holds the state of the last one.
      last = Current();
    }, {s.shown});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(kind, s.kind);
    EXPECT_EQ(alpha, 32) << "faded in";
    EXPECT_EQ(last, "Walking") << "closed";
    ExpectGolden(s.walk, r, {{s.shown, s.hash}});
  }
}

}  // namespace
