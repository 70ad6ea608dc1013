// The combat log: the message of each event, the two lines and the flying
// texts of a move's result.
#include "combat/combat_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "combat/combat_state.h"
#include "engine/launcher.h"
#include "engine/launcher_abi.h"
#include "game/game.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "game/world.h"
#include "playfield/hero.h"
#include "playfield/monster.h"
#include "sound/sound_kit.h"
#include "sound/vt_sound.h"
#include "ui/text_effect_layer.h"
#include "ui/ui_control.h"
#include "ui/ui_form.h"
#include "ui/ui_text.h"

namespace {

// In each pair the first control takes log1_, the newest line, and the second takes log2_, the one
// before. The fight turns the form to its REWARD or FUNERAL page before it shows the events that
// write the b and c controls.
constexpr const char* kStatus[2] = {"status1", "status2"};
constexpr const char* kReward[2] = {"status1b", "status2b"};
constexpr const char* kFuneral[2] = {"status1c", "status2c"};
constexpr const char* kNone[2] = {nullptr, nullptr};
constexpr const char* kFirst[2] = {"status1", nullptr};
constexpr const char* kSecond[2] = {"status2", nullptr};
constexpr const char* kFuneralFirst[2] = {"status1c", nullptr};

// An array member cannot be initialised from another array, so the macro spells out both elements
// of each pair.
#define ROW(event, coloured, colour, lines, appends) \
  { event, {coloured[0], coloured[1]}, colour, {lines[0], lines[1]}, appends }

// ShowEvent ignores an event without a row. A new event therefore needs a row here and, unless
// ShowEvent handles it itself as it does the results and the clear, a writer in WriteEvent.
const CombatLogRow kRows[] = {
    ROW(kEventAppeared, kNone, kLogWhite, kStatus, 0),
    ROW(kEventHeroActs, kStatus, kLogWhite, kStatus, 0),
    ROW(kEventCannotUse, kNone, kLogWhite, kStatus, 0),
    ROW(kEventHeroResult, kNone, kLogWhite, kStatus, 1),
    ROW(kEventWornOut, kSecond, kLogRed, kStatus, 0),
    ROW(kEventMonsterActs, kFirst, kLogWhite, kStatus, 0),
    ROW(kEventMonsterResult, kNone, kLogWhite, kStatus, 1),
    ROW(kEventClear, kStatus, kLogWhite, kStatus, 0),
    ROW(kEventDefeated, kStatus, kLogWhite, kStatus, 0),
    ROW(kEventDied, kFuneralFirst, kLogRed, kFuneral, 0),
    ROW(kEventExperience, kStatus, kLogWhite, kReward, 0),
    ROW(kEventFound, kStatus, kLogWhite, kReward, 0),
    ROW(kEventToolFacts, kStatus, kLogWhite, kStatus, 0),
    ROW(kEventToolName, kStatus, kLogWhite, kStatus, 0),
    ROW(kEventRunsAway, kStatus, kLogRed, kStatus, 0),
    ROW(kEventNoHiding, kNone, kLogWhite, kStatus, 0),
};

#undef ROW

constexpr const char* kStatNames[] = {"HTH", "DEX", "STR", "DEF", "KNW", "RES"};
constexpr int32_t kCriticalDrop = 12;
constexpr int32_t kFlyAlpha = 32;
constexpr int32_t kWinVolume = 255;

const char* Text(const char* s) { return s != nullptr ? s : ""; }

void SetControlColor(UiForm* form, const char* name, uint32_t colour) {
  UiControl* c = name != nullptr ? form->FindControl(name) : nullptr;
  // The kind is tested before the cast, since a control of another kind is no UiText. A null name
  // or a missing control is passed over, which lets rows leave entries empty.
  if (c != nullptr && c->kind == kUiKindText) static_cast<UiText*>(c)->SetColors(1, colour);
}

bool IsStrike(const Item* item) { return item != nullptr && (item->kind == kItemWeapon || item->kind == kItemWand); }

}  // namespace

void FormatMessage(CombatMessage* m, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(m->text, sizeof m->text, format, args);
  va_end(args);
}

void CopyMessage(CombatMessage* m, const char* text) { snprintf(m->text, sizeof m->text, "%s", Text(text)); }

void JoinCut(char* dst, size_t size, const char* a, const char* b) {
  if (size == 0) return;
  size_t n = 0;
  for (const char* part : {Text(a), Text(b)}) {
    // Since n never passes size - 1, the room left cannot wrap below zero and the closing zero
    // fits. With size 5, "abc" and "def" give "abcd": three characters, then one.
    const size_t take = strnlen(part, size - 1 - n);
    memmove(dst + n, part, take);
    n += take;
  }
  dst[n] = 0;
}

const CombatLogRow* CombatLogRowOf(int32_t event) {
  for (const CombatLogRow& row : kRows) {
    if (row.event == event) return &row;
  }
  return nullptr;
}

const char* CombatStatName(int32_t bonusKind) {
  return bonusKind >= 0 && bonusKind < 6 ? kStatNames[bonusKind] : "?";
}

// ---- the events -------------------------------------------------------------------

void CombatState::ShowEvent() {
  const int32_t event = event_;
  const CombatLogRow* row = CombatLogRowOf(event);
  // An unknown event, or a missing form, leaves the log and event_ untouched.
  if (row == nullptr || form_ == nullptr) return;
  for (const char* name : row->coloured) SetControlColor(form_, name, row->colour);
  CombatMessage m;
  if (event == kEventHeroResult || event == kEventMonsterResult) {
    // The bars are set to the new health together with the text, so they change at the moment the
    // result shows and not when the move was resolved.
    ShowHealth(fight_.monster != nullptr ? fight_.monster->nHth : 0, bound.hero->nHth);
    ShowMoveResult(&m, event == kEventHeroResult);
    AppendResult(m.text);
  } else if (event == kEventClear) {
    log1_[0] = log2_[0] = 0;
    LogLines(row->lines);
  } else if (WriteEvent(event, &m)) {
    if (log1_[0] != 0) snprintf(log2_, sizeof log2_, "%s", log1_);
    snprintf(log1_, sizeof log1_, "%s", m.text);
    LogLines(row->lines);
  }
  form_->Draw();
  event_ = kEventNone;
}

void CombatState::LogLines(const char* const lines[2]) {
  SetControlTextAlt(form_, lines[0], log1_);
  SetControlTextAlt(form_, lines[1], log2_);
}

void CombatState::AppendResult(const char* message) {
  const UiControl* status = form_->FindControl(kStatus[0]);
  char joined[kLogChars + 1];
  // The result is added to the text the control shows, not to log1_. Both parts are joined in a
  // separate buffer, so log1_ is overwritten only after they have been read.
  JoinCut(joined, sizeof joined, status != nullptr ? status->Text() : "", message);
  snprintf(log1_, sizeof log1_, "%s", joined);
  SetControlTextAlt(form_, kStatus[0], log1_);
}

void CombatState::Fly(const char* text, CombatPoint at, int32_t dy) {
  if (textLayer_ != nullptr) textLayer_->Create("fly", text, at.x, at.y + dy, kFlyAlpha, 1, 1, 0);
}

// Events 20 and 40: what the move did, and its flying texts.
void CombatState::ShowMoveResult(CombatMessage* m, bool heroMoved) {
  const Item* item = moveItem_;
  // A strike's text flies from the fighter who was struck, so the side is the opposite of the
  // mover's.
  const CombatPoint target = heroMoved ? layout_->monsterText : layout_->heroText;
  if (item != nullptr && item->kind == kItemMagic) {
    if (heroMoved) {
      FormatMessage(m, "+%d %s points!", result_.amount, CombatStatName(result_.bonusKind));
      char amount[16];
      snprintf(amount, sizeof amount, "%d", result_.amount);
      // A potion works on its drinker, so the amount flies from the hero's own place and not from
      // target. The monster's potion gets a log message only.
      Fly(amount, layout_->heroText, 0);
    } else {
      FormatMessage(m, "%s restores %d HTH!", MonsterName(), result_.amount);
    }
    return;
  }
  if (!IsStrike(item)) return;
  const char* space = heroMoved ? "" : " ";
  // Tested for equality, not as a bit: a result with further flags set goes on to the damage
  // cases.
  if (result_.flags == kResultMiss) {
    FormatMessage(m, "%sMisses!", space);
    Fly("missed", target, 0);
  } else if (result_.damage > 0) {
    FormatMessage(m, "%s%d damage!", space, result_.damage);
    char amount[16];
    snprintf(amount, sizeof amount, "%d", result_.damage);
    Fly(amount, target, 0);
    // Starts 12 pixels below the amount so that the two texts do not cover each other.
    if ((result_.flags & kResultCritical) != 0) Fly("Critical!", target, kCriticalDrop);
    // Only a monster's weapon that did damage leaves this request; a wand, a miss or a blow
    // without harm does not.
    if (!heroMoved && item->kind == kItemWeapon) LeaveRequest(kRequestHeroHit);
  } else {
    // The strike was no miss, yet its damage is 0 or less.
    CopyMessage(m, "No harm!");
    Fly("No harm!", target, 0);
  }
}

// The message of every other event; false when it writes no line.
bool CombatState::WriteEvent(int32_t event, CombatMessage* m) {
  using Writer = bool (CombatState::*)(CombatMessage*);
  // The two results and the clear have no entry, because ShowEvent deals with them before it comes
  // here.
  static constexpr struct {
    int32_t event;
    Writer write;
  } kWriters[] = {
      {kEventAppeared, &CombatState::WriteAppeared},       {kEventHeroActs, &CombatState::WriteHeroActs},
      {kEventCannotUse, &CombatState::WriteCannotUse},     {kEventWornOut, &CombatState::WriteWornOut},
      {kEventMonsterActs, &CombatState::WriteMonsterActs}, {kEventDefeated, &CombatState::WriteDefeated},
      {kEventDied, &CombatState::WriteDied},               {kEventExperience, &CombatState::WriteExperience},
      {kEventFound, &CombatState::WriteFound},             {kEventToolFacts, &CombatState::WriteToolFacts},
      {kEventToolName, &CombatState::WriteToolName},       {kEventRunsAway, &CombatState::WriteRunsAway},
      {kEventNoHiding, &CombatState::WriteNoHiding},
  };
  for (const auto& w : kWriters) {
    // A writer's false means no line at all: ShowEvent then leaves both log lines as they were,
    // but still draws the form and clears the event.
    if (w.event == event) return (this->*w.write)(m);
  }
  return false;
}

const char* CombatState::MonsterName() const {
  // Gives an empty string once the monster is gone, so callers can pass the result to %s without a
  // test.
  return fight_.monster != nullptr ? Text(fight_.monster->record->name) : "";
}

bool CombatState::WriteAppeared(CombatMessage* m) {
  FormatMessage(m, "%s appeared!", MonsterName());
  return true;
}

bool CombatState::WriteWornOut(CombatMessage* m) {
  CopyMessage(m, "Your item is worn out.");
  return true;
}

bool CombatState::WriteDefeated(CombatMessage* m) {
  FormatMessage(m, "%s was defeated!", MonsterName());
  return true;
}

bool CombatState::WriteDied(CombatMessage* m) {
  FormatMessage(m, "%s, you died!", bound.hero->name);
  return true;
}

bool CombatState::WriteRunsAway(CombatMessage* m) {
  FormatMessage(m, "%s cowardly runs away!", bound.hero->name);
  return true;
}

bool CombatState::WriteNoHiding(CombatMessage* m) {
  CopyMessage(m, "There's no place to hide!");
  return true;
}

bool CombatState::WriteHeroActs(CombatMessage* m) {
  // While the hero's move is under way the item it was made with counts; otherwise the tool now
  // chosen is named.
  const Item* item = heroMoved_ != 0 && moveItem_ != nullptr ? moveItem_ : HeroItem();
  if (item == nullptr) return false;
  // An item with a sentence of its own replaces the standard wording, and the hero's name is then
  // not added.
  if (item->verb != nullptr && item->verb[0] != 0) CopyMessage(m, item->verb);
  else if (item->kind == kItemWeapon) FormatMessage(m, "%s attacks with %s!", bound.hero->name, Text(item->name));
  else FormatMessage(m, "%s uses %s!", bound.hero->name, Text(item->name));
  return true;
}

bool CombatState::WriteCannotUse(CombatMessage* m) {
  const Hero* hero = bound.hero;
  const Item* item = moveItem_;
  if (result_.reason == kAttackTooLittleKnowledge && item != nullptr) {
    // The knowledge still lacking: an item that asks 12, with workKnw 7 and plusKnw 2, gives +3.
    // The sum is done in 64 bits so that extreme values cannot overflow.
    const int64_t need = int64_t(item->knowledge) - hero->workKnw - hero->plusKnw;
    FormatMessage(m, "Don't know how to use it! +%lld KNW needed.", static_cast<long long>(need));
  } else {
    CopyMessage(m, "Can't use this item now!");
  }
  return true;
}

bool CombatState::WriteMonsterActs(CombatMessage* m) {
  const Monster* monster = fight_.monster;
  if (monster == nullptr) return false;
  const Item* item = monster->LastItem != nullptr ? monster->LastItem->item : moveItem_;
  if (item == nullptr) return false;
  const char* own = monster->GetItemText();
  const char* name = MonsterName();
  // The monster's own text for the item goes before the wording by kind.
  if (own != nullptr && own[0] != 0) CopyMessage(m, own);
  else if (item->kind == kItemWeapon) FormatMessage(m, "%s attacks with %s!", name, Text(item->verb));
  else if (item->kind == kItemWand) FormatMessage(m, "%s casts %s!", name, Text(item->verb));
  else FormatMessage(m, "%s uses %s!", name, Text(item->verb));
  return true;
}

bool CombatState::WriteExperience(CombatMessage* m) {
  FormatMessage(m, "%s, you got %d XP!", bound.hero->name, reward_.xp);
  // Showing this event also ends the fight's music and plays the winning sample, so it must be
  // shown once a fight. Locked music plays on, and the sample is then left out too.
  if (!bound.game->Music().Locked()) {
    bound.game->StopMusic();
    if (gVtSound != nullptr) gVtSound->PlaySample("sfx\\winbattle.wav", kWinVolume, SoundKit::kFreeChannel, 0);
  }
  return true;
}

bool CombatState::WriteFound(CombatMessage* m) {
  // Gold of 0 means that the reward is an item. An id without an item gives an empty name here,
  // where ShowRewardIcon falls back to the gold tile.
  const Item* item = reward_.gold == 0 ? bound.world->GetItem(reward_.itemId) : nullptr;
  if (reward_.gold == 0) FormatMessage(m, "%s, you found a %s!", bound.hero->name, Text(item != nullptr ? item->name : nullptr));
  else FormatMessage(m, "%s, you found %d gold!", bound.hero->name, reward_.gold);
  return true;
}

bool CombatState::WriteToolFacts(CombatMessage* m) {
  const Item* item = HeroItem();
  if (item == nullptr) return true;
  if (item->kind == kItemWand) {
    FormatMessage(m, "price: %d    Effect: %d   Knowledge: %d", item->price, item->power, item->knowledge);
  } else {
    FormatMessage(m, "price: %d    Effect: %d", item->price, item->power);
  }
  return true;
}

bool CombatState::WriteToolName(CombatMessage* m) {
  const Item* item = HeroItem();
  const int32_t c = tools_.Category();
  // A negative category has no entry in nIdx, so it must be caught before the index below is read.
  if (item == nullptr || c < 0) {
    CopyMessage(m, " ");
    return true;
  }
  // nIdx counts from 0 and the player sees it from 1: index 0 shows as "1: ".
  FormatMessage(m, "%d: %s", bound.hero->nIdx[c] + 1, Text(item->name));
  return true;
}
