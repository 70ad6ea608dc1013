/*
 * Turns a plan of moves into key events, one decision a frame. Step hands a running fight to Turn,
 * which sends at most one key through Key; Post delivers each event and records its line for
 * Script. Turn rereads the fight each time instead of counting presses.
 */
#include "tests/e2e/showcase_driver.h"

#include <cstring>
#include <utility>

#include "combat/combat_state.h"
#include "engine/game_state.h"
#include "game/game.h"
#include "game/item.h"
#include "playfield/hero.h"

namespace {

bool IsCurrent(Game* game, const char* name) { return StateIsNamed(game->CurrentState(), name); }

// The reward page of a won fight, which a key closes.
bool ShowsReward(const CombatState& fight) {
  return fight.Phase() == kPhaseTimedWait && fight.NextPhase() == kPhaseLeave && fight.Reward().xp != 0 &&
         fight.ContinueFlag() != 0;
}

}  // namespace

ShowcaseDriver::ShowcaseDriver(std::vector<PlanMove> plan, const std::string& walkText, const host::KeyLayout& keys)
    : plan_(std::move(plan)), walk_(walkText), keys_(keys) {}

void ShowcaseDriver::Step(host::HeadlessRunner& runner, Game* game, uint32_t frame) {
  if (ended_ || game == nullptr) return;
  if (IsCurrent(game, "Combat")) {
    fought_ = true;
    Turn(runner, *static_cast<CombatState*>(game->CurrentState()), game->GetHero(), frame);
  } else if (fought_ && IsCurrent(game, "Walking")) {
    // The hero also walks before the fight, so only walking seen after "Combat" ends the run: seen
    // at frame 1300, it ends at 1320.
    ended_ = true;
    endFrame_ = frame + kWalkOn;
    runner.EndAt(endFrame_);
  }
}

void ShowcaseDriver::Turn(host::HeadlessRunner& runner, CombatState& fight, const Hero* hero, uint32_t frame) {
  if (frame < quietUntil_) return;
  if (ShowsReward(fight) && !rewardClosed_) {
    // Zero means the page was not seen yet; first seen at frame 1200, it gets its key at 1240.
    if (rewardSince_ == 0) rewardSince_ = frame;
    if (frame < rewardSince_ + kRewardHold) return;
    rewardClosed_ = true;
    return Key(runner, frame, "select");
  }
  if (fight.Phase() != kPhaseHeroTurn || fight.InputEnabled() == 0) return;
  if (next_ >= plan_.size()) {
    ranOut_ = true;
    return;
  }
  const PlanMove& move = plan_[next_];
  const Item* held = hero->LastItem != nullptr ? hero->LastItem->item : nullptr;
  // Each press waits out the gap and is then checked afresh, so the acting key goes out only once
  // category and item both match.
  if (fight.Tools().Category() != move.category) return Key(runner, frame, "down");
  const bool holds = held != nullptr && held->name != nullptr && strcmp(held->name, move.item) == 0;
  if (!holds) return Key(runner, frame, "right");
  ++next_;
  Key(runner, frame, move.act);
}

// Pressed in this frame, let go in the next.
void ShowcaseDriver::Key(host::HeadlessRunner& runner, uint32_t frame, const char* name) {
  Post(runner, "at " + std::to_string(frame) + " key down " + name);
  Post(runner, "at " + std::to_string(frame + 1) + " key up " + name);
  quietUntil_ = frame + kKeyGap;
}

void ShowcaseDriver::Post(host::HeadlessRunner& runner, const std::string& line) {
  const host::ScriptResult parsed = host::ParseInputScript(line + "\n", "driver", keys_);
  // Only a line that parsed to exactly one event is posted and recorded, which keeps the script
  // equal to the input sent.
  if (!parsed.error.empty() || parsed.events.size() != 1) return;
  runner.Post(parsed.events[0]);
  lines_.push_back(line);
}

std::string ShowcaseDriver::Script() const {
  std::string text = walk_;
  // Without the line break the walk's last line would run into the comment below.
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += "# The fight, as the driver keyed it.\n";
  for (const std::string& line : lines_) text += line + "\n";
  if (ended_) text += "at " + std::to_string(endFrame_) + " end\n";
  return text;
}
