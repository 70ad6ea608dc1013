#include "combat/effect_object.h"
#include "combat/effects/anim_trail.h"
#include "combat/effects/color_changer.h"
#include "combat/effects/dizzy.h"
#include "combat/effects/ghost.h"
#include "combat/effects/pixel_aura.h"
#include "combat/effects/pixel_wave.h"
#include "combat/effects/resize_sprite.h"
#include "combat/effects/snake.h"
#include "combat/effects/special_effect.h"

// The kinds built so far. Each kind's factory takes its place here.
EffectFactories DefaultEffectFactories() {
  EffectFactories f{};
  f.pixelWave = MakePixelWave;
  f.pixelAura = MakePixelAura;
  f.animTrail = MakeAnimTrail;
  f.colorChanger = MakeColorChanger;
  f.resizeSprite = MakeResizeSprite;
  f.dizzy = MakeDizzy;
  f.snake = MakeSnake;
  f.ghost = MakeGhost;
  f.specialEffect = MakeSpecialEffect;
  return f;
}

EffectFactories gEffectFactories = DefaultEffectFactories();
