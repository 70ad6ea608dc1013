// The rules particles move by, as pure functions of plain values and a
// source of random draws (the runtime's Rand in the game, a script in
// tests). Units: spray positions and velocities are 16.16 layer pixels (per
// update), gathering positions whole pixels. Every divisor is a file value
// and goes through Divide/Modulo (0 for a zero divisor); sums and products
// are taken in 64 bits and saturate at the int32 range. Each named draw is
// made even when its modulus is 0.
#pragma once

#include <cstdint>

#include "combat/effect_point.h"

using RandomDraw = int (*)();

// The most rounds NoSquare takes to bring a velocity into its circle.
constexpr int32_t kMaxCircleRounds = 256;

// Where a gathering particle starts, by Collectdir: 0 from the left, 1 from
// above, 2 from the right, 3 from below, any other value all around the
// origin; the x draw is made before the y draw.
EffectPoint GatherStart(int32_t dir, EffectPoint origin, int32_t distX, int32_t distY, RandomDraw draw);

// One velocity of a spray from one draw: (draw mod (S / P1) - S / P2) x P3.
int32_t SprayVelocity(int32_t s, int32_t p1, int32_t p2, int32_t p3, int32_t draw);

// NoSquare: while the velocity lies outside the circle of radius
// ((S / P1 - S / P2) x P3) / 256 (compared in 8.8 steps), an odd draw takes
// a third off vx, an even one off vy; at most kMaxCircleRounds rounds.
// Returns the rounds taken.
int32_t HoldInCircle(int32_t* vx, int32_t* vy, int32_t s, int32_t p1, int32_t p2, int32_t p3, RandomDraw draw);

// Gravity, then the damping of 243/256: ((v + g) / 256) x 243.
int32_t Damp(int32_t v, int32_t g);

// A floor or wall at `bottom` pixels hit by a particle at 16.16 position
// *pos moving *v: it stands one pixel before it and bounces back at half
// its speed. Returns the particle's new pixel coordinate.
int32_t Bounce(int32_t bottom, int32_t* pos, int32_t* v);

// One step of a gathering sprite at `at` toward `target`: a fifth of the
// way, each axis within +-speed; when that rounds to nothing short of the
// target, the rest of the way at once.
EffectPoint SeekStep(EffectPoint at, EffectPoint target, int32_t speed);

// The alpha change of a particle fading out after its life: toward 0 by
// |ChgAlpha| (an alpha never needs more than 32).
int32_t FadeOutStep(int32_t chgAlpha);
