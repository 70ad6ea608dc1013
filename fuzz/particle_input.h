// The input of fuzz_particle_effects: which effect object to make and the
// int32 values it is made from, shared by the target and the test that
// writes its seeds from the demo effects. Layout: the kind byte (mod 4:
// particle system, circling path with its particles, lightning, lens flare
// on a motion path), the layer byte (mod 4: 320 x 320, 480 x 320,
// 320 x 480, or a layer in no view, without area), the updates (16 bits,
// little-endian, mod 2001), the spawning updates (16 bits), the random
// seed, then little-endian int32 values in the kind's order (missing ones
// read 0): a particle system's fields and its origin x, y; a circling
// path's fields and then its particles' fields; the lightning's fields; the
// lens flare's Nsteps and then the x, y pairs of its light's path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "combat/effect_params.h"

namespace particlefuzz {

enum Kind : uint8_t { kParticles, kCircle, kLightning, kFlare, kKinds };
constexpr size_t kHeaderBytes = 7;
constexpr int kMostUpdates = 2000;

// The order of the values, as pointers into EffectParams.
using Field = int32_t EffectParams::*;
constexpr Field kParticleFields[] = {
    &EffectParams::s,           &EffectParams::gx,           &EffectParams::gy,          &EffectParams::animate,
    &EffectParams::chgAlpha,    &EffectParams::ttl,          &EffectParams::spawnCount,  &EffectParams::p1,
    &EffectParams::p2,          &EffectParams::p3,           &EffectParams::speed,       &EffectParams::collect,
    &EffectParams::collectDistX, &EffectParams::collectDistY, &EffectParams::collectSpeed, &EffectParams::collectDir,
    &EffectParams::alphaSpeed,  &EffectParams::from1Point,   &EffectParams::noSquare,    &EffectParams::bottom,
    &EffectParams::bottomOrientation,
};
constexpr Field kCircleFields[] = {
    &EffectParams::count,   &EffectParams::ox,      &EffectParams::oy,      &EffectParams::dx,
    &EffectParams::dy,      &EffectParams::minRad1, &EffectParams::maxRad1, &EffectParams::minRad2,
    &EffectParams::maxRad2, &EffectParams::degStep, &EffectParams::radStep, &EffectParams::maxStep,
    &EffectParams::radChgSpeed, &EffectParams::divY,
};
constexpr Field kLightningFields[] = {&EffectParams::posX,   &EffectParams::posY, &EffectParams::maxDx,
                                      &EffectParams::red,    &EffectParams::green, &EffectParams::blue,
                                      &EffectParams::repeat, &EffectParams::maxPause};

struct Header {
  Kind kind;
  uint8_t layer;
  uint16_t updates, spawning;
  uint8_t seed;
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  int32_t Next() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(p_ < end_ ? *p_++ : 0) << (8 * i);
    return int32_t(v);
  }
  bool AtEnd() const { return p_ >= end_; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

inline Header ReadHeader(const uint8_t* data) {
  return Header{Kind(data[0] % kKinds), uint8_t(data[1] % 4), uint16_t((data[2] | data[3] << 8) % (kMostUpdates + 1)),
                uint16_t(data[4] | data[5] << 8), data[6]};
}

template <size_t N>
void ReadFields(Reader& r, const Field (&fields)[N], EffectParams* p) {
  for (Field f : fields) p->*f = r.Next();
}

// The writing side, for seeds.
inline void Put(std::vector<uint8_t>* out, int32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
template <size_t N>
void PutFields(std::vector<uint8_t>* out, const Field (&fields)[N], const EffectParams& p) {
  for (Field f : fields) Put(out, p.*f);
}

// A seed: the header, then the kind's values from p.
inline std::vector<uint8_t> Encode(Kind kind, uint16_t updates, uint16_t spawning, const EffectParams& p) {
  std::vector<uint8_t> out = {uint8_t(kind), 0, uint8_t(updates), uint8_t(updates >> 8), uint8_t(spawning),
                              uint8_t(spawning >> 8), 44};
  if (kind == kCircle) PutFields(&out, kCircleFields, p);
  if (kind == kParticles || kind == kCircle) PutFields(&out, kParticleFields, p);
  if (kind == kParticles) {
    Put(&out, p.pointCount > 0 ? p.points[0].x : 0);
    Put(&out, p.pointCount > 0 ? p.points[0].y : 0);
  }
  if (kind == kLightning) PutFields(&out, kLightningFields, p);
  if (kind == kFlare) {
    Put(&out, p.nSteps);
    for (int32_t i = 0; i < p.pointCount; ++i) {
      Put(&out, p.points[i].x);
      Put(&out, p.points[i].y);
    }
  }
  return out;
}

}  // namespace particlefuzz
