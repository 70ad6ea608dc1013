// Effect cues: starting one from its effect file, stepping it once per
// frame, winding it down and freeing what it holds. One row per effect type
// (a start and a step); the particle system shared by three types is
// stepped before the type's own step, and ends its cue once finishing with
// no particle left. Every way to the end goes through EndCue, which frees
// everything the cue still holds, so nothing is left on a layer when a cue
// is done early or its action is removed.
#include <cassert>

#include "combat/action_player.h"
#include "combat/action_rules.h"
#include "combat/earth_shake.h"
#include "combat/effect_object.h"
#include "combat/effect_params.h"
#include "combat/effects/angle_between.h"
#include "combat/effects/move_path.h"
#include "combat/divide.h"
#include "combat/drop_sprite.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

namespace {

// A finishing object that never reports its end is freed after this many
// finishing steps.
constexpr int32_t kWatchdogSteps = 600;
constexpr char kHeadSprite[] = "combat\\fej.spr";
constexpr char kLightSprite[] = "gfx\\light.spr";

// One cue as it is started or stepped: the target and anchor chosen as the
// cue's target says (no target: anchor 0, 0), and the two layers.
struct CueRun {
  CombatAction& action;
  EffectCue& cue;
  Sprite* target;
  EffectPoint anchor;
  Layer* reference;
  Layer* draw;

  bool Finishing() const { return cue.state == kCueFinishing; }
  EffectPoint At(EffectPoint p) const {
    return EffectPoint{Saturate32(int64_t(anchor.x) + p.x), Saturate32(int64_t(anchor.y) + p.y)};
  }
  EffectPoint PathPoint(int32_t step) const { return cue.path->PointAt(PathTime(step, cue.nSteps)); }
};

template <class T>
void Drop(T*& object) {
  T* o = object;
  object = nullptr;
  if (o == nullptr) return;
  o->Release();
  delete o;
}

void DropPath(EffectCue& cue) {
  MovePath* path = cue.path;
  cue.path = nullptr;
  delete path;
}

void DropShake(EffectCue& cue) {
  EarthShake* shake = cue.shake;
  cue.shake = nullptr;
  if (shake == nullptr) return;
  shake->Restore();
  delete shake;
}

void FreeCue(EffectCue& cue) {
  Drop(cue.object);
  Drop(cue.particles);
  Drop(cue.circle);
  DropPath(cue);
  DropSprite(cue.head);
  DropSprite(cue.light);
  DropShake(cue);
}

void EndCue(EffectCue& cue) {
  FreeCue(cue);
  cue.state = kCueDone;
}

void Finish(EffectCue& cue) {
  if (cue.state < kCueFinishing) cue.state = kCueFinishing;
}

EffectSetup SetupFor(const CueRun& run, const EffectParams& p, Layer* layer, Sprite* target) {
  return EffectSetup{&p, run.cue.name, layer, target, 0, 0, EffectColour(p)};
}

void NewPath(EffectCue& cue, const EffectParams& p) {
  cue.nSteps = p.nSteps;
  cue.path = new MovePath(p.points, p.pointCount);
}

// The object of a kind on the reference layer around the target.
void StartObject(CueRun& run, const EffectParams& p, EffectFactory make) {
  if (make != nullptr) run.cue.object = make(SetupFor(run, p, run.reference, run.target));
  if (run.cue.object == nullptr) EndCue(run.cue);
}

bool StartParticles(CueRun& run, const EffectParams& p) {
  if (gEffectFactories.particleSys == nullptr || run.draw == nullptr) return false;
  run.cue.particles = gEffectFactories.particleSys(SetupFor(run, p, run.draw, nullptr));
  return run.cue.particles != nullptr;
}

void SetOrigin(CueRun& run, EffectPoint offset) {
  const EffectPoint o = run.At(offset);
  run.cue.particles->SetOrigin(o.x, o.y);
}

// ---- particle systems ---------------------------------------------------------------

void StartParticleSys(CueRun& run, const EffectParams& p) {
  if (!StartParticles(run, p)) return EndCue(run.cue);
  if (p.move != 0) {
    NewPath(run.cue, p);
  } else {
    run.cue.nSteps = p.nSteps;
    SetOrigin(run, p.pointCount > 0 ? p.points[0] : EffectPoint{0, 0});
  }
}

void StepParticleSys(CueRun& run) {
  EffectCue& cue = run.cue;
  if (cue.path != nullptr) {
    if (cue.step >= cue.nSteps) {
      cue.step = 0;
      DropPath(cue);
      Finish(cue);
    } else {
      SetOrigin(run, run.PathPoint(cue.step));
      ++cue.step;
    }
  }
  if (!run.Finishing()) cue.particles->Spawn();
}

void StartDragonfly(CueRun& run, const EffectParams& p) {
  if (run.reference == nullptr || !StartParticles(run, p)) return EndCue(run.cue);
  NewPath(run.cue, p);
  run.cue.head = run.reference->AddSpriteFromFile(kHeadSprite, 0, 0, 0, 0,
                                                  SpriteFlags::ALPHA_LAYER | SpriteFlags::RZ_ROTOZOOMED, 0);
}

void FlyHead(CueRun& run) {
  EffectCue& cue = run.cue;
  const EffectPoint p = run.PathPoint(cue.step);
  const EffectPoint ahead = cue.step + 7 >= cue.nSteps ? EffectPoint{p.x + 10, p.y + 10}
                                                        : run.PathPoint(cue.step + 5);
  if (cue.head != nullptr) {
    const EffectPoint at = run.At(p);
    cue.head->SetPos(at.x, at.y, 100);
    cue.head->SetRotation(AngleBetween(p.x, p.y, ahead.x, ahead.y) * 65536);
  }
  if (cue.step > 2) {
    SetOrigin(run, run.PathPoint(cue.step - 2));
    cue.particles->Spawn();
  }
  ++cue.step;
}

void StepDragonfly(CueRun& run) {
  EffectCue& cue = run.cue;
  if (cue.step < cue.nSteps && cue.path != nullptr && !run.Finishing()) return FlyHead(run);
  Finish(cue);
  if (cue.head != nullptr && cue.head->alpha > 0) {
    cue.head->SetAlpha(cue.head->alpha - 1);
    cue.step = 0;
    return;
  }
  DropPath(cue);
  DropSprite(cue.head);  // the particle system ends the cue with its last particle
}

void StartCirclePath(CueRun& run, const EffectParams& p) {
  if (gEffectFactories.circlePath == nullptr || !StartParticles(run, p)) return EndCue(run.cue);
  run.cue.circleStep = 0;
  run.cue.circle = gEffectFactories.circlePath(SetupFor(run, p, run.reference, nullptr));
  if (run.cue.circle == nullptr) EndCue(run.cue);
}

void StepCirclePath(CueRun& run) {
  EffectCue& cue = run.cue;
  if (cue.circle != nullptr && cue.circleStep < cue.circle->MaxStep() && !run.Finishing()) {
    SetOrigin(run, cue.circle->Next(cue.circleStep));
    cue.particles->Spawn();
    ++cue.circleStep;
    return;
  }
  Drop(cue.circle);
  Finish(cue);
}

// ---- objects on the target ----------------------------------------------------------

int32_t StepObject(CueRun& run, int32_t dx = 0, int32_t dy = 0) {
  return run.cue.object->Update(EffectStep{run.Finishing() ? 1 : 0, dx, dy});
}

void StartPixelWave(CueRun& run, const EffectParams& p) { StartObject(run, p, gEffectFactories.pixelWave); }
void StartPixelAura(CueRun& run, const EffectParams& p) { StartObject(run, p, gEffectFactories.pixelAura); }
void StartColorChanger(CueRun& run, const EffectParams& p) {
  StartObject(run, p, gEffectFactories.colorChanger);
}
void StartResizeSprite(CueRun& run, const EffectParams& p) {
  StartObject(run, p, gEffectFactories.resizeSprite);
}
void StartDizzy(CueRun& run, const EffectParams& p) { StartObject(run, p, gEffectFactories.dizzy); }
void StartSpecialEffect(CueRun& run, const EffectParams& p) {
  StartObject(run, p, gEffectFactories.specialEffect);
}

void StartAnimTrail(CueRun& run, const EffectParams& p) {
  if (gEffectFactories.animTrail == nullptr) return EndCue(run.cue);
  run.target->SetAnimation(run.cue.name);
  StartObject(run, p, gEffectFactories.animTrail);
}

// PIXELWAVE and PIXELAURA: until the object reports 0, or the cue finishes.
void StepWhileNonZero(CueRun& run) {
  if (!run.Finishing() && StepObject(run) != 0) return;
  EndCue(run.cue);
}

// ANIMTRAIL and SPECIALEFFECT: stepped while running, let go when finishing.
void StepWhileRunning(CueRun& run) {
  if (run.Finishing()) return EndCue(run.cue);
  StepObject(run);
}

// COLORCHANGER and DIZZY: stepped either way; finishing ends at 0.
void StepUntilFaded(CueRun& run) {
  if (StepObject(run) == 0 && run.Finishing()) EndCue(run.cue);
}

void StepResizeSprite(CueRun& run) {
  const bool finishing = run.Finishing();
  if (StepObject(run) != 0) return;
  if (finishing) EndCue(run.cue);
  else Finish(run.cue);
}

void StartSnake(CueRun& run, const EffectParams& p) {
  if (gEffectFactories.snake == nullptr || run.reference == nullptr) return EndCue(run.cue);
  EffectSetup setup = SetupFor(run, p, run.reference, nullptr);
  const EffectPoint origin = run.At(EffectPoint{p.ox, p.oy});
  setup.x = origin.x;
  setup.y = origin.y;
  run.cue.object = gEffectFactories.snake(setup);
  if (run.cue.object == nullptr) EndCue(run.cue);
}

void StepUntilZero(CueRun& run) {
  if (StepObject(run) == 0) EndCue(run.cue);
}

void StartGhost(CueRun& run, const EffectParams& p) {
  StartObject(run, p, gEffectFactories.ghost);
  if (run.cue.state != kCueDone && p.move != 0) NewPath(run.cue, p);
}

void StepGhost(CueRun& run) {
  EffectCue& cue = run.cue;
  EffectPoint p{0, 0};
  if (cue.path != nullptr && cue.step < cue.nSteps) p = run.PathPoint(cue.step++);
  if (StepObject(run, p.x, p.y) == 1 && run.Finishing()) EndCue(cue);
}

void StartLightning(CueRun& run, const EffectParams& p) {
  if (gEffectFactories.lightning == nullptr || run.reference == nullptr) return EndCue(run.cue);
  EffectSetup setup = SetupFor(run, p, run.reference, nullptr);
  const EffectPoint at = LightningPosition(run.reference->w, run.reference->h, p.posX, p.posY);
  setup.x = at.x;
  setup.y = at.y;
  run.cue.object = gEffectFactories.lightning(setup);
  if (run.cue.object == nullptr) EndCue(run.cue);
}

void StartLensFlair(CueRun& run, const EffectParams& p) {
  if (gEffectFactories.lensFlair == nullptr || run.reference == nullptr) return EndCue(run.cue);
  NewPath(run.cue, p);
  run.cue.light = run.reference->AddSpriteFromFile(kLightSprite, 0, 0, 0, 0, 0, 0);
  run.cue.object = gEffectFactories.lensFlair(SetupFor(run, p, run.reference, run.cue.light));
  if (run.cue.object == nullptr) EndCue(run.cue);
}

void StepLensFlair(CueRun& run) {
  EffectCue& cue = run.cue;
  if (cue.step >= cue.nSteps || cue.light == nullptr) return EndCue(cue);
  const EffectPoint at = run.PathPoint(cue.step);  // screen positions, not offsets
  cue.light->SetPos(at.x, at.y, run.target != nullptr ? run.target->z : 0);
  ++cue.step;
  StepObject(run);
}

// ---- the two types without an object ------------------------------------------------

void StartEarthShake(CueRun& run, const EffectParams& p) {
  if (run.reference == nullptr) return EndCue(run.cue);
  run.cue.shake = new EarthShake(run.reference, p.shakeSize);
}

void StepEarthShake(CueRun& run) {
  if (!run.Finishing()) return run.cue.shake->Shake();
  if (run.cue.shake->Calm()) EndCue(run.cue);
}

void StartMove(CueRun& run, const EffectParams& p) { NewPath(run.cue, p); }

// The target's position whose anchor is the cue's anchor plus p; depth kept.
void PlaceTarget(CueRun& run, EffectPoint p) {
  Sprite* s = run.target;
  const EffectPoint at = PlaceOfAnchor(run.At(p), s->w, s->h, s->flags);
  s->SetPos(at.x, at.y, s->z);
}

void StepMove(CueRun& run) {
  EffectCue& cue = run.cue;
  if (cue.step >= cue.nSteps) {
    // The last step's parameter is below 1: a path that comes back ends
    // exactly where it began.
    if (cue.nSteps > 0) PlaceTarget(run, cue.path->PointAt(0x10000));
    cue.step = 0;
    return EndCue(cue);
  }
  PlaceTarget(run, run.PathPoint(cue.step));
  ++cue.step;
}

// ---- the table ----------------------------------------------------------------------

struct TypeRule {
  bool needsTarget;  // without a target sprite it starts nothing
  void (*start)(CueRun& run, const EffectParams& p);
  void (*step)(CueRun& run);
};

constexpr TypeRule kTypeRules[EffectType::kCount] = {
    {false, StartParticleSys, StepParticleSys},     // PARTICLESYS
    {true, StartPixelWave, StepWhileNonZero},       // PIXELWAVE
    {true, StartPixelAura, StepWhileNonZero},       // PIXELAURA
    {false, StartDragonfly, StepDragonfly},         // DRAGONFLY
    {true, StartAnimTrail, StepWhileRunning},       // ANIMTRAIL
    {true, StartColorChanger, StepUntilFaded},      // COLORCHANGER
    {true, StartResizeSprite, StepResizeSprite},    // RESIZESPRITE
    {true, StartDizzy, StepUntilFaded},             // DIZZY
    {false, StartEarthShake, StepEarthShake},       // EARTHSHAKE
    {false, StartSnake, StepUntilZero},             // SNAKE
    {true, StartGhost, StepGhost},                  // GHOST
    {true, StartMove, StepMove},                    // MOVE
    {true, StartSpecialEffect, StepWhileRunning},   // SPECIALEFFECT
    {false, StartLightning, StepUntilZero},         // LIGHTNING
    {false, StartLensFlair, StepLensFlair},         // LENSFLAIR
    {false, StartCirclePath, StepCirclePath},       // CIRCLEPATH
    {false, StartSnake, StepUntilZero},             // SNAKEX
    {false, StartParticleSys, StepParticleSys},     // PARTICLESYSX
    {false, StartParticleSys, StepParticleSys},     // PARTICLESYSX2
};

bool KnownType(int32_t type) { return type >= 0 && type < EffectType::kCount; }

CueRun RunOf(CombatAction& a, EffectCue& cue, Layer* draw) {
  Sprite* target = cue.target == ON_SPRITE2 ? a.sprite2 : a.sprite1;
  EffectPoint anchor{0, 0};
  if (target != nullptr) anchor = cue.target == ON_SPRITE2 ? EffectPoint{a.x2, a.y2} : EffectPoint{a.x1, a.y1};
  return CueRun{a, cue, target, anchor, a.referenceLayer, draw};
}

// The particle system's own step: true when it ended the cue.
bool StepParticles(CueRun& run) {
  EffectCue& cue = run.cue;
  if (cue.particles == nullptr) return false;
  const int32_t left = cue.particles->Update(EffectStep{run.Finishing() ? 1 : 0, 0, 0});
  if (left != 0 || !run.Finishing()) return false;
  EndCue(cue);
  return true;
}

}  // namespace

void ActionPlayer::LoadEffect(int action, int index) {
  CombatAction& a = actions_[action];
  EffectCue& cue = a.effects[index];
  const EffectFile file(cue.name);
  const EffectParams& p = file.Params();
  cue.state = kCueRunning;
  cue.type = p.type;
  if (!KnownType(cue.type)) return EndCue(cue);
  CueRun run = RunOf(a, cue, drawLayer_);
  const TypeRule& rule = kTypeRules[cue.type];
  if (rule.needsTarget && (run.target == nullptr || run.reference == nullptr)) return EndCue(cue);
  rule.start(run, p);
}

void ActionPlayer::UpdateEffect(int action, int index) {
  CombatAction& a = actions_[action];
  EffectCue& cue = a.effects[index];
  if (cue.state < kCueRunning || cue.state > kCueFinishing) return;
  const bool watchdog = cue.state == kCueFinishing && cue.finishingFrames++ >= kWatchdogSteps;
  if (cue.forgotten || watchdog || !KnownType(cue.type)) return EndCue(cue);
  CueRun run = RunOf(a, cue, drawLayer_);
  if (StepParticles(run)) return;
  kTypeRules[cue.type].step(run);
}

void ActionPlayer::FinishEffect(int action, int index) {
  EffectCue& cue = actions_[action].effects[index];
  // Finished before it started (a round count ran out first): it never starts.
  if (cue.state == kCueWaiting) cue.state = kCueDone;
  else Finish(cue);
}

void ActionPlayer::FreeEffect(int action, int index) { FreeCue(actions_[action].effects[index]); }

void ActionPlayer::ForgetTargetOf(CombatAction& a, int32_t target) {
  const bool second = target == ON_SPRITE2;
  (second ? a.sprite2 : a.sprite1) = nullptr;
  for (int c = 0; c < a.effectCount; ++c) {
    EffectCue& cue = a.effects[c];
    if ((cue.target == ON_SPRITE2) != second || cue.state < kCueRunning || cue.state > kCueFinishing) continue;
    if (!KnownType(cue.type) || !kTypeRules[cue.type].needsTarget) continue;
    if (cue.object != nullptr) cue.object->ForgetTarget();
    cue.forgotten = 1;
    Finish(cue);
  }
}

void ActionPlayer::AbandonEffects(const Layer* layer) {
  // Objects whose sprites were on a deleted layer cannot be released any
  // more: they are let go unreleased rather than touched.
  for (int i = 0; i < count_; ++i) {
    CombatAction& a = actions_[i];
    for (int c = 0; c < a.effectCount; ++c) {
      EffectCue& cue = a.effects[c];
      if (layer == drawLayer_) cue.particles = nullptr;
      if (a.referenceLayer != layer) continue;
      cue.object = nullptr;
      cue.circle = nullptr;
      cue.head = cue.light = nullptr;
      DropShake(cue);
      if (cue.state != kCueWaiting) EndCue(cue);
    }
  }
}
