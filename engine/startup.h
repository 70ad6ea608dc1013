// The two halves of command 1's build-up and command 4's tear-down. The
// engine half (engine/startup.cpp) owns the file system, both resource caches
// and the localised text; it runs the game's half in between, which the game
// defines (game/game_startup.cpp) and which owns everything drawn on screen.
#pragma once

// After the file system, the caches and LocalText exist; 1 when done. A
// missing mandatory file ends in the fatal "Failed to open file" message.
int GameStartup();
// Before the engine half deletes them; 1 when done.
int GameShutdown();
