/*
 * Supplies the default behaviour of a mode, so that a subclass overrides just the operations it
 * needs; an unhandled transition reports 0.
 */
#include "engine/game_state.h"

#include <cstring>

#include "engine/heap.h"

GameState::~GameState() { MemFree(name_); }

void GameState::Enter(intptr_t) {}
void GameState::Leave(const char*) {}
void GameState::Reserved1() {}
void GameState::Reserved2() {}
void GameState::Tick() {}
void GameState::FrameTick() {}
void GameState::OnPen(int32_t, int32_t, int32_t) {}
void GameState::OnKey(int32_t, int32_t, int32_t) {}
int32_t GameState::OnTransition(int32_t, intptr_t, intptr_t, intptr_t) { return 0; }

// A state without a name matches nothing, and case counts.
bool StateIsNamed(const GameState* state, const char* name) {
  return state != nullptr && state->Name() != nullptr && strcmp(state->Name(), name) == 0;
}
