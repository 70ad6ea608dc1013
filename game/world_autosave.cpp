#include "game/world.h"

// Save games are not written yet: nothing is saved.
int World::Autosave() { return 0; }
