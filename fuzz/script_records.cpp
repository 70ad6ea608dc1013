// Reads arbitrary bytes as the story script's nested records through
// RecordFile: an action list (count, then order keys and M_ACTION) followed
// by an M_EXPRESSION. Whatever the counts, codes and lengths say, every read
// stays inside the file, payloads are reached only where a code carries
// one, evaluation against a world answers without touching what is not
// there, and deleting what was read gives back all it took. Seeds:
// fuzz/corpus/fuzz_script_records/, written by tools/story's
// varnolt_script_seeds.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/vfs.h"
#include "fuzz/pool_file.h"
#include "engine/vfs_abi.h"
#include "game/action.h"
#include "game/expression.h"
#include "game/record_file.h"
#include "game/world.h"
#include "host/bound_module.h"

namespace {

volatile uint32_t gSink;  // keeps the evaluations from being optimised away

// Uses every part of an action that a reader of the queue would.
uint32_t Touch(World* world, const Action& action) {
  uint32_t sum = uint32_t(action.RefersTo(action.a)) + uint32_t(action.RefersTo(action.b));
  if (const char* text = action.Text()) sum += uint32_t(strlen(text));
  if (const Expression* e = action.GetExpression()) sum += uint32_t(e->Evaluate(world));
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::BoundModule module(16u << 20);
  static World* world = [] {
    VfsMount();
    gFileSystem = new FileSystem;
    return new World;
  }();
  WriteFuzzPoolFile("fuzz.rec", data, size);
  const uint32_t before = HeapAllocated();
  uint32_t sum = 0;
  {
    RecordFile file;
    if (file.OpenRead("fuzz.rec") == 1) {
      ActionList actions;
      ReadActionList(&file, &actions, Action::kPayloadOwnedText);
      Expression expression;
      expression.Read(&file);
      for (int i = 0; i < actions.Count(); ++i) sum += Touch(world, *actions.At(i));
      sum += uint32_t(expression.Evaluate(world)) + uint32_t(expression.RefersTo(sum));
      file.Close();
    }
  }
  if (HeapAllocated() != before || HeapVerify() != 0) __builtin_trap();
  gSink = sum;
  return 0;
}
