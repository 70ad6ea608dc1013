/*
 * Lets translucent clones of the target wander around it, then draws them back in. While the cue
 * runs, each due update moves every clone one step and picks its next direction; on finishing,
 * Collapse walks them home and drops those that arrive. Both phases share the skip_ timer, so a
 * wait begun in one carries into the other. The live clones are the first count_ entries of
 * clones_.
 */
#include "combat/effects/dizzy.h"

#include "combat/divide.h"
#include "combat/effect_params.h"
#include "combat/effects/copy_rules.h"
#include "combat/effects/frame_copy.h"
#include "engine/random.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

namespace {

constexpr int32_t kDirections = 8;
// Directions go counter-clockwise on screen from 0 = up: 2 is left, 4 down, 6 right. Turn uses
// these numbers directly, so the order of both tables must stay.
constexpr int32_t kStepX[kDirections] = {0, -1, -1, -1, 0, 1, 1, 1};
constexpr int32_t kStepY[kDirections] = {-1, -1, 0, 1, 1, 1, 0, -1};

int32_t Toward(int32_t from, int32_t to) { return from < to ? 1 : from > to ? -1 : 0; }

}  // namespace

Dizzy::Dizzy(Layer* layer, Sprite* target, int32_t num, int32_t maxDist, int32_t alpha, int32_t speed)
    : target_(target), maxDist_(maxDist), speed_(speed) {
  // The cap keeps the loop within the fixed clones_ array; a negative Num makes no clones.
  const int32_t n = num < 0 ? 0 : num > kMostClones ? kMostClones : num;
  for (; count_ < n; ++count_) {
    Sprite* c = layer->AddSpriteClone(target, target->x, target->y, target->z, 0, 0, 0);
    c->SetFrame(target->frame);
    c->flags = target->flags | SpriteFlags::ALPHA_LAYER;
    c->SetAlpha(alpha);
    // All clones start on the target heading up; after that first move they are level with it in
    // x, so Turn draws each a direction of its own.
    clones_[count_] = Wanderer{c, 0};
  }
}

Dizzy::~Dizzy() { Release(); }

void Dizzy::Release() {
  for (int32_t i = 0; i < count_; ++i) DropSprite(clones_[i].sprite);
  count_ = 0;
}

// A clone level with the target on an axis takes a new direction; one past
// Maxdist turns back toward it whatever it drew, so none strays further
// than Maxdist + 1 on an axis.
void Dizzy::Turn(Wanderer& c) const {
  const Sprite* s = c.sprite;
  const int64_t dx = int64_t(s->x) - target_->x, dy = int64_t(s->y) - target_->y;
  if (dx == 0 || dy == 0) c.direction = Rand() % kDirections;
  if (dy > maxDist_) c.direction = 0;
  else if (dy < -int64_t(maxDist_)) c.direction = 4;
  // The x test comes last and wins when both axes are past the limit; y is then corrected on a
  // later step.
  if (dx > maxDist_) c.direction = 2;
  else if (dx < -int64_t(maxDist_)) c.direction = 6;
}

void Dizzy::Update() {
  if (target_ == nullptr || !TimerDue(&skip_, speed_)) return;
  for (int32_t i = 0; i < count_; ++i) {
    Wanderer& c = clones_[i];
    c.sprite->SetPos(c.sprite->x + kStepX[c.direction], c.sprite->y + kStepY[c.direction], kKeepCoord);
    Turn(c);
  }
}

int32_t Dizzy::Collapse() {
  if (target_ == nullptr) return 0;
  // A waiting update must still report the remaining clones, or the cue would end before they are
  // home.
  if (!TimerDue(&skip_, speed_)) return count_ > 0 ? 1 : 0;
  int32_t kept = 0;
  for (int32_t i = 0; i < count_; ++i) {
    Sprite* s = clones_[i].sprite;
    // Each axis closes by one pixel, so with the target still a clone at offset (5, -3) arrives
    // after 5 due steps, the last two purely sideways.
    s->SetPos(s->x + Toward(s->x, target_->x), s->y + Toward(s->y, target_->y), kKeepCoord);
    if (s->x == target_->x && s->y == target_->y) {
      DropSprite(clones_[i].sprite);
    } else {
      // Survivors move down over the dropped slots; kept never exceeds i, so no clone is
      // overwritten before it has been handled.
      clones_[kept++] = clones_[i];
    }
  }
  count_ = kept;
  return count_ > 0 ? 1 : 0;
}

int32_t Dizzy::Update(const EffectStep& step) {
  // While running the result is 1 even without clones or target; only Collapse can report the end.
  if (step.finishing != 0) return Collapse();
  Update();
  return 1;
}

EffectObject* MakeDizzy(const EffectSetup& s) {
  const EffectParams& p = *s.params;
  return new Dizzy(s.layer, s.target, p.num, p.maxDist, p.alpha, p.speed);
}
