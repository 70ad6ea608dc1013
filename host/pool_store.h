// The launcher's storage of the file pool: one file per pool entry in a save
// directory, named by the entry's flattened name. Before command 1 it loads
// the directory into launcher records and names the entries; after every
// command it compares the entries with what it last stored and writes each
// changed file atomically (temp file + rename), whatever word 0 then holds.
// Nothing the module changed during a command that ended in a critical
// error is stored. An empty directory path keeps the pool in memory only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/arena.h"

namespace host {

// A pool name that is safe as a file name inside the save directory: 1 to
// 31 characters, no '/', '\', control character or leading '.', so neither
// ".." nor a hidden or temp file.
bool IsSafePoolFileName(const std::string& name);

class PoolStore {
 public:
  PoolStore(Arena& arena, uint8_t* globals, std::string saveDir);

  // Before the first command 1: the directory's files become records.
  void LoadOnce();
  // Brings the records (and the directory) up to date with the entries.
  void Sync();
  // Around commands: no sync while the module has released the pool
  // (between 5 and 6); a sync before 5 so the records are current.
  void BeforeCommand(uint32_t command);
  void AfterCommand(uint32_t command);
  // A critical error ends the module: from now on nothing is stored.
  void OnHalt() { halted_ = true; }
  // Test hooks (varnolt-run's test flags): the process ends by SIGKILL
  // while storing the pool file of that flattened name, after half of its
  // temp file was written, or right after its rename. Empty: never.
  void KillInPersist(std::string name) { killIn_ = std::move(name); }
  void KillAfterPersist(std::string name) { killAfter_ = std::move(name); }

  const std::string& saveDir() const { return saveDir_; }
  uint32_t FilesWritten() const { return filesWritten_; }

 private:
  struct Slot {
    bool known = false;
    std::string name;
    std::vector<uint8_t> content;  // as last stored
    uint32_t record = 0;
    uint32_t recordCapacity = 0;
  };

  void LoadDirectory();
  void StoreRecord(uint32_t i, Slot& slot, const uint8_t* content, uint32_t size);
  void Persist(const std::string& name, const std::vector<uint8_t>& content);

  Arena& arena_;
  uint8_t* globals_;
  std::string saveDir_;
  std::vector<Slot> slots_;
  bool loaded_ = false;
  bool released_ = false;
  bool halted_ = false;
  uint32_t filesWritten_ = 0;
  std::string killIn_, killAfter_;
};

}  // namespace host
