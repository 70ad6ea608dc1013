#include "combat/effect_object.h"
#include "combat/effects/circle_path.h"
#include "combat/effects/lens_flair.h"
#include "combat/effects/lightning.h"
#include "combat/effects/particle_sys.h"

// The kinds built so far. Each kind's factory takes its place here.
EffectFactories DefaultEffectFactories() {
  EffectFactories f{};
  f.particleSys = MakeParticleSys;
  f.circlePath = MakeCirclePath;
  f.lightning = MakeLightning;
  f.lensFlair = MakeLensFlair;
  return f;
}

EffectFactories gEffectFactories = DefaultEffectFactories();
