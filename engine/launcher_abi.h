// The wire contract between the launcher and the module: the five-word
// HostBlock, the offsets of EngineGlobals, the commands, the requests and the
// callback selectors. This is the only module header the launcher includes.
// Every "address" here is a 32-bit launcher address (an offset into the
// launcher's arena on a 64-bit host); widths and offsets are binding.
#pragma once

#include <cstdint>

// HostBlock: five little-endian words, owned by the launcher.
enum HostWord : uint32_t {
  kHostWordCommand = 0,  // in: the command; out: a HostRequest, if one was left
  kHostWordEvent = 1,    // command 3 in: event word; command 0 out: globals size
  kHostWordPoint = 2,    // command 3 in: pen point; command 0 out: callback token
  kHostWordSpare = 3,
  kHostWordGlobals = 4,  // launcher address of EngineGlobals, on every call
  kHostBlockWords = 5,
};

// The HostBlock lies this far into the launcher's arena; the page below it is
// reserved, so the arena base is always HostBlock address - kHostBlockOffset.
constexpr uint32_t kHostBlockOffset = 4096;

enum HostCommand : uint32_t {
  kCmdQuery = 0,
  kCmdInit = 1,
  kCmdFrameStep = 2,
  kCmdEvent = 3,
  kCmdShutdown = 4,
  kCmdReleasePool = 5,
  kCmdReloadPool = 6,
  kHostCommandCount = 7,
};

enum HostRequest : uint32_t {
  kRequestQuit = 0x10001,
  kRequestFileClosed = 0x10002,
  kRequestHeroHit = 0x10003,
};

// Command 3's event word (HostBlock word 1). A pen event carries its point in
// word 2: x in the low 16 bits, y in the high 16 bits.
enum HostEventWord : uint32_t {
  kEventPen = 0x10000,     // | pen subtype
  kEventKey = 0x20000,     // | launcher key code, | kEventKeyPressed when down
  kEventRedraw = 0x40000,
  kEventKeyPressed = 0x8000,
  kEventKeyCodeMask = 0x7FFF,
  kPenSubtypeDown = 1,
  kPenSubtypeUp = 2,
  kPenSubtypeMove = 4,
};

// EngineGlobals offsets. "BE" fields are written by the launcher's 68K side
// and are big-endian; the rest are in the module's byte order.
namespace eg {
constexpr uint32_t kSize = 10652;
constexpr uint32_t kFrameBuffer = 4;
constexpr uint32_t kScreenWidth = 8;
constexpr uint32_t kScreenHeight = 12;
constexpr uint32_t kStackTop = 36;
constexpr uint32_t kClockMs = 44;
constexpr uint32_t kSoundBlock = 48;
constexpr uint32_t kRegionCountBE = 52;
constexpr uint32_t kRegionStartBE = 60;   // + 16 * i
constexpr uint32_t kRegionSizeBE = 68;    // + 16 * i
constexpr uint32_t kRegionStride = 16;
constexpr uint32_t kMaxRegions = 20;
constexpr uint32_t kSoundMode = 376;
constexpr uint32_t kArchiveExe = 380;
constexpr uint32_t kArchiveData = 2156;
constexpr uint32_t kArchiveDescriptorSize = 1776;
constexpr uint32_t kDisplayRecord = 3932;
constexpr uint32_t kDisplayModeByte = 19;  // within the display record
constexpr uint32_t kFilePool = 3940;
constexpr uint32_t kPoolEntrySize = 52;
constexpr uint32_t kPoolEntries = 128;
constexpr uint32_t kStepX = 10604;
constexpr uint32_t kStepY = 10608;
constexpr uint32_t kRotation = 10612;
constexpr uint32_t kRoutineArchive = 10628;
constexpr uint32_t kRoutineChunk = 10632;
constexpr uint32_t kRoutineAnswer = 10636;
constexpr uint32_t kRequestOffsetBE = 10640;
constexpr uint32_t kRequestCountBE = 10644;
constexpr uint32_t kRequestHandle = 10648;

// The last region record ends right where the sound mode begins.
static_assert(kRegionSizeBE + kRegionStride * (kMaxRegions - 1) + 4 <= kSoundMode);
static_assert(kArchiveExe == kSoundMode + 4);
static_assert(kArchiveData == kArchiveExe + kArchiveDescriptorSize);
static_assert(kDisplayRecord == kArchiveData + kArchiveDescriptorSize);
static_assert(kFilePool == kDisplayRecord + 8);
static_assert(kFilePool + kPoolEntries * kPoolEntrySize <= kStepX);
static_assert(kStepY == kStepX + 4 && kRotation == kStepY + 4);
static_assert(kRoutineChunk == kRoutineArchive + 4 && kRoutineAnswer == kRoutineChunk + 4);
static_assert(kRequestOffsetBE == kRoutineAnswer + 4 && kRequestCountBE == kRequestOffsetBE + 4);
static_assert(kRequestHandle == kRequestCountBE + 4 && kRequestHandle + 4 == kSize);
static_assert(kSize % 4 == 0);
}  // namespace eg

// Selectors below 0x1000 are PalmOS trap numbers minus 0xA000; the others
// are launcher routines, which here are tokens the launcher resolves.
enum HostSelector : uint32_t {
  kTrapMemSemaphoreReserve = 60,
  kTrapMemSemaphoreRelease = 61,
  kTrapTimGetTicks = 247,
  kFirstRoutineSelector = 0x1000,
  // Not a handheld routine: where the critical-error screen hands control
  // to the launcher instead of spinning. Arguments: a HaltArgs.
  kSelectorHalt = 0x7FFF0000,
  // Not a handheld routine either: the module has just copied a picture into
  // the frame buffer. On the handheld the frame buffer is the screen and
  // shows it by itself; a launcher with a screen of its own shows it now.
  // No arguments.
  kSelectorPictureShown = 0x7FFF0001,
};

struct HaltArgs {
  int32_t code;
  const char* line1;
  const char* line2;
};

// Word 2 of the query answer: stands for the module's SoundStreamCallback,
// which a 64-bit code address cannot fit. Launchers map it to the function.
constexpr uint32_t kSoundCallbackToken = 0x534E4443;  // "SNDC"

// The sound block that EngineGlobals offset 48 names: the launcher's window
// on the module's audio, 16-bit mono samples at 22050 Hz.
namespace sb {
constexpr uint32_t kRequest = 0;   // u32: raised by the launcher (mode 1), cleared when mixed
constexpr uint32_t kCountBE = 4;   // u32 big-endian: samples wanted, at most kMaxSamples
constexpr uint32_t kSamples = 12;  // kMaxSamples signed 16-bit samples, module byte order
constexpr uint32_t kMaxSamples = 2048;
constexpr uint32_t kBytes = kSamples + kMaxSamples * 2;
constexpr uint32_t kRate = 22050;
}  // namespace sb

// EngineGlobals offset 376.
enum SoundModeValue : uint32_t {
  kSoundModePolled = 1,  // the launcher raises the block's request; the module mixes after a command
  kSoundModeStream = 2,  // the launcher's audio thread calls SoundStreamCallback
};

// The launcher callback, in the PalmOS Call68KFuncType form.
using HostCallback = uint32_t (*)(void* handle, uint32_t selector,
                                  const void* args, uint32_t argSize);

extern "C" {
// The module's only entry point. Always returns 0 for a command it ran;
// a nested call is refused and returns 1.
int32_t ModuleEntry(void* handle, uint32_t* hostBlock, HostCallback callback);

// Sound mode 2: the launcher's audio thread asks for frameCount samples into
// buffer, at any time, holding the lock that traps 60 and 61 take. Always
// writes exactly frameCount samples (silence while the kit is stopped) and
// returns 0. userData and stream are not used.
int32_t SoundStreamCallback(void* userData, void* stream, void* buffer, uint32_t frameCount);
}
using SoundStreamFn = int32_t (*)(void* userData, void* stream, void* buffer, uint32_t frameCount);
