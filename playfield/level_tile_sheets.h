// Preloading a level's tile sheets: before its blocks are built, every
// sheet the cells' backgrounds, tiles, decorations, shades, trees, walls and
// objects use is read into the bitmap cache (kept while unreferenced, when
// the cache keeps such bitmaps), so that building blocks reads no file.
// Animated objects and item icons are not preloaded. The distinct sheets
// of each kind are gathered first, so each is looked up once however many
// cells use it; sheets the tile cache already holds are skipped.
#pragma once

class MapLevel;
class World;

// Nothing for a level without cells. A missing sheet file is fatal.
void CollectLevelTileSheets(World* world, const MapLevel* level);
