/*
 * Runs a chain of sprites around a shared centre. The constructor loads one template sprite and
 * clones it into segments_, which stays packed in 0..count_ - 1. Each Update first moves the
 * centre and the pulses, then walks the segments: a living one waits on its timer and goes through
 * Move, one out of life goes through Fade until RemoveSegment closes the gap. MakeSnake hands out
 * a snake only if the template loaded.
 */
#include "combat/effects/snake.h"

#include "combat/divide.h"
#include "combat/effect_params.h"
#include "combat/effects/copy_rules.h"
#include "combat/effects/frame_copy.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"
#include "ui/text_effect_steps.h"

using namespace SpriteFlags;

namespace {

constexpr char kAnimation[] = "Anim";
constexpr int32_t kStartX = 0, kStartY = -20, kStartDepth = 1000;
constexpr int32_t kFrontDepth = 10000, kBackDepth = 0, kFarDepth = 1000;
constexpr int32_t kFrontAlpha = 32, kBackAlpha = 10;
constexpr int32_t kMinZoom = 600, kMaxZoom = 1024, kZoomRadius = 150;

int32_t Clamp(int64_t v, int32_t lo, int32_t hi) { return int32_t(v < lo ? lo : v > hi ? hi : v); }

// r x the 16.16 trig value, shifted back (rounds down).
int32_t TrigPart(int32_t r, Fixed16 trig) { return Saturate32((int64_t(r) * trig) >> 16); }

// One radius between its bounds, turning once it has passed one.
void Bounce(int32_t* r, int32_t* dir, int32_t step, int32_t lo, int32_t hi) {
  *r = Saturate32(int64_t(*r) + (*dir != 0 ? int64_t(step) : -int64_t(step)));
  // The radius may overshoot before it turns: with hi 50 and step 3, 50 grows to 53 and the next
  // call brings it back to 50.
  if (*dir == 0 && *r < lo) *dir = 1;
  else if (*dir != 0 && *r > hi) *dir = 0;
}

int32_t Degrees360(int32_t a) {
  const int32_t d = a % 360;
  return d < 0 ? d + 360 : d;
}

}  // namespace

void Snake::Drift::Move() {
  if (span == 0 || !TimerDue(&timer, speed)) return;
  // Direction 1 heads for origin - span, direction 0 for origin + span.
  const int64_t bound = direction != 0 ? int64_t(origin) - span : int64_t(origin) + span;
  // A negative span swaps the two bounds, so the way swaps too: origin 100, span -20 and direction
  // 1 give bound 120 and way 1.
  const int64_t way = (direction != 0) == (span > 0) ? -1 : 1;
  centre = Saturate32(centre + way * step);
  const bool passed = way < 0 ? centre < bound : centre > bound;
  if (passed && turnBack) direction = direction != 0 ? 0 : 1;
}

// Both bounds hold whichever way it moves, so a negative step cannot run
// the divisor out of range; without a step DivY stays as the file gave it.
void Snake::Pulse::Move() {
  if (step == 0 || !TimerDue(&timer, speed)) return;
  value = Saturate32(int64_t(value) + (direction != 0 ? int64_t(step) : -int64_t(step)));
  if (value > max) direction = 0;
  if (value < 1) {
    value = 1;
    direction = 1;
  }
}

int32_t Snake::Pulse::Place(int32_t a, int32_t centre) const {
  if (!Moves()) return Saturate32(centre - int64_t(Divide(a, value)));
  // value / max is the part of a full turn, so the result is roughly centre + a x sine: with max
  // 40, value 10 is 90 degrees, swing is about 80 and the position is near centre + a; value 30
  // puts it near centre - a.
  const int64_t swing = int64_t(max) + ((int64_t(max) * SinDegrees(Divide64(int64_t(value) * 360, max))) >> 16);
  return Saturate32(Divide64(swing * a, max) - a + centre);
}

Snake::Snake(Layer* layer, const char* spriteFile, int32_t originX, int32_t originY, const EffectParams& p)
    : layer_(layer),
      minRad1_(p.minRad1),
      maxRad1_(p.maxRad1),
      minRad2_(p.minRad2),
      maxRad2_(p.maxRad2),
      degStep_(p.move != 0 ? p.degStep : 0),
      radStep_(p.radStep),
      alphaChg_(p.alphaChg),
      animate_(p.animate != 0) {
  x_ = Drift{originX, originX, p.dx, p.origoStepX, p.origoSpeedX, 0, 0, p.turnBackX != 0};
  y_ = Drift{originY, originY, p.dy, p.origoStepY, p.origoSpeedY, 0, 1, p.turnBackY != 0};
  divX_ = Pulse{p.divX, p.divStepX, p.divMaxX, p.divSpeedX, 0, 1};
  divY_ = Pulse{p.divY, p.divStepY, p.divMaxY, p.divSpeedY, 0, 1};
  template_ = new Sprite();
  if (spriteFile == nullptr || template_->Load(spriteFile, false) == 0) {
    delete template_;
    template_ = nullptr;
    return;
  }
  // AddSegment does not check for room, so this clamp is what keeps count_ within segments_.
  const int32_t n = Clamp(p.count, 0, kMostSegments);
  for (int32_t i = 0; i < n; ++i) AddSegment(i, p);
}

Snake::~Snake() { Release(); }

void Snake::Release() {
  while (count_ > 0) RemoveSegment(count_ - 1);
  delete template_;
  template_ = nullptr;
}

void Snake::AddSegment(int32_t i, const EffectParams& p) {
  Sprite* s = new Sprite(*template_);
  s->flags = WithResize(s->flags | ALPHA_LAYER, RZ_ZOOMED);
  layer_->AddSprite(s, kStartX, kStartY, kStartDepth, 0, 0, 0);
  if (animate_) s->SetAnimation(kAnimation);
  const int64_t delay = int64_t(i) * p.followUp;
  SnakeSegment& g = segments_[count_++];
  // Radii start at their maximum, shrinking. With ttl 100 and followUp 5, segment 3 gets a life of
  // 115, or 100 with endAll.
  g = SnakeSegment{s, kStartX, kStartY, p.maxRad1, p.maxRad2, 0, 0, 0, 0, Saturate32(p.ttl + (p.endAll != 0 ? 0 : delay))};
  if (p.move == 0) {
    g.angle = int32_t(int64_t(i) * p.degStep % 360);
    g.timer = i;
  } else if (p.startAll != 0) {
    // The delay becomes a head start in degrees instead of a wait: with followUp 10, segment 3
    // starts at 30.
    g.angle = int32_t(delay % 360);
  } else {
    g.timer = Saturate32(delay);
  }
}

void Snake::RemoveSegment(int32_t i) {
  DropSprite(segments_[i].sprite);
  for (int32_t k = i; k + 1 < count_; ++k) segments_[k] = segments_[k + 1];
  --count_;
}

void Snake::Move(SnakeSegment& g) {
  const int32_t ya = TrigPart(g.rA, SinDegrees(g.angle)), xa = TrigPart(g.rB, CosDegrees(g.angle));
  const int32_t y = divY_.Place(ya, y_.centre), x = divX_.Place(xa, x_.centre);
  int32_t depth = Degrees360(g.angle) > 0 && Degrees360(g.angle) < 180 ? kBackDepth : kFarDepth;
  // g.x and g.y still hold the last position here, so moving toward smaller values, or standing
  // still, counts as front; they must be overwritten only after this test.
  if (divY_.Moves() || divX_.Moves()) {
    // With both pulses the x test decides.
    const bool front = divX_.Moves() ? x <= g.x : y <= g.y;
    depth = front ? kFrontDepth : kBackDepth;
    g.sprite->SetAlpha(front ? kFrontAlpha : kBackAlpha);
  }
  bool turned = false;
  g.angle = StepPhase(g.angle, degStep_, &turned);
  Bounce(&g.rA, &g.dirA, radStep_, minRad1_, maxRad1_);
  // rA has already stepped and rB has not. Radii of 50 and 50 give zoom 682; 30 and 40 give 477,
  // raised to 600.
  g.sprite->SetZoom(Clamp((int64_t(g.rA) + g.rB) * 1024 / kZoomRadius, kMinZoom, kMaxZoom));
  Bounce(&g.rB, &g.dirB, radStep_, minRad2_, maxRad2_);
  g.x = x;
  g.y = y;
  g.sprite->SetPos(x, y, depth);
  if (animate_) g.sprite->Animate();
}

bool Snake::Fade(SnakeSegment& g) {
  // Widened before negation so that the lowest int32_t does not overflow. An alphaChg_ of 0
  // removes the segment at once; with 4, alpha 10 goes 6, 2, 0.
  const int64_t fade = alphaChg_ < 0 ? -int64_t(alphaChg_) : alphaChg_;
  if (fade != 0) g.sprite->SetAlpha(ClampAlpha(g.sprite->alpha - fade));
  return fade != 0 && g.sprite->alpha > 0;
}

int32_t Snake::Update() {
  y_.Move();
  x_.Move();
  divY_.Move();
  divX_.Move();
  for (int32_t i = 0; i < count_;) {
    SnakeSegment& g = segments_[i];
    if (g.life > 0) --g.life;
    if (g.life > 0) {
      if (TimerDue(&g.timer, kMoveEvery)) Move(g);
    } else if (!Fade(g)) {
      RemoveSegment(i);
      // Slot i now holds the next segment, so i must stay.
      continue;
    }
    ++i;
  }
  return count_;
}

EffectObject* MakeSnake(const EffectSetup& s) {
  Snake* snake = new Snake(s.layer, s.params->sprite, s.x, s.y, *s.params);
  if (snake->Loaded()) return snake;
  delete snake;
  return nullptr;
}
