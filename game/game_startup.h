// The game's half of start-up and shutdown (GameStartup and GameShutdown,
// declared in engine/startup.h). Start-up makes the one screen surface,
// which lives until the heap is laid again by the next command 1: the
// surface, like the heap, is not released at shutdown.
#pragma once

class VTPALMSURFACE;

// The surface made by the latest start-up, or null before one ran.
VTPALMSURFACE* GameSurface();

// The emergency heap reserve that start-up creates, in bytes.
constexpr unsigned kHeapReserveBytes = 500000;
