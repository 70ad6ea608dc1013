#include "combat/effect_object.h"

// The kinds built so far. Each kind's factory takes its place here.
EffectFactories DefaultEffectFactories() { return EffectFactories{}; }

EffectFactories gEffectFactories = DefaultEffectFactories();
