// The records of the action player: one CombatAction per action being
// played, each with its effect, animation and sound cues, and the keywords
// of action and effect files. Actions live in the ActionPlayer's array by
// value; each owns its cue arrays, its cues' names (heap copies, never cut)
// and whatever the running effect cues hold. Sprites and layers are not
// owned. Frames count Updates of the player; anchors are layer pixels.
#pragma once

#include <cstdint>

#include "engine/ini_file.h"

class EffectObject;
class ParticleEffect;
class CircleEffect;
class EarthShake;
class Layer;
class MovePath;
class Sprite;

// CueState: where a cue is.
constexpr int32_t kCueWaiting = 0;    // before its start frame
constexpr int32_t kCueRunning = 1;
constexpr int32_t kCueFinishing = 100;  // winding down; an effect lets go of its object
constexpr int32_t kCueDone = 200;

// CueTarget keywords.
constexpr int32_t ON_SPRITE1 = 0;  // the action's sprite1 (in combat the actor)
constexpr int32_t ON_SPRITE2 = 1;  // its sprite2 (the one acted on)

// PlayMask keywords.
constexpr int32_t PLAY_ALWAYS = 1;
constexpr int32_t PLAY_SMALLDAMAGE = 2;
constexpr int32_t PLAY_BIGDAMAGE = 4;

// The digit a HeroPose (0..5) adds to the animations "Damage" and "Back"
// played on ON_SPRITE2 (pose 4 and poses outside add none).
constexpr const char* kPoseDigits[] = {"1", "2", "4", "3", "", "5"};
constexpr int32_t kPoseDigitCount = 6;

// EffectType: the Type key of an effect file (default PIXELWAVE).
namespace EffectType {
constexpr int32_t PARTICLESYS = 0;
constexpr int32_t PIXELWAVE = 1;
constexpr int32_t PIXELAURA = 2;
constexpr int32_t DRAGONFLY = 3;
constexpr int32_t ANIMTRAIL = 4;
constexpr int32_t COLORCHANGER = 5;
constexpr int32_t RESIZESPRITE = 6;
constexpr int32_t DIZZY = 7;
constexpr int32_t EARTHSHAKE = 8;
constexpr int32_t SNAKE = 9;
constexpr int32_t GHOST = 10;
constexpr int32_t MOVE = 11;
constexpr int32_t SPECIALEFFECT = 12;
constexpr int32_t LIGHTNING = 13;
constexpr int32_t LENSFLAIR = 14;
constexpr int32_t CIRCLEPATH = 15;
constexpr int32_t SNAKEX = 16;
constexpr int32_t PARTICLESYSX = 17;
constexpr int32_t PARTICLESYSX2 = 18;
constexpr int32_t kCount = 19;  // 19 and above (and below 0) make nothing
}  // namespace EffectType

// EffectColour keywords (in effect files beside the types).
constexpr int32_t GREY = 0;
constexpr int32_t RED = 1;
constexpr int32_t GREEN = 2;
constexpr int32_t BLUE = 3;

// The symbols an action file is read with, and those of an effect file.
extern IniSymbolEntry kActionSymbols[];
extern IniSymbolEntry kEffectSymbols[];

struct EffectCue {
  int32_t target;    // CueTarget
  int32_t type;      // EffectType, read when the cue starts
  int32_t state;     // CueState
  int32_t start;     // frame, at least 0
  int32_t duration;  // frames (0 or more) or combat rounds (negative)
  char* name;        // the effect file's name
  // While the effect runs.
  int32_t nSteps;           // path steps, 0..32767
  int32_t step;             // path position, counting up from 0
  int32_t circleStep;       // CIRCLEPATH's counter
  int32_t finishingFrames;  // steps taken while finishing (the watchdog's count)
  uint8_t forgotten;        // its target sprite went away: freed at the next step
  EarthShake* shake;        // EARTHSHAKE: the saved places
  Sprite* head;             // DRAGONFLY's head, on the reference layer
  Sprite* light;            // LENSFLAIR's light, on the reference layer
  MovePath* path;
  ParticleEffect* particles;
  CircleEffect* circle;
  EffectObject* object;     // the one object of the other kinds
};

struct AnimationCue {
  int32_t target;  // CueTarget
  int32_t state;   // CueState
  int32_t start;
  char* name;      // the sprite animation's name, with a pose digit added
  uint8_t holds;   // it started a loop without an intro: it runs while the sprite animates
};

struct SoundCue {
  int32_t start;
  int32_t state;   // starts running, done once played
  int32_t volume;  // 0..255
  char* wav;
};

struct CombatAction {
  int32_t frame;  // 0 when added, + 1 per Update
  int32_t effectCount;
  EffectCue* effects;
  int32_t x1, y1, x2, y2;  // top-left corners of sprite1 and sprite2 when added
  int32_t id;
  int32_t showResult;   // the frame of the move's result
  int32_t latestStart;  // the latest animation start, 0 without any
  int32_t animationCount;
  AnimationCue* animations;
  int32_t soundCount;
  SoundCue* sounds;
  Sprite* sprite1;
  Sprite* sprite2;
  Layer* referenceLayer;
};
