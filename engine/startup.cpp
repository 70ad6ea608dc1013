// Placeholder until the start-up and shutdown sequence lands.
#include "engine/host_hooks.h"

void EngineStartup() {}
void EngineShutdown() {}
