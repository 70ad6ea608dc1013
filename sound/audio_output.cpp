// Audio output to the launcher. Until the sound manager lands there is no
// output: the poll after every command does nothing.
#include "engine/host_hooks.h"

void SoundPoll() {}
