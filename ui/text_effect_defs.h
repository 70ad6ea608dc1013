// The two definition files of animated texts. "texteffect\textanims.ini" names
// an animation per section: its font and up to three timed phases, each
// naming a section of "texteffect\texteffects.ini", which holds an effect's
// flags (TextEffectFlag) and parameters. Every key is read from the first
// occurrence of its section with a default, so a missing file or section
// reads as the defaults. Names are owned heap copies of any length. Times
// are in updates, angles in whole degrees, zooms 1024 = 100 %, alphas 0..32.
#pragma once

#include <cstdint>

class IniFile;

// The effect section's name that stands for no effect (compared exactly).
extern const char kNoTextEffect[];
// The font an animation uses without a `font` key.
extern const char kDefaultTextFont[];

constexpr int kTextPhaseCount = 3;
constexpr int32_t kMaxEchoes = 32;

// The parameters of one effect section; one field per key, in file order.
struct TextEffectParams {
  int32_t alphaSpeed, alphaStep, alphaRepeat, alphaFollowup, alphaWait;
  int32_t sinusWaveMax, sinusWaveSpeed;
  int32_t moveWait, moveFollowup, moveRepeat, moveReverseDir;
  int32_t pixelWait, pixelFollowup, pixelRepeat, pixWaveMax, pixWaveFreq, pixWaveSpeed;
  int32_t echoWait, echoDecAlpha, echoNumber;
  int32_t flySpeed, flyDir;
  int32_t rotationStep, rotationFollowup, rotationWait, rotationRepeat;
  int32_t zoomStep, zoomMax, zoomMin, zoomStop, zoomFollowup, zoomWait, zoomRecalculatePos, zoomRepeat;
  int32_t typewriterSpeed;
  int32_t parabolicRadiusDec, parabolicRadiusStep, parabolicRadiusMax, parabolicRadiusMin;
  int32_t parabolicRadiusRnd, parabolicStartMiddle, parabolicFall, parabolicHorizontal;

  TextEffectParams() { Reset(); }
  // Every field to its key's default.
  void Reset();
  // Every key of the section, each with its default when absent. ECHO_NUMBER
  // is kept within 0..kMaxEchoes: a negative count would never run out.
  void Read(const IniFile& effects, const char* section);
};

// The `effect` value of a section. Without the key (or the section) the
// value is -1, which reads as WAIT: -1 would otherwise set every TEXT_ bit.
uint32_t ReadEffectFlags(const IniFile& effects, const char* section);

// One animation section: font, letter spacing and the three phases.
struct TextAnimation {
  struct Phase {
    int32_t time = 0;        // 0: keeps the previous effect; -1: never ends
    char* effect = nullptr;  // effect section name
  };

  TextAnimation() = default;
  TextAnimation(const TextAnimation&) = delete;
  TextAnimation& operator=(const TextAnimation&) = delete;
  ~TextAnimation();

  // Replaces what was read before.
  void Read(const IniFile& anims, const char* section);

  char* font = nullptr;
  int32_t extraCharDist = 0;
  Phase phases[kTextPhaseCount];
};
