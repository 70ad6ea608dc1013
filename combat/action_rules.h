// The rules of action playing as pure functions of plain values: which cue
// lines a wanted mask keeps, the pose digit of a hit animation, the anchor
// of a sprite and its inverse, the lightning's place by the layer's size,
// and when a sprite's animation counts as settled.
#pragma once

#include <cstdint>

#include "combat/effect_point.h"

class Sprite;

// A line plays when its mask is PLAY_ALWAYS or holds every wanted bit
// (a wanted mask of 0 keeps every line).
inline bool LineIsUsed(int32_t lineMask, int32_t wanted) {
  return lineMask == 1 || (lineMask & wanted) == wanted;
}

// The digit a HeroPose adds to an ON_SPRITE2 animation named exactly
// "Damage" or "Back": 0 "1", 1 "2", 2 "4", 3 "3", 5 "5", otherwise "".
const char* PoseDigit(int32_t pose);
// The animation a line plays: name, with the pose digit where it applies
// (pose -1 adds none). A heap copy.
char* PosedAnimationName(const char* name, int32_t target, int32_t pose);

// The top-left corner of a box at (x, y) by its anchor flags: minus the
// width for GRAB_RIGHT, else minus half of it for GRAB_HCENTER; minus the
// height for GRAB_BOTTOM, else minus half of it for GRAB_HCENTER or
// GRAB_VCENTER. Halves are signed divisions by 2.
EffectPoint AnchorOf(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags);
// The inverse: the position whose anchor is `corner`.
EffectPoint PlaceOfAnchor(EffectPoint corner, int32_t w, int32_t h, uint32_t flags);

// Where a lightning strikes from on a reference layer of w x h: (posx,
// posy) moved by (120, 0) when 480 wide, else (40, 80) when 480 high,
// else (40, 0) when 320 wide.
EffectPoint LightningPosition(int32_t w, int32_t h, int32_t posX, int32_t posY);

// No animation, or its loop running with nothing queued: an action need not
// wait for it. Intros, outros, a queued switch and the last step of an
// animation without a loop still run. A null sprite is still.
bool SpriteIsStill(const Sprite* sprite);
// The sprite plays no animation at all.
bool SpriteIsIdle(const Sprite* sprite);
// The named animation of the sprite's definition loops without an intro.
bool IsPlainLoop(const Sprite* sprite, const char* name);
