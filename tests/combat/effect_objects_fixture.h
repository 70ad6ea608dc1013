// Fixture for the effect objects themselves (no action player): an archive
// with a 4 x 4 particle template "p/dot.spr" (two frames, ALPHA_LAYER, an
// "Anim" loop over both), the bolts, flares, rainbow and light the
// lightning and the lens flare load (small pictures of their own), a
// 320 x 320 View with one layer, caches that keep nothing unreferenced (so
// the heap comes back whole once an object is gone) and the runtime's
// generator at a fixed seed.
#pragma once

#include <string>
#include <vector>

#include "combat/effects/particle_sys.h"
#include "engine/heap.h"
#include "engine/random.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "gfx/view.h"
#include "tests/gfx/gfx_files_fixture.h"

class EffectObjectTest : public GfxFilesTest {
 protected:
  void SetUp() override {
    GfxFilesTest::SetUp();
    bmp::Image dot(4, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 4; ++x) dot.At(x, y) = y < 4 ? 0xFFF0C040u : 0xFFFFF0A0u;
    }
    testzip::ZipBuilder zip;
    zip.Stored("p/dot.bmp", Bytes(bmp::Encode(dot, 24)))
        .Stored("p/dot.spr",
                "bmp = \"p/dot.bmp\"\nStripes = 4\nDefFlags = ALPHA_LAYER\n"
                "Animation = \"Anim\", 0, \"\", \"AB\", \"\"\n")
        .Stored("p/bolt.bmp", Bmp(8, 40, 0xFFE0F0FFu))
        .Stored("p/flare.bmp", Bmp(6, 6, 0xFF80C0FFu));
    for (const char* name : {"gfx/light1.spr", "gfx/light2.spr"}) zip.Stored(name, "bmp = \"p/bolt.bmp\"\n");
    for (const char* name : {"gfx/flair1.spr", "gfx/flair2.spr", "gfx/flair3.spr", "gfx/rainbow.spr", "gfx/light.spr"}) {
      zip.Stored(name, "bmp = \"p/flare.bmp\"\nDefFlags = ALPHA_LAYER\n");
    }
    Start(zip, false);
    view_ = new View;
    view_->SetSize(320, 320);
    layer_ = new Layer;
    view_->AddDrawable(layer_, 100);
    SRand(7);
  }
  void TearDown() override {
    delete view_;
    GfxFilesTest::TearDown();
  }

  // A spray of one particle a spawn at (100, 100) that lives 10 updates:
  // no gravity, no floor, no fading, velocities drawn from S / P1 = 20
  // around S / P2 = 10 (x P3 = 4096: up to 1.25 pixels an update).
  ParticleValues Spray() const {
    ParticleValues v{};
    v.s = 40;
    v.p1 = 2;
    v.p2 = 4;
    v.p3 = 4096;
    v.originX = 100;
    v.originY = 100;
    v.layer = layer_;
    v.sprite = "p/dot.spr";
    v.ttl = 10;
    v.spawnCount = 1;
    v.collectDistX = 50;
    v.collectDistY = 50;
    v.collectSpeed = 20;
    v.collectDir = 5;
    v.alphaSpeed = 2;
    v.noSquare = 1;
    v.bottom = -1;
    return v;
  }

  // A particle of the system's layer at a 16.16 position and velocity.
  Particle* Inject(ParticleSys& sys, int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t ttl) {
    Sprite* s = new Sprite;
    s->Load("p/dot.spr", true);
    layer_->AddSprite(s, x / 65536, y / 65536, 1000, 0, 0, 0);
    Particle* p = new Particle{};
    p->sprite = s;
    p->x = x;
    p->y = y;
    p->vx = vx;
    p->vy = vy;
    p->ttl = ttl;
    sys.AddParticle(p);
    return p;
  }

  View* view_ = nullptr;
  Layer* layer_ = nullptr;
};
