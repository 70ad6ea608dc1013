/*
 * Fills the global table through which effect cues create their objects, one Make function per
 * kind.
 */
#include "combat/effect_object.h"
#include "combat/effects/anim_trail.h"
#include "combat/effects/circle_path.h"
#include "combat/effects/color_changer.h"
#include "combat/effects/dizzy.h"
#include "combat/effects/ghost.h"
#include "combat/effects/lens_flair.h"
#include "combat/effects/lightning.h"
#include "combat/effects/particle_sys.h"
#include "combat/effects/pixel_aura.h"
#include "combat/effects/pixel_wave.h"
#include "combat/effects/resize_sprite.h"
#include "combat/effects/snake.h"
#include "combat/effects/special_effect.h"

// Every kind's factory.
EffectFactories DefaultEffectFactories() {
  // Zeroed first, so a kind without an assignment below stays null; the cue start functions answer
  // a null factory by ending the cue.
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
  f.particleSys = MakeParticleSys;
  f.circlePath = MakeCirclePath;
  f.lightning = MakeLightning;
  f.lensFlair = MakeLensFlair;
  return f;
}

// Set by a function call, so static initialisers in other source files cannot count on it being
// filled yet.
EffectFactories gEffectFactories = DefaultEffectFactories();
