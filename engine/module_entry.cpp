// ModuleEntry and the command dispatch: the module's whole face to the
// launcher. Each command runs on the launcher-provided stack, one at a time.
#include "engine/launcher_abi.h"

#include "engine/heap.h"
#include "engine/host_addr.h"
#include "engine/host_hooks.h"
#include "engine/launcher.h"

extern "C" void VarnoltCallOnStack(void* top, void (*fn)(void*), void* arg);

namespace {
struct EntryArgs {
  void* handle;
  uint32_t* hostBlock;
  HostCallback callback;
};

bool gInCommand = false;

using Handler = void (*)();
const Handler kHandlers[kHostCommandCount] = {
    HostQuery, HostInit, HostFrameStep, HostEvent,
    HostShutdown, HostReleasePool, HostReloadPool,
};

void HostDispatch(void* raw) {
  const EntryArgs* args = static_cast<const EntryArgs*>(raw);
  LauncherBind(args->handle, args->hostBlock, args->callback);
  const uint32_t command = args->hostBlock[kHostWordCommand];
  // The launcher sends no other value; anything else does nothing.
  if (command < kHostCommandCount) kHandlers[command]();
  SoundPoll();
}

void* StackTopOf(uint32_t* hostBlock) {
  SetArenaBase(reinterpret_cast<uint8_t*>(hostBlock) - kHostBlockOffset);
  uint8_t* globals = static_cast<uint8_t*>(HostPtr(hostBlock[kHostWordGlobals]));
  return globals ? HostPtr(LoadLE32(globals + eg::kStackTop)) : nullptr;
}
}  // namespace

extern "C" int32_t ModuleEntry(void* handle, uint32_t* hostBlock, HostCallback callback) {
  if (gInCommand || hostBlock == nullptr) return 1;  // commands never nest
  gInCommand = true;
  EntryArgs args{handle, hostBlock, callback};
#if defined(VARNOLT_STACK_SWITCH) && (defined(__x86_64__) || defined(__aarch64__))
  if (void* top = StackTopOf(hostBlock)) {
    VarnoltCallOnStack(top, HostDispatch, &args);
  } else {
    HostDispatch(&args);
  }
#else
  (void)StackTopOf;
  HostDispatch(&args);
#endif
  gInCommand = false;
  return 0;
}

void HostQuery() {
  uint32_t* words = HostBlockWords();
  words[kHostWordPoint] = ByteSwap32(kSoundCallbackToken);
  words[kHostWordEvent] = eg::kSize;
}

void HostInit() {
  ResetFrameSteps();
  HeapInit();
  VfsMount();
  SetOutOfMemoryHandler(OnOutOfMemory);
  EngineStartup();
}

void HostShutdown() { EngineShutdown(); }

void* OnOutOfMemory(size_t n) {
  // Uninstalled meanwhile, so that the inner allocation goes on to the
  // reserve and the critical error instead of coming back here.
  SetOutOfMemoryHandler(nullptr);
  PurgeResourceCaches();
  void* block = MemAlloc(n);
  SetOutOfMemoryHandler(OnOutOfMemory);
  return block;
}
