// EffectParams: the values of one effect file, every key of every type
// under its name (keys compare without regard to case, so "RED", "Red" and
// "red" are one value), read by the type's key table with the type's own
// defaults; keys the type does not have stay 0. Texts and the Place points
// are owned copies. EffectFile reads "effects\<name>.txt" into one; a file
// that is missing (or whose name does not fit a path) reads as an empty
// one: Type PIXELWAVE with its defaults.
#pragma once

#include <cstdint>

#include "combat/effect_point.h"

struct EffectParams {
  int32_t type;
  // Texts: the particle or snake sprite file, the two lightning bolts.
  char* sprite;
  char* sprite1;
  char* sprite2;
  // Particle systems (and the trails of DRAGONFLY and CIRCLEPATH).
  int32_t animate, chgAlpha, s, gx, gy, ttl, spawnCount, p1, p2, p3, speed;
  int32_t collect, collectDistX, collectDistY, collectSpeed, collectDir, alphaSpeed;
  int32_t from1Point, noSquare, bottom, bottomOrientation;
  // Paths: Nsteps (0..32767 once read), the Move switch of particles,
  // snakes and ghosts.
  int32_t nSteps, move;
  // Circling paths and snakes.
  int32_t count, minRad1, minRad2, maxRad1, maxRad2, ox, oy, dx, dy;
  int32_t degStep, radStep, maxStep, radChgSpeed, divY;
  int32_t followUp, alphaChg, endAll, startAll, turnBackX, turnBackY;
  int32_t origoStepX, origoStepY, origoSpeedX, origoSpeedY;
  int32_t divSpeedX, divSpeedY, divStepX, divStepY, divMaxX, divMaxY, divX;
  // Waves (PIXELWAVE, GHOST) and repeats (PIXELWAVE, LIGHTNING).
  int32_t waveMax, waveFreq, waveSpeed, repeat;
  // Colours and copies.
  int32_t red, green, blue;
  int32_t alphaChange, zoomChange, shrink, colorize, zoomMax;  // PIXELAURA
  int32_t startAlpha, paint;                                   // ANIMTRAIL
  int32_t mode, steps, color;                                  // COLORCHANGER
  int32_t num, maxDist, alpha;                                 // DIZZY
  int32_t shakeSize;                                           // EARTHSHAKE
  int32_t hideOriginal, spritePhase, wave, instant;            // GHOST
  int32_t alphaStep, glowZoomMax, zoomStep;                    // SPECIALEFFECT ("ZoomMax")
  int32_t maxDx, posX, posY, maxPause;                         // LIGHTNING
  // Place points in file order, at most kMaxPlacePoints.
  int32_t pointCount;
  EffectPoint* points;
};

constexpr int32_t kMaxPlacePoints = 256;
constexpr int32_t kMaxPathSteps = 32767;

// RGB565 of the three colour keys: (red & 31) << 11 | (green & 63) << 5 | (blue & 31).
inline uint16_t EffectColour(const EffectParams& p) {
  return uint16_t((uint32_t(p.red) & 31) << 11 | (uint32_t(p.green) & 63) << 5 |
                  (uint32_t(p.blue) & 31));
}

class EffectFile {
 public:
  explicit EffectFile(const char* name);
  EffectFile(const EffectFile&) = delete;
  EffectFile& operator=(const EffectFile&) = delete;
  ~EffectFile();

  const EffectParams& Params() const { return params_; }

 private:
  EffectParams params_;
};
