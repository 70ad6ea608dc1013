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
  f.pixelWave = NewPixelWave;
  f.pixelAura = NewPixelAura;
  f.animTrail = NewAnimTrail;
  f.colorChanger = NewColorChanger;
  f.resizeSprite = NewResizeSprite;
  f.dizzy = NewDizzy;
  f.snake = NewSnake;
  f.ghost = NewGhost;
  f.specialEffect = NewSpecialEffect;
  return f;
}

EffectFactories gEffectFactories = DefaultEffectFactories();
