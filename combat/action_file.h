// Reading an action file ("actions\<name>.txt", section [name]) into the
// cues of a CombatAction: ShowResult (20), and the Effect, Animation and
// Sound lines in file order, each kept when its mask plays for the wanted
// mask. A missing file reads as an empty one. Start frames below 0 read as
// 0, volumes are kept within 0..255, names are whole heap copies; at most
// kMaxCueLines lines of each key are read.
#pragma once

#include <cstdint>

#include "combat/combat_action.h"

constexpr int32_t kMaxCueLines = 256;

// Fills showResult, latestStart and the three cue arrays of `action`
// (whose other fields the caller sets). pose is a HeroPose, -1 for none.
void ReadActionFile(const char* name, int32_t wanted, int32_t pose, CombatAction* action);
// Frees the cue arrays and their names; the effects' objects must be gone.
void FreeActionCues(CombatAction* action);
