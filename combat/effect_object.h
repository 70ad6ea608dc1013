// The effect objects behind effect cues, seen through one interface per
// kind. An effect cue makes its object through the kind's factory in
// gEffectFactories with the values of its effect file, steps it once per
// action frame, and when the cue ends (or its action goes) calls Release
// and deletes it. A kind whose factory is still null starts nothing: its
// cue is done at once. Tests swap the table for recording stand-ins.
//
// Contract of every object:
// - Update is one step; what its result says is the kind's own (below).
// - Release takes every sprite the object added out of its layer and gives
//   the target back what it changed (alpha, flags); it may come at any
//   step, and exactly once, just before the object is deleted.
// - ForgetTarget: the target sprite is being deleted. The object never
//   touches it again; its cue then releases it at the next step.
//
// Update by kind (step.finishing is 0 while the cue runs, 1 once it winds down):
//   particle system  ParticleSys::Update without spawning; the particles left
//   pixel wave       PixelWave::Update; the repeats left (0 ends the cue)
//   pixel aura       PixelAura::Update; the copy's alpha (0 ends the cue)
//   animation trail  AddCopy then Fade (called only while running)
//   colour changer   ColorChanger::Update (finishing); 0 once the fade is over
//   resize           ResizeSprite::Update (direction = finishing); 0 when done
//   dizzy            running: Dizzy::Update; finishing: Collapse, 1 while clones remain
//   snake            Snake::Update; the segments left (0 ends the cue)
//   ghost            Ghost::Update (dx, dy, finishing); 1 once faded back
//   outline glow     SpecialEffect::Update (called only while running)
//   lightning        Lightning::Update; the repeats left (0 ends the cue)
//   lens flare       LensFlair::Update, around its light sprite
//   circling path    not stepped: the cue asks Next
#pragma once

#include <cstdint>

#include "combat/effect_params.h"
#include "combat/effect_point.h"
#include "engine/heap_object.h"

class Layer;
class Sprite;

struct EffectStep {
  int32_t finishing;
  int32_t dx, dy;  // the ghost's path offset
};

class EffectObject : public HeapObject {
 public:
  EffectObject() = default;
  EffectObject(const EffectObject&) = delete;
  EffectObject& operator=(const EffectObject&) = delete;
  virtual ~EffectObject() = default;
  virtual int32_t Update(const EffectStep& step) = 0;
  virtual void Release() = 0;
  virtual void ForgetTarget() = 0;
};

// A particle system: the cue places its origin and asks for spawns itself.
class ParticleEffect : public EffectObject {
 public:
  virtual void SetOrigin(int32_t x, int32_t y) = 0;
  virtual void Spawn() = 0;
};

// A circling path: gives the points the cue's particle origin follows.
class CircleEffect : public EffectObject {
 public:
  // (0, 0) once step reaches MaxStep.
  virtual EffectPoint Next(int32_t step) = 0;
  virtual int32_t MaxStep() const = 0;
};

// What a factory makes an object from.
struct EffectSetup {
  const EffectParams* params;  // the effect file's values (valid only during the call)
  const char* name;            // the effect's name (an animation trail plays it on the target)
  Layer* layer;                // where the object's sprites go: the reference layer, or the
                               // player's draw layer for particles
  Sprite* target;              // the sprite worked on (the light of a lens flare); null for
                               // kinds without one
  int32_t x, y;                // a snake's origin, a lightning's position
  uint16_t colour;             // the colour keys as RGB565
};

using EffectFactory = EffectObject* (*)(const EffectSetup& setup);

// One factory per kind; null until the kind is built. A factory may give
// null (nothing made): its cue is then done.
struct EffectFactories {
  ParticleEffect* (*particleSys)(const EffectSetup& setup);
  CircleEffect* (*circlePath)(const EffectSetup& setup);
  EffectFactory pixelWave;
  EffectFactory pixelAura;
  EffectFactory animTrail;
  EffectFactory colorChanger;
  EffectFactory resizeSprite;  // the factors 2 and 1 are the kind's own
  EffectFactory dizzy;
  EffectFactory snake;
  EffectFactory ghost;
  EffectFactory specialEffect;
  EffectFactory lightning;
  EffectFactory lensFlair;  // the flare files and the centre (120, 180) are the kind's own
};

// Starts out as DefaultEffectFactories().
extern EffectFactories gEffectFactories;
EffectFactories DefaultEffectFactories();
