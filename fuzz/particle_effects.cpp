// Makes one particle system, circling path (feeding a particle system, as
// its cue does), lightning or lens flare (its light on a motion path, the
// path's turns measured by AngleBetween) from arbitrary int32 values, steps
// it up to 2000 times, draws the view, releases and deletes it: every
// count, divisor and product stays in bounds, the layer holds what it held
// before and the heap comes back whole. The sprite files are the stage's
// own, so nothing here may end in a critical error (it would trap). Input: see
// fuzz/particle_input.h. Seeds: fuzz/corpus/fuzz_particle_effects/ (the
// demo effects, written by the test ParticleFuzzSeeds).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/divide.h"
#include "combat/effect_object.h"
#include "combat/effects/angle_between.h"
#include "combat/effects/circle_path.h"
#include "combat/effects/lens_flair.h"
#include "combat/effects/lightning.h"
#include "combat/effects/move_path.h"
#include "combat/effects/particle_sys.h"
#include "fuzz/fuzz_module.h"
#include "fuzz/particle_input.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/view.h"
#include "tests/support/view_bands.h"
#include "tools/bmp/bmp_writer.h"

namespace {

using particlefuzz::Header;
using particlefuzz::Reader;

const char* const kFlares[kFlareCount] = {"gfx\\flair2.spr", "gfx\\flair3.spr", "gfx\\flair2.spr", "gfx\\flair1.spr"};
constexpr int32_t kSizes[3][2] = {{320, 320}, {480, 320}, {320, 480}};

// Draws the layer's view once, when it has one.
void Draw(Layer* layer) {
  static uint16_t screen[480 * 480];
  if (layer->view == nullptr) return;
  DrawViewBands(layer->view, screen, layer->w, layer->h, true);
}

void AddSheet() {
  bmp::Image sheet(8, 24);
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) sheet.At(x, y) = (x + y) % 5 == 0 ? 0xFFFF00FFu : 0xFF40A0E0u + uint32_t(y);
  }
  const std::vector<uint8_t> bytes = bmp::Encode(sheet, 24);
  FuzzModule::AddFile("p/sheet.bmp", bytes.data(), bytes.size());
  FuzzModule::AddFile(std::string("p/dot.spr"),
                      "bmp = \"p/sheet.bmp\"\nStripes = 8\nDefFlags = ALPHA_LAYER|TRANS_COLOR\n"
                      "Animation = \"Anim\", 0, \"\", \"ABC\", \"\"\n");
  for (const char* name : {"gfx/light1.spr", "gfx/light2.spr", "gfx/flair1.spr", "gfx/flair2.spr", "gfx/flair3.spr",
                           "gfx/rainbow.spr", "gfx/light.spr"}) {
    FuzzModule::AddFile(std::string(name), "bmp = \"p/sheet.bmp\"\nDefFlags = ALPHA_LAYER\n");
  }
}

EffectParams Zeroed() {
  EffectParams p;
  memset(&p, 0, sizeof p);
  return p;
}

void RunParticles(ParticleSys* sys, const Header& h, EffectPoint (*origin)(void*, int32_t), void* context) {
  for (int32_t u = 0; u < h.updates; ++u) {
    if (origin != nullptr) {
      const EffectPoint o = origin(context, u);
      sys->SetOrigin(o.x, o.y);
    }
    sys->Update(u < h.spawning ? 1 : 0);
  }
}

ParticleSys* NewParticles(Reader& r, Layer* layer) {
  EffectParams p = Zeroed();
  particlefuzz::ReadFields(r, particlefuzz::kParticleFields, &p);
  ParticleValues v = ParticleValuesOf(p, layer);
  v.sprite = "p/dot.spr";
  return new ParticleSys(v);
}

void PlayParticles(Reader& r, const Header& h, Layer* layer) {
  ParticleSys* sys = NewParticles(r, layer);
  const int32_t x = r.Next(), y = r.Next();
  sys->SetOrigin(x, y);
  RunParticles(sys, h, nullptr, nullptr);
  Draw(layer);
  sys->Release();
  delete sys;
}

EffectPoint CircleOrigin(void* path, int32_t step) { return static_cast<CirclePath*>(path)->Next(step); }

void PlayCircle(Reader& r, const Header& h, Layer* layer) {
  EffectParams p = Zeroed();
  particlefuzz::ReadFields(r, particlefuzz::kCircleFields, &p);
  CirclePath* path = new CirclePath(layer, CircleValuesOf(p));
  ParticleSys* sys = NewParticles(r, layer);
  RunParticles(sys, h, CircleOrigin, path);
  Draw(layer);
  path->Release();
  delete path;
  delete sys;  // unreleased: the destructor takes the sprites too
}

void PlayLightning(Reader& r, const Header& h, Layer* layer) {
  EffectParams p = Zeroed();
  particlefuzz::ReadFields(r, particlefuzz::kLightningFields, &p);
  const LightningValues v{"gfx\\light1.spr", "gfx\\light2.spr", p.posX, p.posY, p.maxDx, EffectColour(p), p.repeat,
                          p.maxPause};
  Lightning* bolt = new Lightning(layer, v);
  for (int32_t u = 0; u < h.updates && bolt->Update() != 0; ++u) {
  }
  Draw(layer);
  bolt->Release();
  delete bolt;
}

void PlayFlare(Reader& r, const Header& h, Layer* layer) {
  const int32_t nSteps = r.Next();
  std::vector<EffectPoint> points;
  while (!r.AtEnd() && points.size() < 300) points.push_back(EffectPoint{r.Next(), r.Next()});
  MovePath* path = new MovePath(points.data(), int32_t(points.size()));
  Sprite* light = layer->AddSpriteFromFile("gfx\\light.spr", 0, 0, 0, 0, 0, 0);
  LensFlair* flare = new LensFlair(layer, light, kFlares, 120, 180);
  EffectPoint last{0, 0};
  for (int32_t u = 0; u < h.updates; ++u) {
    const EffectPoint at = path->PointAt(PathTime(u, nSteps));
    AngleBetween(last.x, last.y, at.x, at.y);
    last = at;
    light->SetPos(at.x, at.y, 0);
    flare->Update(EffectStep{});
    if (u == h.spawning) flare->ForgetTarget();
  }
  Draw(layer);
  flare->Release();
  delete flare;
  layer->DeleteSprite(light);
  delete path;
}

void Play(const uint8_t* data, size_t size) {
  const Header h = particlefuzz::ReadHeader(data);
  Reader r(data + particlefuzz::kHeaderBytes, size - particlefuzz::kHeaderBytes);
  View* view = new View;
  Layer* layer = new Layer;
  if (h.layer < 3) {
    view->SetSize(kSizes[h.layer][0], kSizes[h.layer][1]);
    view->AddDrawable(layer, 100);
  }
  using Player = void (*)(Reader&, const Header&, Layer*);
  constexpr Player kPlayers[particlefuzz::kKinds] = {PlayParticles, PlayCircle, PlayLightning, PlayFlare};
  kPlayers[h.kind](r, h, layer);
  if (layer->Count() != 0) __builtin_trap();
  if (h.layer == 3) delete layer;
  delete view;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzModule module(32u << 20);
  if (size < particlefuzz::kHeaderBytes) return 0;
  module.Start();
  AddSheet();
  SRand(data[6]);
  // Unguarded: a critical error here traps.
  const uint32_t before = HeapAllocated();
  FuzzModule::StartFiles();
  Play(data, size);
  FuzzModule::EndFiles();
  if (HeapAllocated() != before || HeapVerify() != 0) __builtin_trap();
  return 0;
}
