// ParticleSys: the sprays and gatherings of small animated sprites that
// particle effects, a dragonfly's trail and a circling path show. Owned by
// its effect cue; its particles' sprites live on the layer it was given
// (the action player's draw layer), each a copy of the template sprite
// loaded from the Sprite file (a missing file is fatal). Spray particles
// keep a 16.16 position and velocity (per update) and fall, damp and bounce
// off a floor or wall; gathering particles keep their target point in
// pixels and their sprite moves toward it. Alphas fade in during a
// particle's life (ChgAlpha > 0) or out (ChgAlpha < 0), and out by
// |ChgAlpha| after it, on one timer shared by all particles in list order.
//
// Contract: at most kMaxParticles live at once (spawns beyond are
// dropped); every divisor from the file goes through Divide/Modulo; sums
// and products of file values are taken in 64 bits and stored saturated.
// Random numbers come from the runtime's Rand, every draw the rules name
// being made even when its modulus is 0. Release and the destructor delete
// the sprites of the particles still alive.
#pragma once

#include <cstdint>

#include "combat/effect_object.h"
#include "engine/ptr_array.h"

class Layer;
class Sprite;

constexpr int32_t kMaxParticles = 512;

// The 25 values a system is made from, named by the effect file's keys.
struct ParticleValues {
  int32_t s, gx, gy;
  int32_t originX, originY;
  int32_t animate, chgAlpha;
  Layer* layer;
  const char* sprite;  // the template's .spr file; read only by the constructor
  int32_t ttl, spawnCount, p1, p2, p3, speed;
  int32_t collect, collectDistX, collectDistY, collectSpeed, collectDir, alphaSpeed;
  int32_t from1Point, noSquare, bottom, bottomOrientation;
};

// The particle keys of an effect file, on layer, with the origin at 0, 0.
ParticleValues ParticleValuesOf(const EffectParams& p, Layer* layer);

struct Particle : HeapObject {
  Sprite* sprite;  // on the system's layer
  int32_t x, y;    // spray: 16.16 position; gathering: the target in pixels
  int32_t vx, vy;  // 16.16 per update
  int32_t gx, gy;  // gravity added to the velocity each update
  int32_t ttl;     // updates left; 0 once over (then it fades out)
};

class ParticleSys : public ParticleEffect {
 public:
  explicit ParticleSys(const ParticleValues& v);
  ~ParticleSys() override;

  // SpawnCount new particles at the origin.
  void Spawn() override;
  // One update, spawning first when asked (and enabled). Returns the
  // particles left, or 1 on a tick that Speed skips.
  int32_t Update(int32_t spawn);
  // The cue's step: Update without spawning.
  int32_t Update(const EffectStep& step) override;
  void Release() override;
  void ForgetTarget() override {}
  void SetOrigin(int32_t x, int32_t y) override;

  // One step of a gathering particle's sprite toward its target.
  void Seek(Particle* p);
  void AddParticle(Particle* p) { particles_.Add(p); }
  // Deletes the particle's sprite from the layer and the particle.
  void RemoveParticle(int i);
  // Every particle and its sprite.
  void Clear();

  int32_t Count() const { return particles_.Count(); }
  const Particle& At(int i) const { return *particles_.At(i); }
  int32_t AlphaTimer() const { return alphaTimer_; }

 private:
  void SpawnOne();
  void StartGathering(Particle* p, Sprite* s);
  void StartSpray(Particle* p, Sprite* s);
  // true when the particle's life is over and it goes.
  bool Ends(const Particle& p) const;
  void Live(Particle* p);
  void Move(Particle* p);
  void HitBottom(Particle* p);
  bool TimerFires();

  PtrArray<Particle> particles_;
  Layer* layer_;
  int32_t spawnCount_, ttl_, animate_, alphaSpeed_;
  int32_t alphaTimer_ = 0;
  int32_t from1Point_, noSquare_, chgAlpha_, p1_, p2_, p3_;
  int32_t speed_, skip_ = 0;
  int32_t collectDistX_, collectDistY_, collectSpeed_, collectDir_;
  int32_t bottom_, bottomOrientation_;
  int32_t enabled_ = 1;
  int32_t collect_;
  int32_t originX_, originY_;
  int32_t s_, gx_, gy_;
  Sprite* template_;
};

// The factory of the particle kind: the effect's particle keys on the
// setup's layer.
ParticleEffect* MakeParticleSys(const EffectSetup& setup);
