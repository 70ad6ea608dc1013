// Placeholder until the virtual file layer lands.
#include "engine/host_hooks.h"

void VfsMount() {}
void HostReleasePool() {}
void HostReloadPool() {}
