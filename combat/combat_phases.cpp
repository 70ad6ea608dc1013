// The fight's phase machine: one step a logic tick for the current phase,
// from the initiative roll to the way out.
#include <cstring>

#include "combat/action_player.h"
#include "combat/combat_state.h"
#include "engine/heap.h"
#include "game/game.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "game/world.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/screen_tint.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "playfield/monster.h"
#include "playfield/tile_cache.h"
#include "playfield/tile_kinds.h"
#include "screens/screen_layers.h"
#include "sound/sound_kit.h"
#include "sound/vt_sound.h"
#include "ui/ui_form.h"

namespace {

constexpr int32_t kFadeStep = -2;
constexpr int32_t kPauseTicks = 30;
constexpr int32_t kFledWait = 100, kLongWait = 300;
// The two fighters swap these depths with each move, the one who acts taking kMoverDepth.
constexpr int32_t kMoverDepth = 300, kTargetDepth = 200;
constexpr int32_t kHelperDimMax = 20;
// From full alpha 32 a fade takes four steps of 8. Three fades out with two fades in between make
// 20 steps, one every third tick, so about 60 ticks.
constexpr int32_t kBlinkStep = 8, kBlinkDelay = 2, kBlinks = 3, kOpaque = 32;
constexpr int32_t kFuneralDepth = 1000, kLevelUpDepth = 1, kRewardDepth = 10;
constexpr int32_t kGoldTile = 86;
constexpr int32_t kDeathFrame = 13;
constexpr int32_t kLoudVolume = 255;
constexpr int kPurgeBelowMB = 3;

// A move's action name: none for "<", empty and the marker of none.
const char* ActionOf(const Item* item) {
  if (item == nullptr) return nullptr;
  const char* name = item->text9;
  if (name == nullptr || name[0] == 0 || strcmp(name, "<") == 0 || strcmp(name, "<UNDEFINED>") == 0) return nullptr;
  return name;
}

const Item* ItemOf(const CarriedItem* entry) { return entry != nullptr ? entry->item : nullptr; }

void SetDepth(Sprite* sprite, int32_t z) {
  // kKeepCoord leaves x and y as they are; only the depth changes.
  if (sprite != nullptr) sprite->SetPos(kKeepCoord, kKeepCoord, z);
}

void PlaySample(const char* name, int32_t volume) {
  if (gVtSound != nullptr) gVtSound->PlaySample(name, volume, SoundKit::kFreeChannel, 0);
}

}  // namespace

// A phase without a row, such as kPhaseHeroTurn or kPhaseWaitInput, does nothing in StepPhase: the
// player's input moves it on.
const CombatState::PhaseStep CombatState::kSteps[] = {
    {kPhaseHeroActs, &CombatState::HeroActs},
    {kPhaseHeroMove, &CombatState::HeroMove},
    {kPhaseHeroResult, &CombatState::HeroResult},
    {kPhaseWornOut, &CombatState::WornOut},
    {kPhasePause, &CombatState::Pause},
    {kPhaseMonsterActs, &CombatState::MonsterActs},
    {kPhaseMonsterMove, &CombatState::MonsterMove},
    {kPhaseMonsterResult, &CombatState::AfterMonsterAction},
    {kPhaseDefeated, &CombatState::Defeated},
    {kPhaseMonsterFades, &CombatState::FadeMonster},
    {kPhaseHeroDied, &CombatState::HeroDied},
    {kPhaseReward, &CombatState::RewardStep},
    {kPhaseTimedWait, &CombatState::TimedWait},
    {kPhaseLeave, &CombatState::LeaveToWalking},
    {kPhaseEndOfGame, &CombatState::LeaveToEndOfGame},
};

void CombatState::StepPhase() {
  for (const PhaseStep& s : kSteps) {
    if (s.phase == phase_) {
      (this->*s.step)();
      // Leaves after one step even though the step may have changed phase_, so the new phase first
      // runs on the next tick.
      return;
    }
  }
}

// The white fade, then the roll of who begins: the Dex fields themselves.
void CombatState::StepFadeIn() {
  if (bound.game->WhiteFader()->AdjustLevel(kFadeStep) != 0) return;
  const int32_t heroDex = bound.hero->nDex;
  // Added as unsigned, so that large values cannot overflow a signed sum.
  const uint32_t sum = uint32_t(heroDex) + uint32_t(fight_.monster->nDex);
  const int32_t r = fight_.random.RandBelow(sum);
  // With a hero's nDex of 12 and a monster's of 8 the sum is 20: a roll of 12 or less gives the
  // hero the first turn, 13 or more the monster. A sum of 0 leaves the roll out and the hero
  // begins.
  phase_ = sum != 0 && r > heroDex ? kPhaseMonsterActs : kPhaseHeroTurn;
}

void CombatState::FadeHelper() {
  if (dimPanel_ == nullptr) return;
  const int32_t a = dimPanel_->alpha;
  // One step a tick either way: the panel clears while input is open and darkens up to 20 while it
  // is closed.
  if (inputEnabled_ != 0) dimPanel_->SetAlpha(a > 0 ? a - 1 : 0);
  else dimPanel_->SetAlpha(a < kHelperDimMax ? a + 1 : a);
}

// ---- the hero's move ----------------------------------------------------------

bool CombatState::HeroCanAct() const {
  const int32_t c = tools_.Category();
  if (c < 0 || bound.hero->LastItem == nullptr) return false;
  // ToolTemplate takes the index by pointer. It gets a copy here, so that merely asking cannot
  // change the hero's choice; HeroActs passes the real one.
  int32_t index = bound.hero->nIdx[c];
  return tools_.ToolTemplate(c, &index, 1) != nullptr;
}

// The critical bit is the log's, not the action's: the action never sees it.
int32_t CombatState::AddMove(const char* action, Sprite* sprite1, Sprite* sprite2, int32_t pose) {
  ActionPlayer* player = Player();
  // Without an action or a player the id is 0 and nothing is played; the result then comes from
  // PlayMove's fallback.
  if (action == nullptr || player == nullptr) return 0;
  return player->AddAction(action, spriteLayer_, sprite1, sprite2, result_.flags & ~kResultCritical, pose);
}

void CombatState::HeroActs() {
  Hero* hero = bound.hero;
  ChooseHeroSprite(1);
  const int32_t c = tools_.Category();
  const Item* item = c >= 0 ? tools_.ToolTemplate(c, &hero->nIdx[c], 1) : nullptr;
  if (item == nullptr) {
    // The tool could not be used after all, so the turn goes back to the player and nothing is
    // counted.
    phase_ = kPhaseHeroTurn;
    return;
  }
  SetHeroAnimKind();
  // Set before Resolve, because the message for a refused move reads moveItem_ to work out the
  // missing knowledge.
  moveItem_ = hero->LastItem != nullptr ? hero->LastItem->item : item;
  heroMoved_ = 1;
  resultShown_ = 0;
  actionId_ = 0;
  // Non-zero means that the move was refused. The hero keeps the turn, and no half round is
  // counted.
  if (Resolve(&fight_, hero, fight_.monster, &result_) != 0) {
    ShowEvent(kEventCannotUse);
    phase_ = kPhaseHeroTurn;
    return;
  }
  SetDepth(heroSprite_, kMoverDepth);
  SetDepth(monsterSprite_, kTargetDepth);
  const bool potion = moveItem_->kind == kItemMagic;
  // A potion is played with the sprites in the order of a monster's move, the hero second and with
  // his pose, since he is the one it works on.
  actionId_ = potion ? AddMove(ActionOf(moveItem_), monsterSprite_, heroSprite_, heroPose_)
                     : AddMove(ActionOf(moveItem_), heroSprite_, monsterSprite_, kNoPose);
  // Clearing first makes the hero's line start a fresh log; the monster's answer is then added
  // above it without a clear.
  ShowEvent(kEventClear);
  ShowEvent(kEventHeroActs);
  phase_ = kPhaseHeroMove;
}

// The result shows once a move: at the action's result frame, or when the
// action ends without reaching it (none, a missing file, early cues).
void CombatState::ShowResultOnce(int32_t resultEvent) {
  if (resultShown_ != 0) return;
  resultShown_ = 1;
  ShowEvent(resultEvent);
}

void CombatState::PlayMove(int32_t resultEvent, int32_t nextPhase) {
  ActionPlayer* player = Player();
  if (player != nullptr && player->IsResultFrame(actionId_)) ShowResultOnce(resultEvent);
  // Without a player nothing can be waited for, so the move ends in this same step.
  if (player != nullptr && !player->IsFinished(actionId_)) return;
  // Does nothing if the result frame has already shown the result.
  ShowResultOnce(resultEvent);
  phase_ = nextPhase;
}

void CombatState::HeroMove() { PlayMove(kEventHeroResult, kPhaseHeroResult); }

// After a potion the hero takes up the weapon (or the wand) of its pose again.
void CombatState::HeroResult() {
  Hero* hero = bound.hero;
  ChooseHeroSprite(0);
  const Item* item = HeroItem();
  // The pose is an index into kPoseFrames, so the table needs an entry for each value from 0 to
  // kWandPose; kNoPose must stay out.
  if (item != nullptr && item->kind == kItemMagic && heroPose_ >= 0 && heroPose_ <= kWandPose) {
    static constexpr int32_t kPoseFrames[] = {0, 2, 1, 3};
    hero->nAction = heroPose_ == kWandPose ? 1 : 0;
    tools_.BuildToolStrip(0);
    if (heroSprite_ != nullptr) heroSprite_->SetFrame(kPoseFrames[heroPose_]);
  }
  AnimateHero();
  AfterHeroAction();
}

void CombatState::CountHalfRound() {
  // Each side's finished move counts one, so the player's waits tick once for every two moves,
  // whoever began.
  if (++halfRounds_ < 2) return;
  halfRounds_ = 0;
  if (ActionPlayer* player = Player()) player->TickWaits();
}

void CombatState::AfterHeroAction() {
  tools_.ShowTool(0);
  CountHalfRound();
  heroMoved_ = 0;
  // Tested before the wear, so a winning blow goes straight to the defeat and skips the worn-out
  // step.
  if (fight_.monster->nHth <= 0) {
    phase_ = kPhaseDefeated;
  } else if (result_.wornOut != 0) {
    // Taken back at once, so that one worn item is replaced only once.
    result_.wornOut = 0;
    nextPhase_ = phase_ = kPhaseWornOut;
  } else {
    pause_ = kPauseTicks;
    phase_ = kPhasePause;
  }
}

void CombatState::WornOut() {
  ShowEvent(kEventWornOut);
  tools_.ReplaceWornTool();
  // Goes on without the pause that follows an ordinary move.
  phase_ = kPhaseMonsterActs;
}

void CombatState::Pause() {
  if (pause_ > 0) --pause_;
  if (pause_ <= 0) phase_ = kPhaseMonsterActs;
}

// ---- the monster's move -------------------------------------------------------

// A monster holding nothing makes no move; when the hero cannot act
// either, nobody ever could win and the fight ends as a flight.
void CombatState::MonsterActs() {
  Monster* monster = fight_.monster;
  ChooseHeroSprite(0);
  // During a flight FleeAttempt has already filled result_ with the parting blow. Choosing again
  // here, or resolving below, would replace the outcome that is about to be played.
  if (fleeing_ == 0) MonsterChooseItem(&fight_);
  moveItem_ = ItemOf(monster->LastItem);
  heroMoved_ = 0;
  resultShown_ = 0;
  actionId_ = 0;
  if (moveItem_ == nullptr && !HeroCanAct()) {
    EndWithoutVictor();
    return;
  }
  if (fleeing_ == 0) Resolve(&fight_, monster, bound.hero, &result_);
  SetDepth(heroSprite_, kTargetDepth);
  SetDepth(monsterSprite_, kMoverDepth);
  // Comes after Resolve, so a killing blow is already known and its action is played without a
  // pose.
  if (bound.hero->nHth <= 0) heroPose_ = kNoPose;
  actionId_ = AddMove(ActionOf(moveItem_), monsterSprite_, heroSprite_, heroPose_);
  if (moveItem_ != nullptr) {
    ShowEvent(kEventMonsterActs);
  } else {
    // Marks the result as shown, so PlayMove adds no message for a move that was never made.
    resultShown_ = 1;
  }
  phase_ = kPhaseMonsterMove;
}

void CombatState::MonsterMove() { PlayMove(kEventMonsterResult, kPhaseMonsterResult); }

void CombatState::AfterMonsterAction() {
  CountHalfRound();
  // Death is tested before fleeing_: a hero killed by the parting blow does not get away.
  if (bound.hero->nHth <= 0) {
    phase_ = kPhaseHeroDied;
    tools_.ClearToolStrip();
    bound.game->Music().SetLocked(false);
    bound.game->StopMusic();
    // The page is turned a tick before HeroDied shows its event, whose row writes the status
    // controls ending in c.
    form_->GotoPage("FUNERAL");
    form_->Draw();
  } else if (fleeing_ != 0) {
    GetAway();
  } else {
    phase_ = kPhaseHeroTurn;
    // Refreshed whenever the turn comes back from the monster, as the tool may have changed
    // meanwhile.
    if (helper_ != nullptr) helper_->SetFrame(tools_.Advantage());
  }
}

// ---- the player's commands ------------------------------------------------------

// Nothing to act with passes the turn to the monster.
void CombatState::Act() {
  // Only the phase is set here; the move itself is made by the next StepPhase.
  phase_ = HeroCanAct() ? kPhaseHeroActs : kPhaseMonsterActs;
}

void CombatState::Flee() {
  PlayClick();
  // A monster that did not come from an encounter cannot be fled. The attempt costs no turn, as
  // the phase stays the hero's.
  if (fight_.monster->fromEncounter == 0) {
    ShowEvent(kEventNoHiding);
    return;
  }
  FleeAttempt(&fight_, &result_);
  ShowEvent(kEventClear);
  ShowEvent(kEventRunsAway);
  // Any flag means that the monster still strikes: its move is played with fleeing_ set, and
  // AfterMonsterAction then lets the hero go. With no flag he is away at once.
  if (result_.flags != 0) {
    fleeing_ = 1;
    phase_ = kPhaseMonsterActs;
  } else {
    GetAway();
  }
}

void CombatState::GetAway() {
  phase_ = kPhaseTimedWait;
  wait_ = kFledWait;
  nextPhase_ = kPhaseLeave;
  RemoveMonster();
}

void CombatState::EndWithoutVictor() {
  result_.Reset();
  GetAway();
}

// ---- the end of the fight -------------------------------------------------------

void CombatState::Defeated() {
  ShowEvent(kEventDefeated);
  // FadeMonster relies on all three starting at 0: the first step comes without delay and fades
  // out.
  fadeDelay_ = blinks_ = fadingIn_ = 0;
  RemovePresence();
  phase_ = kPhaseMonsterFades;
}

// Three blinks, one alpha step every third tick, then the sprite goes.
void CombatState::FadeMonster() {
  if (fadeDelay_ > 0) {
    --fadeDelay_;
    return;
  }
  // Without a sprite there is nothing to fade, and the reward follows directly.
  if (monsterSprite_ == nullptr) {
    phase_ = kPhaseReward;
    return;
  }
  monsterSprite_->SetFlags(SpriteFlags::ALPHA_LAYER);
  fadeDelay_ = kBlinkDelay;
  if (fadingIn_ != 0) {
    monsterSprite_->AddAlpha(kBlinkStep);
    if (monsterSprite_->alpha >= kOpaque) fadingIn_ = 0;
    return;
  }
  monsterSprite_->AddAlpha(-kBlinkStep);
  if (monsterSprite_->alpha > 0) return;
  // Counted only when the sprite has gone fully out; the third time it is not brought back.
  if (++blinks_ < kBlinks) {
    fadingIn_ = 1;
    return;
  }
  spriteLayer_->DeleteSprite(monsterSprite_);
  // Later steps test this pointer, so it must not outlive the deleted sprite.
  monsterSprite_ = nullptr;
  // Done after the sprite is gone and before the reward step loads its own pictures.
  if (FreeHeapMB() < kPurgeBelowMB) PurgeGfxCaches();
  phase_ = kPhaseReward;
}

void CombatState::HeroDied() {
  ShowEvent(kEventDied);
  funeral_ = panelLayer_->AddSpriteFromFile("screens/funeral.spr", 0, 0, kFuneralDepth, 0, 0, 0);
  // Added fully transparent, so it does not appear at once.
  funeral_->SetAlpha(0);
  if (heroSprite_ != nullptr) {
    heroSprite_->SetAnimation(heroSprite_->frame == kDeathFrame ? "Die" : "DieFull");
    heroSprite_->Animate();
  }
  nextPhase_ = kPhaseEndOfGame;
  phase_ = kPhaseTimedWait;
  wait_ = kLongWait;
}

void CombatState::RewardStep() {
  ShowReward();
  RemoveMonster();
  nextPhase_ = kPhaseLeave;
  // Lets a tap anywhere or any key end the wait of 300 ticks early.
  continue_ = 1;
  phase_ = kPhaseTimedWait;
  wait_ = kLongWait;
}

void CombatState::ShowReward() {
  // Comes first, because the picture, the icon and both messages below read reward_.
  ComputeReward(&fight_, &reward_);
  if (reward_.levelUp != 0) {
    DeleteHeroSprite();
    levelUp_ = spriteLayer_->AddSpriteFromFile("combat\\background\\levelup.spr", layout_->levelUp.x,
                                               layout_->levelUp.y, kLevelUpDepth, 0, 0, 0);
    bound.game->StopMusic();
    PlaySample("sfx\\levelup.wav", kLoudVolume);
  }
  tools_.ClearToolStrip();
  ShowRewardIcon();
  form_->GotoPage("REWARD");
  form_->Draw();
  ShowEvent(kEventExperience);
  ShowEvent(kEventFound);
}

void CombatState::ShowRewardIcon() {
  const Item* item = reward_.gold == 0 ? bound.world->GetItem(reward_.itemId) : nullptr;
  const bool gold = item == nullptr;
  const int32_t x = CombatRewardX(ViewW(), gold);
  rewardIcon_ = bound.world->Tiles().GetTile(kTileItem, panelLayer_, x, layout_->rewardY, kRewardDepth,
                                             gold ? kGoldTile : item->icon);
}

void CombatState::TimedWait() {
  if (nextPhase_ == kPhaseEndOfGame && heroSprite_ != nullptr) {
    heroSprite_->Animate();
    // A negative animCur marks the end of the death animation; from then on any tap or key may cut
    // the wait short.
    if (heroSprite_->animCur < 0) continue_ = 1;
  }
  if (wait_ > 0) --wait_;
  if (wait_ <= 0) phase_ = nextPhase_;
}

void CombatState::LeaveToWalking() {
  const Hero* hero = bound.hero;
  // Experience that has reached nLevExp, equality included, leads through the level screen.
  bound.game->SwitchState(hero->nExp >= hero->nLevExp ? "Level" : "Walking", 0);
}

void CombatState::LeaveToEndOfGame() {
  RemovePresence();
  bound.game->SetCutsceneMode(0);
  bound.game->SwitchState("EndOfGame", 0);
}
