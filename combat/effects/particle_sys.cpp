/*
 * Creates, moves and removes a bounded list of particles, each paired with a sprite copied from
 * one template. Spawn fills the list in one of two modes chosen by collect_: gathering, where the
 * sprite's own position is the state and the particle holds the target, or spray, where the
 * particle's fixed-point position drives the sprite. Update then asks Ends about each particle and
 * either removes it or hands it to Live, which fades, moves and ages it. The skip counter and the
 * alpha timer belong to the system, not to single particles.
 */
#include "combat/effects/particle_sys.h"

#include "combat/divide.h"
#include "combat/effect_params.h"
#include "combat/effects/particle_rules.h"
#include "engine/random.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

namespace {

constexpr int32_t kSprayDepth = 1000;
// Gathering sprites are added at kSprayDepth too and change to this depth with their first Seek.
constexpr int32_t kSeekDepth = 5;
constexpr char kDefaultSprite[] = "kakukk";
constexpr char kAnimation[] = "Anim";

// Division rounds toward 0, so positions less than one pixel either side of 0 all show at 0.
int32_t Pixels(int32_t fixed) { return fixed / 65536; }

int32_t Scaled(int32_t v, int32_t k) { return Saturate32(int64_t(v) * k); }
int32_t Sum(int32_t a, int32_t b) { return Saturate32(int64_t(a) + b); }

}  // namespace

ParticleValues ParticleValuesOf(const EffectParams& p, Layer* layer) {
  // The values are matched to the fields by position, and nearly all are int32_t, so a swapped
  // pair would still compile. Keep this list in the order of the struct.
  return ParticleValues{p.s, p.gx, p.gy, 0, 0, p.animate, p.chgAlpha, layer, p.sprite,
                        p.ttl, p.spawnCount, p.p1, p.p2, p.p3, p.speed, p.collect, p.collectDistX,
                        p.collectDistY, p.collectSpeed, p.collectDir, p.alphaSpeed, p.from1Point,
                        p.noSquare, p.bottom, p.bottomOrientation};
}

ParticleSys::ParticleSys(const ParticleValues& v)
    : layer_(v.layer),
      spawnCount_(v.spawnCount),
      ttl_(v.ttl),
      animate_(v.animate),
      alphaSpeed_(v.alphaSpeed),
      from1Point_(v.from1Point),
      noSquare_(v.noSquare),
      chgAlpha_(v.chgAlpha),
      p1_(v.p1),
      p2_(v.p2),
      p3_(v.p3),
      speed_(v.speed),
      collectDistX_(v.collectDistX),
      collectDistY_(v.collectDistY),
      collectSpeed_(v.collectSpeed),
      collectDir_(v.collectDir),
      bottom_(v.bottom),
      bottomOrientation_(v.bottomOrientation),
      collect_(v.collect),
      originX_(v.originX),
      originY_(v.originY),
      s_(v.s),
      gx_(v.gx),
      gy_(v.gy),
      template_(new Sprite) {
  template_->Load(v.sprite != nullptr ? v.sprite : kDefaultSprite, true);
}

ParticleSys::~ParticleSys() {
  // The particles' sprites are separate from the template: Clear removes the former, and the
  // template is deleted here alone.
  Clear();
  delete template_;
}

void ParticleSys::SetOrigin(int32_t x, int32_t y) {
  originX_ = x;
  originY_ = y;
}

// ---- spawning -----------------------------------------------------------------------

void ParticleSys::Spawn() {
  for (int32_t i = 0; i < spawnCount_ && particles_.Count() < kMaxParticles; ++i) SpawnOne();
}

void ParticleSys::SpawnOne() {
  // The braces zero the fields, so a gathering particle, which sets no velocity or gravity, has
  // defined values there.
  Particle* p = new Particle{};
  Sprite* s = new Sprite(*template_);
  p->sprite = s;
  if (collect_ != 0) StartGathering(p, s);
  else StartSpray(p, s);
  if (animate_ != 0) s->SetAnimation(kAnimation);
  p->ttl = ttl_;
  particles_.Add(p);
}

void ParticleSys::StartGathering(Particle* p, Sprite* s) {
  // The origin is the target, kept in whole pixels; only the sprite is put at the drawn starting
  // place.
  p->x = originX_;
  p->y = originY_;
  const EffectPoint at = GatherStart(collectDir_, EffectPoint{originX_, originY_}, collectDistX_, collectDistY_, Rand);
  // With a positive ChgAlpha the sprite can start unseen, because Ends does not remove a living
  // particle at alpha 0 unless ChgAlpha is negative.
  if (chgAlpha_ != 0) s->SetAlpha(0);
  layer_->AddSprite(s, at.x, at.y, kSprayDepth, 0, SpriteFlags::ALPHA_LAYER, 0);
}

void ParticleSys::StartSpray(Particle* p, Sprite* s) {
  // Saturation pins origins beyond the 16.16 range: 40000 pixels would be stored as just under
  // 32768.
  p->x = Scaled(originX_, 65536);
  p->y = Scaled(originY_, 65536);
  p->vx = SprayVelocity(s_, p1_, p2_, p3_, Rand());
  p->vy = SprayVelocity(s_, p1_, p2_, p3_, Rand());
  if (noSquare_ != 0) HoldInCircle(&p->vx, &p->vy, s_, p1_, p2_, p3_, Rand);
  // Without From1Point the particle starts five steps out along its velocity, so 65536 puts it
  // five pixels away. This follows HoldInCircle so that the starting offsets are trimmed along
  // with the velocities.
  if (from1Point_ == 0) {
    p->x = Sum(p->x, Scaled(p->vx, 5));
    p->y = Sum(p->y, Scaled(p->vy, 5));
  }
  p->gx = gx_;
  p->gy = gy_;
  layer_->AddSprite(s, Pixels(p->x), Pixels(p->y), kSprayDepth, 0, 0, 0);
}

// ---- updating -----------------------------------------------------------------------

int32_t ParticleSys::Update(const EffectStep&) { return Update(0); }

int32_t ParticleSys::Update(int32_t spawn) {
  // A speed_ of 2 runs one call and skips the next two. A spawn asked for on a skipped call is
  // dropped, not kept for later, and the 1 returned says nothing about the list, which may be
  // empty.
  if (skip_ > 0) {
    --skip_;
    return 1;
  }
  skip_ = speed_;
  if (spawn != 0 && enabled_ != 0) Spawn();
  for (int i = 0; i < particles_.Count();) {
    Particle* p = particles_.At(i);
    if (Ends(*p)) {
      RemoveParticle(i);  // the walk goes on with the one moving into its place
      continue;
    }
    Live(p);
    ++i;
  }
  return particles_.Count();
}

// The one alpha timer: drops by 1 while above 0, acts at 0.
bool ParticleSys::TimerFires() {
  // Each request counts, not each update: once reloaded with 3, the timer refuses the next three
  // requests, whichever particles make them, and lets the fourth through.
  if (alphaTimer_ > 0) {
    --alphaTimer_;
    return false;
  }
  return true;
}

bool ParticleSys::Ends(const Particle& p) const {
  const int32_t alpha = p.sprite->alpha;
  // A finished particle goes at once without ChgAlpha, otherwise when its fade reaches 0. A
  // negative ttl never counts down to 0, so such a particle stays until it fades out or is
  // cleared.
  if (p.ttl == 0) return chgAlpha_ == 0 || alpha == 0;
  return alpha == 0 && chgAlpha_ < 0;
}

void ParticleSys::Live(Particle* p) {
  Sprite* s = p->sprite;
  // TimerFires changes the shared timer, so it must stay behind the ttl test; asked first, it
  // would also count for particles that are not fading here.
  if (p->ttl == 0 && TimerFires()) {
    alphaTimer_ = alphaSpeed_;
    s->AddAlpha(FadeOutStep(chgAlpha_));
  }
  Move(p);
  if (animate_ != 0) s->Animate();
  if (p->ttl != 0 && chgAlpha_ != 0 && TimerFires()) s->AddAlpha(chgAlpha_);
  // Ageing comes last: a ttl of 1 still gets one full move, and Ends sees the 0 on the next
  // update.
  if (p->ttl > 0) --p->ttl;
}

void ParticleSys::Move(Particle* p) {
  if (collect_ != 0) return Seek(p);
  // The position moves by the old velocity before Damp changes it, so the first step uses the full
  // starting speed.
  p->x = Sum(p->x, p->vx);
  p->y = Sum(p->y, p->vy);
  p->vx = Damp(p->vx, p->gx);
  p->vy = Damp(p->vy, p->gy);
  // HitBottom compares the sprite's pixel coordinates, so the sprite must be placed before it is
  // called.
  p->sprite->SetPos(Pixels(p->x), Pixels(p->y), kSprayDepth);
  if (bottom_ != -1) HitBottom(p);
}

void ParticleSys::HitBottom(Particle* p) {
  Sprite* s = p->sprite;
  // Orientation 0 is a wall tested on x, 1 a floor tested on y; with other values nothing is hit.
  // The particle's fixed-point state is corrected along with the sprite, or the next Move would
  // carry on from behind the barrier.
  if (bottomOrientation_ == 0 && s->x >= bottom_) s->SetPos(Bounce(bottom_, &p->x, &p->vx), kKeepCoord, kKeepCoord);
  if (bottomOrientation_ == 1 && s->y >= bottom_) s->SetPos(kKeepCoord, Bounce(bottom_, &p->y, &p->vy), kKeepCoord);
}

void ParticleSys::Seek(Particle* p) {
  Sprite* s = p->sprite;
  // The particle is not changed, so once the sprite has arrived the step is 0 and it rests there
  // until Ends lets it go.
  const EffectPoint d = SeekStep(EffectPoint{s->x, s->y}, EffectPoint{p->x, p->y}, collectSpeed_);
  s->SetPos(Sum(s->x, d.x), Sum(s->y, d.y), kSeekDepth);
}

// ---- removal ------------------------------------------------------------------------

void ParticleSys::RemoveParticle(int i) {
  if (i < 0 || i >= particles_.Count()) return;
  Sprite* s = particles_.At(i)->sprite;
  // The sprite's own layer pointer decides who deletes it, which also covers a particle passed to
  // AddParticle whose sprite is on no layer.
  if (s->layer != nullptr) s->layer->DeleteSprite(s);
  else delete s;
  particles_.RemoveAt(i);
}

void ParticleSys::Clear() {
  while (particles_.Count() > 0) RemoveParticle(particles_.Count() - 1);
}

// The template stays loaded, so the system could spawn again; the destructor frees it.
void ParticleSys::Release() { Clear(); }

ParticleEffect* MakeParticleSys(const EffectSetup& setup) {
  // Spawning uses layer_ without a test, so no system is made without a layer and the caller has
  // to accept null.
  if (setup.layer == nullptr) return nullptr;
  return new ParticleSys(ParticleValuesOf(*setup.params, setup.layer));
}
