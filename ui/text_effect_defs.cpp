/*
 * Turns sections of the two definition files into typed values. One table ties each parameter key
 * to its default and its field, and both Reset and Read walk it, so an absent key and a fresh
 * object give the same value. An effect's flags are read apart from its parameters. An animation
 * keeps heap copies of its names, which it frees when read again and when destroyed.
 */
#include "ui/text_effect_defs.h"

#include "engine/heap.h"
#include "engine/ini_file.h"
#include "engine/string_util.h"
#include "ui/text_effect_flags.h"

const char kNoTextEffect[] = "none";
const char kDefaultTextFont[] = "gemfont";

namespace {

// The member pointer lets one loop fill every field. A new parameter needs a field and a row here:
// the fields have no initialisers of their own, so one without a row would stay unset.
struct ParamKey {
  const char* key;
  int32_t fallback;
  int32_t TextEffectParams::*field;
};

using P = TextEffectParams;
constexpr ParamKey kParamKeys[] = {
    {"ALPHA_SPEED", 2, &P::alphaSpeed},
    {"ALPHA_STEP", 1, &P::alphaStep},
    {"ALPHA_REPEAT", 1, &P::alphaRepeat},
    {"ALPHA_FOLLOWUP", 0, &P::alphaFollowup},
    {"ALPHA_WAIT", 0, &P::alphaWait},
    {"SINUS_WAVEMAX", 10, &P::sinusWaveMax},
    {"SINUS_WAVESPEED", 3, &P::sinusWaveSpeed},
    {"MOVE_WAIT", 20, &P::moveWait},
    {"MOVE_FOLLOWUP", 5, &P::moveFollowup},
    {"MOVE_REPEAT", 1, &P::moveRepeat},
    {"MOVE_REVERSEDIR", 0, &P::moveReverseDir},
    {"PIXEL_WAIT", 0, &P::pixelWait},
    {"PIXEL_FOLLOWUP", 0, &P::pixelFollowup},
    {"PIXEL_REPEAT", 1, &P::pixelRepeat},
    {"PIX_WAVE_MAX", 8, &P::pixWaveMax},
    {"PIX_WAVE_FREQ", 20, &P::pixWaveFreq},
    {"PIX_WAVE_SPEED", 30, &P::pixWaveSpeed},
    {"ECHO_WAIT", 10, &P::echoWait},
    {"ECHO_DECALPHA", 8, &P::echoDecAlpha},
    {"ECHO_NUMBER", 0, &P::echoNumber},
    {"FLY_SPEED", 2, &P::flySpeed},
    {"FLY_DIR", 0, &P::flyDir},
    {"ROTATION_STEP", 20, &P::rotationStep},
    {"ROTATION_FOLLOWUP", 0, &P::rotationFollowup},
    {"ROTATION_WAIT", 50, &P::rotationWait},
    {"ROTATION_REPEAT", 1, &P::rotationRepeat},
    {"ZOOM_STEP", 80, &P::zoomStep},
    {"ZOOM_MAX", 3072, &P::zoomMax},
    {"ZOOM_MIN", 1024, &P::zoomMin},
    {"ZOOM_STOP", 1024, &P::zoomStop},
    {"ZOOM_FOLLOWUP", 0, &P::zoomFollowup},
    {"ZOOM_WAIT", 50, &P::zoomWait},
    {"ZOOM_RECALCULATEPOS", 0, &P::zoomRecalculatePos},
    {"ZOOM_REPEAT", 1, &P::zoomRepeat},
    {"TYPEWRITER_SPEED", 4, &P::typewriterSpeed},
    {"PARABOLIC_RADIUSDEC", 2, &P::parabolicRadiusDec},
    {"PARABOLIC_RADIUSSTEP", 10, &P::parabolicRadiusStep},
    {"PARABOLIC_RADIUSMAX", 300, &P::parabolicRadiusMax},
    {"PARABOLIC_RADIUSMIN", 0, &P::parabolicRadiusMin},
    {"PARABOLIC_RADIUSRND", 50, &P::parabolicRadiusRnd},
    {"PARABOLIC_STARTMIDDLE", 0, &P::parabolicStartMiddle},
    {"PARABOLIC_FALL", 1, &P::parabolicFall},
    {"PARABOLIC_HORIZONTAL", 0, &P::parabolicHorizontal},
};

// The index is the phase number, so phase 0 reads "time1" and "effect1".
const char* const kTimeKeys[kTextPhaseCount] = {"time1", "time2", "time3"};
const char* const kEffectKeys[kTextPhaseCount] = {"effect1", "effect2", "effect3"};

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The stored string is copied: the file may be cleared before the copy dies.
char* CopyOf(const IniFile& ini, const char* fallback, const char* key, const char* section) {
  // A default name is copied too, so the owner can free the result without knowing where it came
  // from.
  return DupString(ini.GetStringPtr(fallback, key, section));
}

}  // namespace

void TextEffectParams::Reset() {
  for (const ParamKey& k : kParamKeys) this->*k.field = k.fallback;
}

void TextEffectParams::Read(const IniFile& effects, const char* section) {
  // A key absent from the new section goes back to its default; nothing carries over from the
  // effect read before.
  for (const ParamKey& k : kParamKeys) this->*k.field = effects.GetInt(k.fallback, k.key, section);
  // For example -3 becomes 0 and 100 becomes 32.
  echoNumber = Clamp(echoNumber, 0, kMaxEchoes);
}

uint32_t ReadEffectFlags(const IniFile& effects, const char* section) {
  // A written -1 cannot be told from an absent key and reads as WAIT too.
  const int32_t value = effects.GetInt(-1, "effect", section);
  return value == -1 ? TextEffectFlag::WAIT : uint32_t(value);
}

TextAnimation::~TextAnimation() {
  MemFree(font);
  for (Phase& p : phases) MemFree(p.effect);
}

void TextAnimation::Read(const IniFile& anims, const char* section) {
  // section must not point at this object's own font or effect names: they are freed here and in
  // the loop while section is still needed. On the first read they are null.
  MemFree(font);
  font = CopyOf(anims, kDefaultTextFont, "font", section);
  extraCharDist = anims.GetInt(0, "ExtraCharDist", section);
  for (int i = 0; i < kTextPhaseCount; ++i) {
    phases[i].time = anims.GetInt(0, kTimeKeys[i], section);
    MemFree(phases[i].effect);
    phases[i].effect = CopyOf(anims, kNoTextEffect, kEffectKeys[i], section);
  }
}
