// The command handlers and the hooks that the entry's dispatch calls. Each is
// defined by the subsystem that owns it; the dispatch knows only these names.
#pragma once

#include <cstddef>

void HostQuery();
void HostInit();
void HostFrameStep();    // the seven-phase frame
// The next frame step is a logic phase again: a start after a run that
// ended mid-frame (a quit request) begins its frames from the first phase.
void ResetFrameSteps();
void HostEvent();        // one pen, key or redraw event
void HostShutdown();
void HostReleasePool();  // file layer
void HostReloadPool();   // file layer

void VfsMount();         // file layer: binds the archives and loads the pool
void EngineStartup();    // start-up sequence
void EngineShutdown();   // shutdown sequence
void SoundPoll();        // sound output, after every command

// Installed by HostInit as the heap's out-of-memory handler.
void* OnOutOfMemory(size_t n);
