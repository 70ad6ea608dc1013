/*
 * Holds the tables that drive the reading of action and effect files: which keys an effect type
 * has, which EffectParams field each one fills and what value stands in when it is absent.
 * EffectFile reads the type, picks the row of kEffectTypeKeys at that index and loops over its
 * integer and text tables, so the reading code needs no branch per type. Key tables may be shared
 * between types, and several types fill the same field with different fallbacks. The symbol tables
 * at the end let files use names for numbers.
 */
#include "combat/effect_keys.h"

#include "combat/combat_action.h"

namespace {

// Stores a pointer to member, so the one loop in ReadInts can fill any integer field. KEY("Speed",
// speed, 3) leaves speed at 3 when the file has no Speed line.
#define KEY(name, field, fallback) \
  { name, &EffectParams::field, fallback }
// The null name makes ReadInts store the value without a lookup, so a file cannot change it.
#define FIXED(field, value) \
  { nullptr, &EffectParams::field, value }

// Shared by the three PARTICLESYS types. Move decides how the Place points are used: at 0 the
// first one is a fixed origin offset, otherwise they form a path. Move without Nsteps gives a path
// of 0 steps, and the cue starts finishing on its first step.
constexpr EffectIntKey kParticleSysKeys[] = {
    KEY("Animate", animate, 0),          KEY("ChgAlpha", chgAlpha, 0),
    KEY("S", s, 0),                      KEY("GX", gx, 0),
    KEY("GY", gy, 0),                    KEY("TTL", ttl, 0),
    KEY("SpawnCount", spawnCount, 0),    KEY("P1", p1, 0),
    KEY("P2", p2, 0),                    KEY("P3", p3, 0),
    KEY("Speed", speed, 0),              KEY("Collect", collect, 0),
    KEY("CollectdistX", collectDistX, 50), KEY("CollectdistY", collectDistY, 50),
    KEY("Collectspeed", collectSpeed, 20), KEY("Collectdir", collectDir, 5),
    KEY("AlphaSpeed", alphaSpeed, 2),    KEY("From1point", from1Point, 0),
    KEY("NoSquare", noSquare, 1),        KEY("Bottom", bottom, -1),
    KEY("BottomOrientation", bottomOrientation, 0),
    KEY("Nsteps", nSteps, 0),            KEY("Move", move, 0),
};

// The trail of a DRAGONFLY: a spray with a life, and no floor.
#define TRAIL_KEYS(alphaSpeedDefault)                                                  \
  KEY("Animate", animate, 0), KEY("ChgAlpha", chgAlpha, 1), KEY("S", s, 10),           \
      KEY("GX", gx, 0), KEY("GY", gy, 0), KEY("TTL", ttl, 30),                         \
      KEY("SpawnCount", spawnCount, 1), KEY("P1", p1, 10), KEY("P2", p2, 20),          \
      KEY("P3", p3, 10), KEY("Speed", speed, 0), KEY("Collect", collect, 0),           \
      KEY("CollectdistX", collectDistX, 50), KEY("CollectdistY", collectDistY, 50),    \
      KEY("Collectspeed", collectSpeed, 20), KEY("Collectdir", collectDir, 5),         \
      KEY("AlphaSpeed", alphaSpeed, alphaSpeedDefault), KEY("From1point", from1Point, 0), \
      KEY("NoSquare", noSquare, 1), FIXED(bottom, -1), FIXED(bottomOrientation, 0)

// Nsteps is the length of the flight. At its fallback of 0 the head never flies and StepDragonfly
// goes straight to fading it out.
constexpr EffectIntKey kDragonflyKeys[] = {KEY("Nsteps", nSteps, 0), TRAIL_KEYS(2)};

// There is no Nsteps here: the circle object's MaxStep bounds the run. divy falls back to 2, while
// DivY in the snake table fills the same field with 1.
constexpr EffectIntKey kCirclePathKeys[] = {
    KEY("Count", count, 10),     KEY("MinRad1", minRad1, 60), KEY("MinRad2", minRad2, 10),
    KEY("MaxRad1", maxRad1, 60), KEY("MaxRad2", maxRad2, 10), KEY("ox", ox, 0),
    KEY("oy", oy, 0),            KEY("dx", dx, 10),           KEY("dy", dy, 1),
    KEY("DegStep", degStep, 10), KEY("RadStep", radStep, 1),  KEY("Maxstep", maxStep, 1),
    KEY("radchgspeed", radChgSpeed, 1), KEY("divy", divY, 2), TRAIL_KEYS(5),
};

// Serves SNAKE and SNAKEX. ox and oy are offsets from the cue's anchor: with the anchor at 100,
// 80, values of 5 and -10 start the snake at 105, 70. AlphaChg fills alphaChg, a different field
// from the chgAlpha that ChgAlpha fills for particles.
constexpr EffectIntKey kSnakeKeys[] = {
    KEY("Count", count, 10),           KEY("MinRad1", minRad1, 60),
    KEY("MinRad2", minRad2, 10),       KEY("MaxRad1", maxRad1, 60),
    KEY("MaxRad2", maxRad2, 10),       KEY("FollowUp", followUp, 10),
    KEY("ox", ox, 0),                  KEY("oy", oy, 0),
    KEY("dx", dx, 10),                 KEY("dy", dy, 1),
    KEY("Animate", animate, 1),        KEY("AlphaChg", alphaChg, 1),
    KEY("TTL", ttl, 0),                KEY("DegStep", degStep, 10),
    KEY("RadStep", radStep, 1),        KEY("Endall", endAll, 1),
    KEY("OrigoStepX", origoStepX, 1),  KEY("OrigoStepY", origoStepY, 1),
    KEY("OrigoSpeedX", origoSpeedX, 1), KEY("OrigoSpeedY", origoSpeedY, 1),
    KEY("DivSpeedX", divSpeedX, 0),    KEY("DivSpeedY", divSpeedY, 0),
    KEY("DivStepX", divStepX, 0),      KEY("DivStepY", divStepY, 0),
    KEY("DivMaxX", divMaxX, 0),        KEY("DivMaxY", divMaxY, 0),
    KEY("DivX", divX, 1),              KEY("DivY", divY, 1),
    KEY("Move", move, 1),              KEY("StartAll", startAll, 0),
    KEY("turnbackx", turnBackX, 1),    KEY("turnbacky", turnBackY, 1),
};

// REPEAT falls back to -1, so an absent key does not read like an explicit 0.
constexpr EffectIntKey kPixelWaveKeys[] = {
    KEY("PIX_WAVE_MAX", waveMax, 0), KEY("PIX_WAVE_FREQ", waveFreq, 0),
    KEY("PIX_WAVE_SPEED", waveSpeed, 0), KEY("REPEAT", repeat, -1),
};

constexpr EffectIntKey kPixelAuraKeys[] = {
    KEY("ALPHA_CHG", alphaChange, 1), KEY("ZOOM_CHG", zoomChange, 20), KEY("RED", red, 31),
    KEY("GREEN", green, 63),          KEY("BLUE", blue, 31),           KEY("SHRINK", shrink, 31),
    KEY("COLORIZE", colorize, 31),    KEY("ALPHASPEED", alphaSpeed, 5), KEY("ZOOM_MAX", zoomMax, 31),
};

// Fills the same colour fields as PIXELAURA, but under Red, Green and Blue instead of capitals.
constexpr EffectIntKey kAnimTrailKeys[] = {
    KEY("StartAlpha", startAlpha, 32), KEY("ChgAlpha", chgAlpha, 1), KEY("Paint", paint, 20),
    KEY("Red", red, 31),               KEY("Green", green, 63),       KEY("Blue", blue, 31),
};

constexpr EffectIntKey kColorChangerKeys[] = {
    KEY("Mode", mode, 255), KEY("Speed", speed, 255), KEY("Steps", steps, 255), KEY("Color", color, 255),
};

// Speed falls back to 5 here, to 255 for COLORCHANGER and to 0 for PARTICLESYS: a fallback belongs
// to the type, not to the field.
constexpr EffectIntKey kDizzyKeys[] = {
    KEY("Num", num, 5), KEY("Maxdist", maxDist, 5), KEY("Alpha", alpha, 10), KEY("Speed", speed, 5),
};

// Passed to EarthShake as its size: the fallback of 3 takes three finishing steps to calm down,
// and 0 or less shakes nothing.
constexpr EffectIntKey kEarthShakeKeys[] = {KEY("ShakeSize", shakeSize, 3)};

// MOVE is on by default, so StartGhost builds a path, but with Nsteps at 0 StepGhost never reads
// it and passes the offset 0, 0.
constexpr EffectIntKey kGhostKeys[] = {
    KEY("PIX_WAVE_MAX", waveMax, 0),     KEY("PIX_WAVE_FREQ", waveFreq, 0),
    KEY("PIX_WAVE_SPEED", waveSpeed, 0), KEY("HIDEORIGINAL", hideOriginal, 1),
    KEY("SPRITEPHASE", spritePhase, -1), KEY("WAVE", wave, 1),
    KEY("INSTANT", instant, 0),          KEY("MOVE", move, 1),
    KEY("Nsteps", nSteps, 0),
};

// Shared by MOVE, whose points are offsets from the cue's anchor, and LENSFLAIR, whose points are
// screen positions. With Nsteps at 0 both end on their first step, and MOVE leaves its target
// where it was.
constexpr EffectIntKey kPathKeys[] = {KEY("Nsteps", nSteps, 0)};

// ZoomMax fills glowZoomMax, not the zoomMax that PIXELAURA reads from ZOOM_MAX.
constexpr EffectIntKey kSpecialEffectKeys[] = {
    KEY("RED", red, 0),             KEY("GREEN", green, 0),          KEY("BLUE", blue, 0),
    KEY("AlphaStep", alphaStep, -1), KEY("ZoomMax", glowZoomMax, -1), KEY("ZoomStep", zoomStep, 100),
    KEY("Speed", speed, 3),         KEY("AlphaSpeed", alphaSpeed, 3),
};

// posx and posy go through LightningPosition with the layer's width and height; unlike a snake's
// ox and oy, they are not added to the cue's anchor.
constexpr EffectIntKey kLightningKeys[] = {
    KEY("MAXDX", maxDx, 60), KEY("posx", posX, 120), KEY("posy", posY, 0),
    KEY("red", red, 5),      KEY("green", green, 16), KEY("blue", blue, 18),
    KEY("repeat", repeat, 2), KEY("maxpause", maxPause, 2),
};

#undef TRAIL_KEYS
#undef FIXED
#undef KEY

// ReadTexts duplicates a fallback just like a text from the file, so the destructor can free the
// field either way.
constexpr EffectTextKey kSpriteText[] = {{"Sprite", &EffectParams::sprite, "kakukk"}};
constexpr EffectTextKey kBoltTexts[] = {
    {"Sprite1", &EffectParams::sprite1, "gfx\\light1.spr"},
    {"Sprite2", &EffectParams::sprite2, "gfx\\light2.spr"},
};

// Takes the array by reference to deduce its length; a plain pointer does not compile, which rules
// out a wrong count.
template <int N>
constexpr int CountOf(const EffectIntKey (&)[N]) {
  return N;
}
template <int N>
constexpr int CountOf(const EffectTextKey (&)[N]) {
  return N;
}

// Expands to two initialisers, the pointer and its count, so adding a key to a table updates its
// row by itself.
#define INTS(table) table, CountOf(table)
#define TEXTS(table) table, CountOf(table)
// With a count of 0 the loop in ReadTexts never follows the null pointer. RESIZESPRITE writes the
// same pair by hand for its integers.
#define NO_TEXTS nullptr, 0

}  // namespace

// Rows are picked by position, not by the name they begin with, so their order must be that of the
// EffectType numbers; two swapped rows would read each type with the other's keys. The last value
// tells EffectFile whether to read Place lines.
const EffectTypeKeys kEffectTypeKeys[] = {
    {"PARTICLESYS", INTS(kParticleSysKeys), TEXTS(kSpriteText), true},
    {"PIXELWAVE", INTS(kPixelWaveKeys), NO_TEXTS, false},
    {"PIXELAURA", INTS(kPixelAuraKeys), NO_TEXTS, false},
    {"DRAGONFLY", INTS(kDragonflyKeys), TEXTS(kSpriteText), true},
    {"ANIMTRAIL", INTS(kAnimTrailKeys), NO_TEXTS, false},
    {"COLORCHANGER", INTS(kColorChangerKeys), NO_TEXTS, false},
    {"RESIZESPRITE", nullptr, 0, NO_TEXTS, false},
    {"DIZZY", INTS(kDizzyKeys), NO_TEXTS, false},
    {"EARTHSHAKE", INTS(kEarthShakeKeys), NO_TEXTS, false},
    {"SNAKE", INTS(kSnakeKeys), TEXTS(kSpriteText), false},
    {"GHOST", INTS(kGhostKeys), NO_TEXTS, true},
    {"MOVE", INTS(kPathKeys), NO_TEXTS, true},
    {"SPECIALEFFECT", INTS(kSpecialEffectKeys), NO_TEXTS, false},
    {"LIGHTNING", INTS(kLightningKeys), TEXTS(kBoltTexts), false},
    {"LENSFLAIR", INTS(kPathKeys), NO_TEXTS, true},
    {"CIRCLEPATH", INTS(kCirclePathKeys), TEXTS(kSpriteText), false},
    {"SNAKEX", INTS(kSnakeKeys), TEXTS(kSpriteText), false},
    {"PARTICLESYSX", INTS(kParticleSysKeys), TEXTS(kSpriteText), true},
    {"PARTICLESYSX2", INTS(kParticleSysKeys), TEXTS(kSpriteText), true},
};
// Catches a missing or surplus row, but not rows in the wrong order.
static_assert(sizeof kEffectTypeKeys / sizeof kEffectTypeKeys[0] == size_t(EffectType::kCount),
              "one key table per effect type");

// After the name come the number of values, the zero-based position of the mask and that of the
// start, with -1 for none. Effect has 5 values, its mask at 4 and its start at 1; Sound has no
// target, so its start is at 0.
const ActionKey kActionKeys[kActionKeyCount] = {
    {"ShowResult", 1, -1, -1},
    {"Effect", 5, 4, 1},     // target, start, duration, effect name, mask
    {"Animation", 4, 3, 1},  // target, start, animation name, mask
    {"Sound", 4, 3, 0},      // start, volume, sound name, mask
};

#define SYMBOL(name, value) \
  { name, value, kIniHashUnset }

// Names for the target and mask values of the action lines above.
IniSymbolEntry kActionSymbols[] = {
    SYMBOL("ON_SPRITE1", ON_SPRITE1),
    SYMBOL("ON_SPRITE2", ON_SPRITE2),
    SYMBOL("PLAY_ALWAYS", PLAY_ALWAYS),
    SYMBOL("PLAY_SMALLDAMAGE", PLAY_SMALLDAMAGE),
    SYMBOL("PLAY_BIGDAMAGE", PLAY_BIGDAMAGE),
    SYMBOL(nullptr, 0),
};

// A new effect type needs an entry here as well as its key row, and the static_assert does not
// cover this table. The null name marks the end, so new symbols go above it.
IniSymbolEntry kEffectSymbols[] = {
    SYMBOL("PARTICLESYS", EffectType::PARTICLESYS),
    SYMBOL("PIXELWAVE", EffectType::PIXELWAVE),
    SYMBOL("PIXELAURA", EffectType::PIXELAURA),
    SYMBOL("DRAGONFLY", EffectType::DRAGONFLY),
    SYMBOL("ANIMTRAIL", EffectType::ANIMTRAIL),
    SYMBOL("COLORCHANGER", EffectType::COLORCHANGER),
    SYMBOL("RESIZESPRITE", EffectType::RESIZESPRITE),
    SYMBOL("DIZZY", EffectType::DIZZY),
    SYMBOL("EARTHSHAKE", EffectType::EARTHSHAKE),
    SYMBOL("SNAKE", EffectType::SNAKE),
    SYMBOL("GHOST", EffectType::GHOST),
    SYMBOL("MOVE", EffectType::MOVE),
    SYMBOL("SPECIALEFFECT", EffectType::SPECIALEFFECT),
    SYMBOL("LIGHTNING", EffectType::LIGHTNING),
    SYMBOL("LENSFLAIR", EffectType::LENSFLAIR),
    SYMBOL("CIRCLEPATH", EffectType::CIRCLEPATH),
    SYMBOL("SNAKEX", EffectType::SNAKEX),
    SYMBOL("PARTICLESYSX", EffectType::PARTICLESYSX),
    SYMBOL("PARTICLESYSX2", EffectType::PARTICLESYSX2),
    SYMBOL("GREY", GREY),
    SYMBOL("RED", RED),
    SYMBOL("GREEN", GREEN),
    SYMBOL("BLUE", BLUE),
    SYMBOL(nullptr, 0),
};

#undef SYMBOL
