// The fourteen named states of the game, in the order the Game registers
// them. Each class comes from the folder that builds it, which sets its
// factory before the Game is made; the Game registers only the states
// whose factory is set, so switching to any other name leaves the current
// state and enters nothing.
#pragma once

class GameState;
class TalkingStateBase;
class WalkingStateBase;

constexpr int kGameStateCount = 14;
constexpr int kTalkingStateIndex = 4;
extern const char* const kGameStateNames[kGameStateCount];  // "Walking" first

using StateFactory = GameState* (*)();
using WalkingStateFactory = WalkingStateBase* (*)();
using TalkingStateFactory = TalkingStateBase* (*)();

// index 1..13 of kGameStateNames; null forgets the class. Others do nothing.
void SetStateFactory(int index, StateFactory make);
StateFactory GetStateFactory(int index);
// The walking state, which the Game keeps typed.
void SetWalkingStateFactory(WalkingStateFactory make);
WalkingStateFactory GetWalkingStateFactory();
// The talking state, which the Game keeps typed; set, it is registered as
// "Talking" in place of the plain factory of that index.
void SetTalkingStateFactory(TalkingStateFactory make);
TalkingStateFactory GetTalkingStateFactory();
