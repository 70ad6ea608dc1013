// The module's view of the launcher: the HostBlock and EngineGlobals of the
// latest call, the callback with its guard, and the small services built on
// it (tick count, delay, lock, launcher routines, quit request). Everything
// here is valid only while a command runs.
#pragma once

#include <cstdint>

#include "engine/launcher_abi.h"

// Stored again on every call by HostDispatch.
void LauncherBind(void* handle, uint32_t* hostBlock, HostCallback callback);

uint32_t* HostBlockWords();
uint8_t* Globals();  // null before the first call

// EngineGlobals fields by offset: native order, and the launcher's big-endian.
uint32_t GlobalU32(uint32_t offset);
int32_t GlobalI32(uint32_t offset);
uint32_t GlobalBE32(uint32_t offset);
void SetGlobalU32(uint32_t offset, uint32_t value);
void SetGlobalBE32(uint32_t offset, uint32_t value);

// The millisecond clock that the launcher keeps current at offset 44.
inline uint32_t ClockMs() { return GlobalU32(eg::kClockMs); }
// The display-mode letter of the launcher's display record; 0 without one.
char DisplayModeLetter();

// The one way into the launcher. Around the call the launcher's execution
// context is live and the module's is restored afterwards.
uint32_t CallLauncher(uint32_t selector, const void* args, uint32_t argSize);

uint32_t TickCount();      // PalmOS ticks, 100 per second
void DelayMs(uint32_t ms); // busy-waits on the tick count
void HostLockReserve();
void HostLockRelease();
// Runs launcher routine 0 (archive bytes) or 1 (chunk bytes); the caller has
// filled the request words; the answer's address is then at offset 10636.
void HostCallService(int kind);
// Tells the launcher that a new picture stands in the frame buffer.
void HostPictureShown();

void RequestQuit();
void LeaveRequest(uint32_t request);  // writes word 0 of the HostBlock
