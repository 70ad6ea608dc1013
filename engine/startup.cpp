// EngineStartup and EngineShutdown: the engine's own globals around the
// game's start-up and shutdown. Runs after HostInit has laid the heap,
// mounted the file layer and installed the out-of-memory handler.
#include "engine/startup.h"

#include "engine/file_system.h"
#include "engine/host_hooks.h"
#include "engine/local_text.h"
#include "gfx/resource_caches.h"

namespace {
// The data archive first, then the native source.
void CreateFileSystem() { gFileSystem = new FileSystem; }

void DeleteFileSystem() {
  if (gFileSystem == nullptr) return;
  gFileSystem->Shutdown();
  delete gFileSystem;
  gFileSystem = nullptr;
}

void DeleteLocalText() {
  delete gLocalText;
  gLocalText = nullptr;
}
}  // namespace

void EngineStartup() {
  CreateFileSystem();
  CreateResourceCaches(gFileSystem);  // keep-unreferenced off until the game's start-up
  gLocalText = new LocalText;         // loads "local.txt"; a missing one leaves it empty
  GameStartup();
}

void EngineShutdown() {
  GameShutdown();
  DeleteLocalText();
  DeleteFileSystem();
  DestroyResourceCaches();
}
