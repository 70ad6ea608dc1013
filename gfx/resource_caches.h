// The two global resource caches and their life: created by the engine
// start-up over the file system (keep-unreferenced off), purged by the game
// and by the heap's out-of-memory handler (definitions first, since a
// definition holds its bitmap), cleared and deleted at shutdown.
#pragma once

class BitmapCache;
class FileSystem;
class SpriteDefCache;

extern BitmapCache* gBitmapCache;
extern SpriteDefCache* gSpriteDefCache;

// Creates both caches and registers PurgeGfxCaches as the heap's cache purger.
void CreateResourceCaches(FileSystem* fileSystem);
// Clears and deletes both (definitions first) and unregisters the purger.
void DestroyResourceCaches();
// Purges the SpriteDefCache, then the BitmapCache; allocates nothing.
void PurgeGfxCaches();
