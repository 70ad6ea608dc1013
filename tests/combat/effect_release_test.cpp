// Every copy effect let go at any step: Release (or the destructor alone)
// after any number of running and finishing updates leaves the layer and
// the heap as they were before the effect was made, the target included;
// after ForgetTarget (the target deleted under it) only the effect's own
// sprites go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/effect_object.h"
#include "combat/effect_params.h"
#include "tests/combat/copy_fixture.h"

namespace {

using namespace SpriteFlags;
using copytest::Shape;

// SetUp renames its hand-made sprite definition to this, and Make spells the same text out again
// in its own array. The two must match for an effect to find the definition in the cache.
constexpr char kOrb[] = "gfx\\orb.spr";

// The factory is a pointer to a member of EffectFactories, so the table can be constant while the
// factories themselves are fetched in SetUp. The values function receives zeroed parameters with
// the sprite name already set and fills in the rest.
struct Kind {
  const char* name;
  EffectFactory EffectFactories::*factory;
  void (*values)(EffectParams* p);
};

// Two factories appear twice to take different settings through the same code: animTrail with
// paint 1 and 0, ghost with a wave and as instant. The resize row leaves its parameters at zero.
const Kind kKinds[] = {
    {"wave", &EffectFactories::pixelWave, [](EffectParams* p) { p->waveMax = 8, p->waveFreq = 20, p->waveSpeed = 30, p->repeat = -1; }},
    {"aura", &EffectFactories::pixelAura, [](EffectParams* p) { p->alphaChange = 1, p->zoomChange = 20, p->zoomMax = 1400, p->colorize = 1, p->alphaSpeed = 1; }},
    {"trail", &EffectFactories::animTrail, [](EffectParams* p) { p->startAlpha = 30, p->chgAlpha = 1, p->paint = 1; }},
    {"clone trail", &EffectFactories::animTrail, [](EffectParams* p) { p->startAlpha = 30, p->chgAlpha = 1, p->paint = 0; }},
    {"changer", &EffectFactories::colorChanger, [](EffectParams* p) { p->mode = 1, p->steps = 4, p->speed = 0, p->color = 1; }},
    {"resize", &EffectFactories::resizeSprite, [](EffectParams*) {}},
    {"dizzy", &EffectFactories::dizzy, [](EffectParams* p) { p->num = 5, p->maxDist = 5, p->alpha = 10, p->speed = 0; }},
    {"snake", &EffectFactories::snake, [](EffectParams* p) { p->count = 8, p->maxRad1 = 40, p->maxRad2 = 20, p->followUp = 2, p->degStep = 10, p->move = 1, p->ttl = 30, p->alphaChg = 2, p->divX = p->divY = 1; }},
    {"ghost", &EffectFactories::ghost, [](EffectParams* p) { p->waveMax = 6, p->waveFreq = 20, p->waveSpeed = 10, p->hideOriginal = 1, p->spritePhase = -1, p->wave = 1; }},
    {"instant ghost", &EffectFactories::ghost, [](EffectParams* p) { p->hideOriginal = 1, p->spritePhase = -1, p->instant = 1; }},
    {"glow", &EffectFactories::specialEffect, [](EffectParams* p) { p->zoomStep = 100, p->glowZoomMax = 1300, p->alphaStep = -1, p->speed = 1, p->alphaSpeed = 1; }},
};

const Shape kShapes[] = {{12, 10, 4, false, false}, {31, 7, 3, true, true}};

class EffectReleaseTest : public CopyTest {
 protected:
  void SetUp() override {
    CopyTest::SetUp();
    SpriteDef* def = new SpriteDef(gBitmapCache);
    def->bitmap = Picture(Shape{8, 8, 2, false, false});
    def->frameHeight = 8;
    def->AddAnimation("Anim", 0, "", "AB", "");
    // The definition enters the cache without a name and is then renamed, which lets effects load
    // it by name although no such file is stored here.
    gSpriteDefCache->AddUnnamed(def);
    gSpriteDefCache->Rename(def, kOrb);
    factories_ = DefaultEffectFactories();
    SettleArrays();
  }

  // The parameters, the setup and the name array live on this call's stack, so an effect must take
  // what it needs from them before its factory returns.
  EffectObject* Make(const Kind& k, Sprite* target) {
    EffectParams p{};
    char sprite[] = "gfx\\orb.spr";
    p.sprite = sprite;
    k.values(&p);
    // The snake is made without a target.
    const EffectSetup setup{&p, "Walk", layer_, k.factory == &EffectFactories::snake ? nullptr : target, 60, 70, 0x07E0};
    EffectObject* o = (factories_.*k.factory)(setup);
    EXPECT_NE(o, nullptr) << k.name;
    return o;
  }

  // The target steps through its frames meanwhile, as a fighter would.
  static void Step(EffectObject* o, Sprite* target, int u, int running) {
    if (target != nullptr) target->SetFrame(u % 3);
    // The first value turns from 0 (running) to 1 (finishing) once u reaches running, and the
    // other two vary from step to step. For u = 5 the target shows frame 2 and the step carries 1
    // and -2.
    o->Update(EffectStep{u < running ? 0 : 1, u % 4, -(u % 3)});
  }

  // Make, run `updates` (half of them finishing), let go (Release and
  // delete, or delete alone), and check the layer and the heap.
  void Run(const Kind& k, Sprite* target, int updates, bool release) {
    // Both snapshots are taken with the target already on the layer, so a change the effect leaves
    // on the target shows up as well as a stray sprite.
    const std::vector<copytest::SpriteState> before = LayerState();
    const uint32_t heap = HeapAllocated();
    EffectObject* o = Make(k, target);
    if (o == nullptr) return;
    // With 5 updates, 2 run and 3 finish; with 1 update, 1 / 2 is 0 and the effect is told to
    // finish at once.
    for (int u = 0; u < updates; ++u) Step(o, target, u, updates / 2);
    if (release) o->Release();
    delete o;
    // Undoes the frame changes made by Step, which would otherwise be mistaken for something the
    // effect left behind.
    if (target != nullptr) target->SetFrame(0);
    EXPECT_TRUE(LayerState() == before) << k.name << " after " << updates;
    EXPECT_EQ(HeapAllocated(), heap) << k.name << " after " << updates;
    EXPECT_EQ(HeapVerify(), 0);
  }

  EffectFactories factories_{};
};

TEST_F(EffectReleaseTest, ReleaseAfterAnyUpdateLeavesLayerAndHeapAsBefore) {
  for (const Shape& shape : kShapes) {
    Sprite* target = Target(shape, 100, 80, 50);
    for (const Kind& k : kKinds) {
      for (int updates : {0, 1, 2, 5, 17, 80}) {
        // The same target serves all the kinds of one shape, so each run starts from what the
        // previous one left.
        Run(k, target, updates, true);
        Run(k, target, updates, false);
      }
    }
    layer_->DeleteSprite(target);
  }
}

TEST_F(EffectReleaseTest, AfterForgetTargetOnlyItsOwnSpritesGo) {
  for (const Kind& k : kKinds) {
    // With no target given to it, the snake has none to forget.
    if (k.factory == &EffectFactories::snake) continue;
    for (int updates : {0, 3, 40}) {
      // Unlike in Run, the snapshots come before the target is made, so the target itself must be
      // gone again for them to match.
      const std::vector<copytest::SpriteState> before = LayerState();
      const uint32_t heap = HeapAllocated();
      Sprite* target = Target(kShapes[1], 100, 80, 50);
      EffectObject* o = Make(k, target);
      for (int u = 0; u < updates; ++u) Step(o, target, u, updates / 2);
      layer_->DeleteSprite(target);
      // Must follow the deletion before the next Update or Release, since the effect would
      // otherwise still hold a pointer to the deleted sprite.
      o->ForgetTarget();
      o->Update(EffectStep{1, 0, 0});  // touches nothing of the target
      o->Release();
      delete o;
      EXPECT_TRUE(LayerState() == before) << k.name << " after " << updates;
      EXPECT_EQ(HeapAllocated(), heap) << k.name << " after " << updates;
    }
  }
}

}  // namespace
