// The game's half of start-up and shutdown (GameStartup and GameShutdown,
// declared in engine/startup.h). Start-up makes the one screen surface; like
// the heap it is not released at shutdown, which only forgets it.
#pragma once

class VTPALMSURFACE;

// The surface made by start-up; null before it and after the shutdown.
VTPALMSURFACE* GameSurface();

// The emergency heap reserve that start-up creates, in bytes.
constexpr unsigned kHeapReserveBytes = 500000;
