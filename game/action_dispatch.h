// The script action dispatcher: the one place where the story script changes
// the game. Game::ExecuteAction finds the handler of the action's code in
// one constexpr table (codes without a row do nothing) and runs it over a
// ScriptStep; the rules the handlers share are pure functions here, pinned
// by tables in the tests.
//
// Operands are story data. Every UID is looked up and a miss does nothing;
// cells unpack as unsigned halves (x | y << 16) and are bounded by their
// level; texts may be null. Skipping a cut-scene makes no notice, no story
// text, wait, sleep or statistics screen, no sound and no sprites, and
// places people instead of walking them. Switches take effect at once
// (Application::SwitchState); a switch to a state that is not registered
// leaves no state current, so the draining state stops and the rest of the
// queue waits.
#pragma once

#include <cstdint>

class Action;
class Game;
class Hero;
class MapLevel;
class World;

// What a handler works on: the game, its world and hero, the action, and
// whether a cut-scene is being skipped.
struct ScriptStep {
  Game* game;
  World* world;
  Hero* hero;
  const Action* action;
  bool skipping;
};

using ActionHandler = void (*)(const ScriptStep& step);

struct ActionRoute {
  uint16_t code;
  ActionHandler run;
};

// The handler of that code, or null for a code that does nothing.
ActionHandler ActionHandlerOf(uint16_t code);

// ---- the shared rules ----

constexpr int32_t kScriptCellPixels = 32;

struct ScriptCell {
  int32_t x, y;
};
// x = low 16 bits, y = high 16 bits.
constexpr ScriptCell CellOf(uint32_t packed) { return {int32_t(packed & 0xFFFF), int32_t(packed >> 16)}; }
// As CellOf with bit 15 of x kept out (a flag there: 1282's wall, 1283/1285).
constexpr ScriptCell LowCellOf(uint32_t packed) { return {int32_t(packed & 0x7FFF), int32_t(packed >> 16)}; }
constexpr uint32_t PackCell(int32_t x, int32_t y) { return uint32_t(x & 0xFFFF) | uint32_t(y & 0xFFFF) << 16; }

// min(health + a, maximum), added without wrapping.
int32_t HealedHealth(int32_t health, uint32_t a, int32_t maximum);
// min(a, money) as unsigned values: what 260 takes.
uint32_t MoneyTaken(uint32_t a, int32_t money);
// The 529 reward before rounding: ((50 + draw) x maximum x 5) / 100 / 8,
// draw being 0..24, in 64 bits, saturated to the i32 range.
int32_t RawWorkReward(int32_t draw, int32_t maximumHealth);
// The cell the hero stands on for level travel (top-left pixels).
ScriptCell HeroTravelCell(int32_t x, int32_t y);
// The level after (previous false) or before it in its map's order, or null.
MapLevel* NeighbourLevel(const MapLevel* level, bool previous);
