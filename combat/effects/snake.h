// Snake (SNAKE, SNAKEX): up to 64 orbiting sprites of one sprite file
// circling a drifting centre on two breathing radii, each following the one
// before by FollowUp updates, drawn in front of or behind the fighters as
// they come round; a segment lives TTL updates (plus its delay unless
// Endall) and then fades out. Two optional pulses (DivY, DivX) squeeze the
// circle. The segments' sprites are on the layer, owned there until they
// have faded or the snake is released. Angles are whole degrees, zooms
// 1024 = 100 % (600..1024 here), alphas 0..32. Divisors from the file give
// 0 when they are 0.
#pragma once

#include <cstdint>

#include "combat/effect_object.h"

struct EffectParams;

struct SnakeSegment {
  Sprite* sprite;
  int32_t x, y;
  int32_t rA, rB;
  int32_t angle;
  int32_t timer;  // updates until its next move
  int32_t dirA, dirB;  // 0 shrinking, 1 growing
  int32_t life;  // updates left; at 0 or below it fades
};

class Snake : public EffectObject {
 public:
  static constexpr int32_t kMostSegments = 64;
  static constexpr int32_t kMoveEvery = 4;  // a living segment moves every fourth update

  // The snake keys of p; the centre starts at the origin. Loaded() is false
  // when the sprite file gives no picture (the snake then has no segments).
  Snake(Layer* layer, const char* spriteFile, int32_t originX, int32_t originY, const EffectParams& p);
  ~Snake() override;

  // One step; the segments left (0 ends the cue).
  int32_t Update();
  int32_t Update(const EffectStep&) override { return Update(); }
  void Release() override;
  void ForgetTarget() override {}

  bool Loaded() const { return template_ != nullptr; }
  int32_t Count() const { return count_; }
  const SnakeSegment& SegmentAt(int32_t i) const { return segments_[i]; }
  int32_t CentreX() const { return x_.centre; }
  int32_t CentreY() const { return y_.centre; }
  int32_t DivX() const { return divX_.value; }
  int32_t DivY() const { return divY_.value; }

 private:
  // The centre on one axis, drifting between origin - span and origin + span.
  struct Drift {
    int32_t centre, origin, span, step, speed, timer, direction;
    bool turnBack;
    void Move();
  };
  // A pulse divisor between 1 and max.
  struct Pulse {
    int32_t value, step, max, speed, timer, direction;
    bool Moves() const { return step != 0; }
    void Move();
    // The axis position from the radius part a around the centre.
    int32_t Place(int32_t a, int32_t centre) const;
  };

  void AddSegment(int32_t i, const EffectParams& p);
  void RemoveSegment(int32_t i);
  void Move(SnakeSegment& s);
  // A dead segment's fade; false once it is gone.
  bool Fade(SnakeSegment& s);

  Layer* layer_;
  Sprite* template_ = nullptr;
  SnakeSegment segments_[kMostSegments] = {};
  int32_t count_ = 0;
  Drift x_{}, y_{};
  Pulse divX_{}, divY_{};
  int32_t minRad1_, maxRad1_, minRad2_, maxRad2_;
  int32_t degStep_, radStep_, alphaChg_;
  bool animate_;
};

EffectObject* MakeSnake(const EffectSetup& setup);
