// Dizzy (DIZZY): up to ten see-through clones of the target that wander
// around it one pixel at a time, turning back at Maxdist pixels on either
// axis, and, finishing, close in on it until the last one is gone. Clones
// are sprites of the target's definition on the layer, owned there until
// they reach the target or the object is released. Moves come every Speed
// updates (every update for 0 or 1), directions from the runtime's Rand.
#pragma once

#include <cstdint>

#include "combat/effect_object.h"

class Dizzy : public EffectObject {
 public:
  static constexpr int32_t kMostClones = 10;

  Dizzy(Layer* layer, Sprite* target, int32_t num, int32_t maxDist, int32_t alpha, int32_t speed);
  ~Dizzy() override;

  // Running: every clone a pixel on in its direction, then turned.
  void Update();
  // Finishing: every clone a pixel toward the target on each axis; those
  // that reach it are deleted. 1 while any clone is left.
  int32_t Collapse();
  int32_t Update(const EffectStep& step) override;
  void Release() override;
  void ForgetTarget() override { target_ = nullptr; }

  int32_t Count() const { return count_; }
  const Sprite* Clone(int32_t i) const { return clones_[i].sprite; }
  int32_t Direction(int32_t i) const { return clones_[i].direction; }

 private:
  struct Wanderer {
    Sprite* sprite;
    int32_t direction;  // 0 up, then anticlockwise in eighths: 1 up-left ... 7 up-right
  };
  void Turn(Wanderer& c) const;

  Sprite* target_;
  Wanderer clones_[kMostClones] = {};
  int32_t count_ = 0;
  int32_t maxDist_, speed_;
  int32_t skip_ = 0;
};

EffectObject* MakeDizzy(const EffectSetup& setup);
