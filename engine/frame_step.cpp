// Placeholder until the frame loop lands: frames and events do nothing.
#include "engine/host_hooks.h"

void HostFrameStep() {}
void HostEvent() {}
