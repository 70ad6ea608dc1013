// What the showcase fight's effect cues did, as seen before every frame
// from the game's action player: the frame each effect type was first seen
// started, the longest a cue was seen finishing (the player's watchdog ends
// one at 600 finishing steps), and the cues still unfinished when their
// action went at the fight's end (the round-counted ones, freed at Leave).
// An action that goes while the fight is on was over: every cue done.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "combat/action_player.h"

class CueWatch {
 public:
  static constexpr uint32_t kUnseen = UINT32_MAX;

  // frame: the frame just run (the hook of frame F sees F - 1); fighting:
  // "Combat" is still current.
  void Look(const ActionPlayer* player, uint32_t frame, bool fighting) {
    std::map<int32_t, int32_t> open;  // action id -> its cues not done
    for (int i = 0; player != nullptr && i < player->Count(); ++i) {
      const CombatAction& a = player->ActionAt(i);
      int32_t notDone = 0;
      for (int c = 0; c < a.effectCount; ++c) notDone += See(a.effects[c], frame) ? 1 : 0;
      open[a.id] = notDone;
    }
    for (const auto& [id, notDone] : open_) {
      if (open.count(id) == 0 && !fighting) freedAtLeave_ += notDone;
    }
    open_ = std::move(open);
  }

  uint32_t FirstStart(int32_t type) const { return first_[type]; }
  int32_t LongestFinishing() const { return longestFinishing_; }
  int32_t FreedAtLeave() const { return freedAtLeave_; }
  size_t ActionsOpen() const { return open_.size(); }

 private:
  // True for a cue started and not done.
  bool See(const EffectCue& cue, uint32_t frame) {
    if (cue.state == kCueWaiting) return false;
    if (cue.type >= 0 && cue.type < EffectType::kCount && first_[cue.type] == kUnseen) first_[cue.type] = frame;
    if (cue.finishingFrames > longestFinishing_) longestFinishing_ = cue.finishingFrames;
    return cue.state != kCueDone;
  }

  uint32_t first_[EffectType::kCount] = {kUnseen, kUnseen, kUnseen, kUnseen, kUnseen, kUnseen, kUnseen,
                                         kUnseen, kUnseen, kUnseen, kUnseen, kUnseen, kUnseen, kUnseen,
                                         kUnseen, kUnseen, kUnseen, kUnseen, kUnseen};
  int32_t longestFinishing_ = 0;
  int32_t freedAtLeave_ = 0;
  std::map<int32_t, int32_t> open_;
};
