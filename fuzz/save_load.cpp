// Loads arbitrary bytes as a save game into a played world (the world of
// tests/support/save_world.h). A load that fails must leave the world as it
// was: it saves byte for byte what it saved before. A load that succeeds
// must give a world whose save loads again to the same bytes (the second
// load changes nothing more). Either way the heap stays intact (the pool
// keeps what the saves wrote, so its balance is not compared).
// Seeds: fuzz/corpus/fuzz_save_load/ (saves of that world, written by the
// save tests).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "fuzz/fuzz_module.h"
#include "game/string_pool.h"
#include "game/world.h"
#include "tests/support/save_world.h"

namespace {

std::string PoolBytes(const char* name) {
  void* buffer = nullptr;
  uint32_t size = 0;
  if (gFileSystem->Source(FileSystem::kNativeSource)->LoadFile(name, &buffer, &size) != 0) return "";
  std::string bytes(static_cast<const char*>(buffer), size);
  MemFree(buffer);
  return bytes;
}

std::string SavedBytes(World* world, const char* name) {
  if (world->SaveGame(name) != 1) __builtin_trap();  // the played world always fits
  return PoolBytes(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzModule module(16u << 20);
  module.Start();
  FuzzModule::AddFile("savegame\\fuzz.dat", data, size);
  const bool ended = module.Guarded([&] {
    FuzzModule::StartFiles();
    StringPool::Create();
    World* world = new World;
    saveworld::BuildSaveWorld(world);
    saveworld::PlaySaveWorld(world);
    const std::string before = SavedBytes(world, "savegame\\before.dat");
    if (world->LoadGame("savegame\\fuzz.dat") == 0) {
      if (SavedBytes(world, "savegame\\after.dat") != before) __builtin_trap();
    } else {
      const std::string loaded = SavedBytes(world, "savegame\\loaded.dat");
      if (world->LoadGame("savegame\\loaded.dat") != 1) __builtin_trap();
      if (SavedBytes(world, "savegame\\again.dat") != loaded) __builtin_trap();
    }
    delete world;
    StringPool::Destroy();
    FuzzModule::EndFiles();
  });
  if (ended && HeapVerify() != 0) __builtin_trap();
  return 0;
}
