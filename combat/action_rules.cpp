/*
 * Answers the player's questions about names, positions and sprite state without changing any
 * sprite or action. AnchorOf and PlaceOfAnchor share AnchorShift, which makes them inverses as
 * long as nothing saturates. SpriteIsStill builds on SpriteIsIdle, and IsPlainLoop decides which
 * of the two ends an animation cue.
 */
#include "combat/action_rules.h"

#include <cstring>

#include "combat/combat_action.h"
#include "combat/divide.h"
#include "engine/heap.h"
#include "engine/string_util.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_flags.h"

namespace {

// The case must match here, unlike in IsPlainLoop.
bool TakesPose(const char* name) { return strcmp(name, "Damage") == 0 || strcmp(name, "Back") == 0; }

struct AxisShift {
  int32_t x, y;
};

// A 64 x 48 box with only GRAB_HCENTER shifts by (32, 24), so (100, 100) becomes (68, 76); adding
// GRAB_BOTTOM makes it (32, 48).
AxisShift AnchorShift(int32_t w, int32_t h, uint32_t flags) {
  AxisShift s{0, 0};
  if (flags & SpriteFlags::GRAB_RIGHT) s.x = w;
  else if (flags & SpriteFlags::GRAB_HCENTER) s.x = w / 2;
  if (flags & SpriteFlags::GRAB_BOTTOM) s.y = h;
  else if (flags & (SpriteFlags::GRAB_HCENTER | SpriteFlags::GRAB_VCENTER)) s.y = h / 2;
  return s;
}

}  // namespace

const char* PoseDigit(int32_t pose) {
  if (pose < 0 || pose >= kPoseDigitCount) return "";
  return kPoseDigits[pose];
}

char* PosedAnimationName(const char* name, int32_t target, int32_t pose) {
  const char* digit = target == ON_SPRITE2 && TakesPose(name) ? PoseDigit(pose) : "";
  const size_t n = strlen(name), d = strlen(digit);
  char* out = static_cast<char*>(MemAlloc(n + d + 1));
  memcpy(out, name, n);
  // The extra byte is the terminator: "Damage" with pose 2 becomes "Damage4" in 8 bytes.
  memcpy(out + n, digit, d + 1);
  return out;
}

EffectPoint AnchorOf(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags) {
  const AxisShift s = AnchorShift(w, h, flags);
  // Subtracted in 64 bits, so the difference cannot overflow before it is saturated.
  return EffectPoint{Saturate32(int64_t(x) - s.x), Saturate32(int64_t(y) - s.y)};
}

EffectPoint PlaceOfAnchor(EffectPoint corner, int32_t w, int32_t h, uint32_t flags) {
  const AxisShift s = AnchorShift(w, h, flags);
  return EffectPoint{Saturate32(int64_t(corner.x) + s.x), Saturate32(int64_t(corner.y) + s.y)};
}

EffectPoint LightningPosition(int32_t w, int32_t h, int32_t posX, int32_t posY) {
  int32_t dx = 0, dy = 0;
  // The width is tested first: 480 x 480 moves by (120, 0), while 640 x 480 turns (10, 10) into
  // (50, 90).
  if (w == 480) dx = 120;
  else if (h == 480) dx = 40, dy = 80;
  else if (w == 320) dx = 40;
  return EffectPoint{Saturate32(int64_t(posX) + dx), Saturate32(int64_t(posY) + dy)};
}

bool SpriteIsIdle(const Sprite* sprite) { return sprite == nullptr || sprite->animCur < 0; }

bool SpriteIsStill(const Sprite* sprite) {
  if (SpriteIsIdle(sprite)) return true;
  // Phase 1 is the loop; a queued animation or a missing definition means not still.
  if (sprite->animPhase != 1 || sprite->animNext >= 0 || sprite->def == nullptr) return false;
  // Phase 1 of an animation without a loop only passes on to its end.
  return sprite->animCur < sprite->def->AnimationCount() && sprite->def->AnimationAt(sprite->animCur).loop != nullptr;
}

bool IsPlainLoop(const Sprite* sprite, const char* name) {
  const SpriteDef* def = sprite != nullptr ? sprite->def : nullptr;
  const int count = def != nullptr ? def->AnimationCount() : 0;
  for (int i = 0; i < count; ++i) {
    const SpriteAnimation& a = def->AnimationAt(i);
    // The first matching name decides, even if a later animation has the same name.
    if (EqualNoCase(a.name, name)) return a.intro == nullptr && a.loop != nullptr;
  }
  return false;
}
