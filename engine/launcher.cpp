#include "engine/launcher.h"

#include "engine/host_addr.h"

namespace hostaddr_detail {
uint8_t* gArenaBase = nullptr;
}

namespace {
struct LauncherState {
  void* handle = nullptr;
  uint32_t* hostBlock = nullptr;
  HostCallback callback = nullptr;
};
LauncherState gLauncher;

// Launcher routines take one argument word holding 1, as the 68K stack would.
const uint8_t kRoutineArgs[4] = {1, 0, 0, 0};
}  // namespace

void LauncherBind(void* handle, uint32_t* hostBlock, HostCallback callback) {
  gLauncher.handle = handle;
  gLauncher.hostBlock = hostBlock;
  gLauncher.callback = callback;
  SetArenaBase(reinterpret_cast<uint8_t*>(hostBlock) - kHostBlockOffset);
}

uint32_t* HostBlockWords() { return gLauncher.hostBlock; }

uint8_t* Globals() {
  if (gLauncher.hostBlock == nullptr) return nullptr;
  return static_cast<uint8_t*>(HostPtr(gLauncher.hostBlock[kHostWordGlobals]));
}

uint32_t GlobalU32(uint32_t offset) { return LoadLE32(Globals() + offset); }
int32_t GlobalI32(uint32_t offset) { return static_cast<int32_t>(GlobalU32(offset)); }
uint32_t GlobalBE32(uint32_t offset) { return LoadBE32(Globals() + offset); }
void SetGlobalU32(uint32_t offset, uint32_t value) { StoreLE32(Globals() + offset, value); }
void SetGlobalBE32(uint32_t offset, uint32_t value) { StoreBE32(Globals() + offset, value); }

char DisplayModeLetter() {
  const uint8_t* record = static_cast<const uint8_t*>(HostPtr(GlobalU32(eg::kDisplayRecord)));
  return record ? static_cast<char>(record[eg::kDisplayModeByte]) : 0;
}

uint32_t CallLauncher(uint32_t selector, const void* args, uint32_t argSize) {
  // The guard: on the handheld this swaps r8-r12 between the module's and
  // the launcher's values. The SysV and AAPCS64 ABIs preserve callee-saved
  // registers themselves, so here the call is direct.
  if (gLauncher.callback == nullptr) return 0;
  return gLauncher.callback(gLauncher.handle, selector, args, argSize);
}

uint32_t TickCount() { return CallLauncher(kTrapTimGetTicks, nullptr, 0); }

void DelayMs(uint32_t ms) {
  const uint32_t target = TickCount() * 10u + ms;
  // Signed difference, so that a wrap of the tick count cannot hang us.
  while (static_cast<int32_t>(TickCount() * 10u - target) < 0) {
  }
}

void HostLockReserve() { CallLauncher(kTrapMemSemaphoreReserve, kRoutineArgs, 4); }
void HostLockRelease() { CallLauncher(kTrapMemSemaphoreRelease, kRoutineArgs, 4); }

void HostCallService(int kind) {
  const uint32_t selector = GlobalU32(kind == 0 ? eg::kRoutineArchive : eg::kRoutineChunk);
  CallLauncher(selector, kRoutineArgs, 4);
}

void HostPictureShown() { CallLauncher(kSelectorPictureShown, nullptr, 0); }

void LeaveRequest(uint32_t request) { gLauncher.hostBlock[kHostWordCommand] = request; }
void RequestQuit() { LeaveRequest(kRequestQuit); }
