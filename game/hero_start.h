// How a new game starts: "Story\story.txt" names the start level and cell,
// the hero's statistics and name, and the quests and items the hero begins
// with (see the table in hero_start.cpp). The game's Start runs it once,
// before the new-game snapshot is saved. A missing file gives every
// default and the world's current level; names the story does not know
// are skipped.
#pragma once

class Layer;
class World;

// Sets up the world's hero from the start file and makes the start level
// the current one. With objectLayer the hero's sprite is attached there at
// the start cell (x 32 pixels); without, the hero is only placed. 1 when
// the item list reached "All" (the rest of it is not read), else 0.
int LoadHeroStart(World* world, Layer* objectLayer);
// The "All" start: money 1000 and, through Creature::AddItem (which stops
// at its cap), every item of every group whose category is below 7, in
// group and item order.
void GiveEveryItem(World* world);
