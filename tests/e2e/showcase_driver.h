// The showcase fight's player: before every frame of a headless run it
// looks at the fight and, only while the hero has the turn, keys the next
// move of its plan: down steps the category, right the item, the move's key
// acts.
// After the fight it closes the reward page and ends the run once the hero
// walks again. Every key it posts becomes a line of an input script (key
// names, so the lines mean the same keys on every screen), which
// Script() returns with the walk's own lines before them: replayed, it
// plays the same run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/headless_runner.h"
#include "host/key_names.h"

class CombatState;
class Game;
class Hero;

// One move: the tool category (0 weapons, 1 wands, 2 magic items), the
// item's name and the key that acts with it ("select" or "action").
struct PlanMove {
  int32_t category;
  const char* item;
  const char* act;
};

class ShowcaseDriver {
 public:
  // Frames between two keys of one turn (the carousel's slide settles), and
  // after the hero walks again before the run ends.
  static constexpr uint32_t kKeyGap = 6;
  static constexpr uint32_t kWalkOn = 20;
  // Frames the reward page shows before its key.
  static constexpr uint32_t kRewardHold = 40;

  // walkText: the walk's script (its events end before the fight, no end line).
  ShowcaseDriver(std::vector<PlanMove> plan, const std::string& walkText, const host::KeyLayout& keys);

  // The before-frame hook's part, with the runner it posts to.
  void Step(host::HeadlessRunner& runner, Game* game, uint32_t frame);

  // The walk's lines, the keys posted and the end.
  std::string Script() const;
  // Moves acted on so far; true when one was wanted past the plan's end.
  size_t Played() const { return next_; }
  bool RanOut() const { return ranOut_; }
  bool Ended() const { return ended_; }

 private:
  void Turn(host::HeadlessRunner& runner, CombatState& fight, const Hero* hero, uint32_t frame);
  void Key(host::HeadlessRunner& runner, uint32_t frame, const char* name);
  void Post(host::HeadlessRunner& runner, const std::string& line);

  std::vector<PlanMove> plan_;
  std::string walk_;
  host::KeyLayout keys_;
  std::vector<std::string> lines_;
  size_t next_ = 0;
  uint32_t quietUntil_ = 0;  // no key before this frame
  bool fought_ = false, rewardClosed_ = false, ranOut_ = false, ended_ = false;
  uint32_t endFrame_ = 0;
  uint32_t rewardSince_ = 0;
};
