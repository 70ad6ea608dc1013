// Reads arbitrary bytes as a run of M_ITEMGROUP records through RecordFile,
// as the item split files hold them, until a group fails or the file ends.
// Whatever the counts, lengths and values say, every read stays inside the
// file, every item comes out in its ranges, a group that fails leaves
// nothing registered, the shop's and inventory's operations on the items
// answer, and deleting the world gives back all it took. Seeds:
// fuzz/corpus/fuzz_item_groups/, written by tools/story's varnolt_item_seeds.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/vfs.h"
#include "engine/vfs_abi.h"
#include "fuzz/pool_file.h"
#include "game/item.h"
#include "game/record_file.h"
#include "game/string_pool.h"
#include "game/world.h"
#include "host/bound_module.h"

namespace {

volatile uint32_t gSink;  // keeps the descriptions from being optimised away

bool InRange(const Item& item) {
  return item.tier >= 1 && item.tier <= 12 && item.kind >= kItemWeapon && item.kind <= kItemQuest &&
         item.price >= 0 && item.price <= kItemPriceMax && item.uses >= 1 &&
         item.uses <= kItemUsesUnlimited && item.subtype <= 5 && item.knowledge <= 50 &&
         item.value13 <= 100 && item.value14 <= 100 && item.flag16 <= 1 && item.keep <= 1 &&
         item.noPrice <= 1 && item.description != nullptr && item.text9 != nullptr;
}

// Reads groups until one fails; the index count each must leave.
int ReadGroups(RecordFile* file, World* world) {
  int registered = 0;
  while (file->BytesLeft() > 0) {
    ItemGroup* group = new ItemGroup;
    const int before = world->Index().Count();
    if (!group->Read(file)) {
      if (world->Index().Count() != before) __builtin_trap();
      delete group;
      break;
    }
    world->ItemGroups().Add(group);
    registered += 1 + group->items.Count();
  }
  return registered;
}

// Uses every item as the shop and the inventory would.
uint32_t Touch(World* world, const Item& item) {
  if (!InRange(item)) __builtin_trap();
  char* line = world->DescribeItem(item.Uid(), 0);
  uint32_t sum = uint32_t(strlen(line));
  MemFree(line);
  sum += uint32_t(world->GiveItem(item.Uid())) + uint32_t(world->TakeItem(item.Uid()));
  return sum;
}

uint32_t TouchAll(World* world) {
  uint32_t sum = 0;
  for (int g = 0; g < world->ItemGroups().Count(); ++g) {
    const PtrArray<Item>& items = world->ItemGroups().At(g)->items;
    for (int i = 0; i < items.Count(); ++i) sum += Touch(world, *items.At(i));
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(16u << 20);
  MountFilesOnce();
  WriteFuzzPoolFile("fuzz.itm", data, size);
  const uint32_t before = HeapAllocated();
  StringPool::Create();
  World* world = new World;
  uint32_t sum = 0;
  {
    RecordFile file;
    file.SetOwner(world);
    if (file.OpenRead("fuzz.itm") == 1) {
      const int registered = ReadGroups(&file, world);
      file.Close();
      if (world->Index().Count() != registered) __builtin_trap();
      sum = TouchAll(world);
    }
  }
  delete world;
  StringPool::Destroy();
  if (HeapAllocated() != before || HeapVerify() != 0) __builtin_trap();
  gSink = sum;
  return 0;
}
