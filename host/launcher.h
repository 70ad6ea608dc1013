// The launcher core: builds the launcher's side of the boundary in an arena
// (HostBlock, EngineGlobals, heap regions, stack, display record, frame
// buffer), sends commands through ModuleEntry, and answers the module's
// callback (the lock, the tick count, the launcher routines, the halt).
// Both launchers and the end-to-end tests drive the module through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/launcher_abi.h"
#include "host/archive_store.h"
#include "host/arena.h"
#include "host/clock.h"
#include "host/pool_store.h"

namespace host {

struct LauncherOptions {
  uint32_t arenaBytes = 64u << 20;
  std::vector<uint32_t> heapRegions = {16u << 20};  // sizes, in order
  uint32_t stackBytes = 256u << 10;
  char displayMode = 'P';
  uint32_t screenWidth = 320;
  uint32_t screenHeight = 320;
  bool rotated = false;  // the rotation flag at 10612, for displays that turn the picture
  uint32_t soundMode = 0;
  // "data.zip": the archive file, or empty for an archive with no members.
  std::string dataPath;
  // "varnolt.exe": the module image, or empty for a small stand-in.
  std::string modulePath;
  ArchivePaging archivePaging = ArchivePaging::kRoutine;
  // Where the file pool is stored, one file per entry. Empty keeps the pool
  // in memory only (tests); the launcher programs default to DefaultSaveDir().
  std::string saveDir;
};

// Tokens stored at 10628 / 10632 in place of the 68K routine addresses.
constexpr uint32_t kRoutineArchiveToken = 0x1000;
constexpr uint32_t kRoutineChunkToken = 0x1004;

class Launcher {
 public:
  using Routine = std::function<void(Launcher&)>;
  using HaltHandler = std::function<void(int code, const char* line1, const char* line2)>;
  using CallObserver = std::function<void(uint32_t selector)>;
  using AudioLockStep = std::function<void()>;

  Launcher(const LauncherOptions& options, Clock& clock);
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  // Sends one command; returns word 0 afterwards (the command or a request).
  uint32_t Send(uint32_t command, uint32_t word1 = 0, uint32_t word2 = 0);
  uint32_t Word(uint32_t i) const { return block_[i]; }

  Arena& arena() { return arena_; }
  uint32_t* Block() const { return block_; }
  uint8_t* Globals() const { return globals_; }
  uint32_t GlobalsAddr() const { return globalsAddr_; }
  uint32_t StackBase() const { return stackBase_; }
  uint32_t StackTop() const { return stackBase_ + stackBytes_; }
  uint16_t* FrameBuffer() const;
  const LauncherOptions& options() const { return options_; }
  Clock& clock() { return clock_; }

  uint32_t GlobalU32(uint32_t offset) const;
  void SetGlobalU32(uint32_t offset, uint32_t value);
  void SetGlobalBE32(uint32_t offset, uint32_t value);

  // Launcher routine 0 (archive bytes) and 1 (chunk bytes). By default the
  // archive store answers them.
  void SetRoutine(int kind, Routine routine) { routines_[kind] = std::move(routine); }
  // Default: print the code and both lines to stderr and exit with status 3.
  void SetHaltHandler(HaltHandler handler) { halt_ = std::move(handler); }
  // Sees every callback before it is answered (tests).
  void SetCallObserver(CallObserver observer) { observer_ = std::move(observer); }

  // Traps 60 and 61 take and give back the audio lock: the lock a launcher's
  // audio thread holds while it calls the module's sound-stream callback. By
  // default a mutex of the launcher's own (LockAudio, UnlockAudio); a launcher
  // whose audio system has its own lock around its callback plugs that in.
  // Null for both goes back to the mutex.
  void SetAudioLock(AudioLockStep lock, AudioLockStep unlock);
  void LockAudio();
  void UnlockAudio();
  // The module's sound-stream callback, as the query's word 2 named it; null
  // before the query or when the word names none.
  SoundStreamFn SoundCallback() const { return soundCallback_; }

  ArchiveStore& archives() { return *archives_; }
  PoolStore& pool() { return *pool_; }

  int LockDepth() const { return lockDepth_; }
  uint64_t TickReads() const { return tickReads_; }

 private:
  static uint32_t Callback(void* handle, uint32_t selector, const void* args, uint32_t size);
  uint32_t Answer(uint32_t selector, const void* args);
  void FillGlobals();

  LauncherOptions options_;
  Clock& clock_;
  Arena arena_;
  uint32_t* block_ = nullptr;
  uint8_t* globals_ = nullptr;
  uint32_t globalsAddr_ = 0;
  uint32_t stackBase_ = 0;
  uint32_t stackBytes_ = 0;
  std::unique_ptr<ArchiveStore> archives_;
  std::unique_ptr<PoolStore> pool_;
  Routine routines_[2];
  HaltHandler halt_;
  CallObserver observer_;
  int lockDepth_ = 0;
  uint64_t tickReads_ = 0;
  std::mutex audioMutex_;
  AudioLockStep audioLock_, audioUnlock_;
  SoundStreamFn soundCallback_ = nullptr;
};

// The function a query's word 2 names: the module's SoundStreamCallback for
// its byte-swapped token, else null.
SoundStreamFn SoundCallbackFor(uint32_t word2);

}  // namespace host
