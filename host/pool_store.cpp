/*
 * Keeps the module's pool entries, the launcher's records in the arena and the files on disk in
 * step. The files are read once, before the first init command, and fill the slots in name order.
 * After a command, Sync compares the used entries with their slots, which remember the last name
 * and content seen, and passes differences to StoreRecord and then Persist. The release and halt
 * flags make Sync return before it looks at the entries.
 */
#include "host/pool_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/vfs_abi.h"
#include "host/program_name.h"
#include "host/regular_file.h"

namespace host {

namespace fs = std::filesystem;

namespace {
constexpr uint32_t kRecordStep = 4096;

uint32_t RoundUp(uint32_t n, uint32_t step) { return (n + step - 1) / step * step; }

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  size_t done = 0;
  // write may take only part of the bytes, so the loop goes on from where it stopped.
  while (done < size) {
    const ssize_t n = write(fd, bytes + done, size - done);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The test flags' end, as a kill -9: no destructor runs and no file is
// closed; only what the run printed so far is flushed.
void KillSelf() {
  fflush(stdout);
  kill(getpid(), SIGKILL);
}

// The entry's name, cut at 31 characters when the field is not terminated.
std::string EntryName(const RwPoolEntry& entry) {
  const char* raw = entry.RawName();
  return std::string(raw, strnlen(raw, kPoolNameBytes - 1));
}

struct DiskFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

// Regular files with safe names and pool-sized contents, sorted by name.
std::vector<DiskFile> ListPoolFiles(const std::string& dir) {
  std::vector<DiskFile> files;
  std::error_code error;
  for (const fs::directory_entry& item : fs::directory_iterator(dir, error)) {
    const std::string name = item.path().filename().string();
    // is_regular_file follows links, so a symbolic link needs its own test.
    if (!IsSafePoolFileName(name) || !item.is_regular_file(error) || item.is_symlink(error)) {
      continue;
    }
    DiskFile file{name, {}};
    std::string problem;
    if (!ReadRegularFile(item.path().string(), kPoolFileMaxBytes, &file.bytes, &problem)) {
      fprintf(stderr, "%s: pool file %s %s; skipped\n", ProgramName(), item.path().c_str(),
              problem.c_str());
      continue;
    }
    files.push_back(std::move(file));
  }
  // Directory order is unspecified; sorting gives the same set of files the same slots in every
  // run.
  std::sort(files.begin(), files.end(),
            [](const DiskFile& a, const DiskFile& b) { return a.name < b.name; });
  return files;
}
}  // namespace

bool IsSafePoolFileName(const std::string& name) {
  if (name.empty() || name.size() >= kPoolNameBytes || name[0] == '.') return false;
  for (const char c : name) {
    const uint8_t b = uint8_t(c);
    if (b < 0x20 || b == 0x7F || c == '/' || c == '\\') return false;
  }
  return true;
}

PoolStore::PoolStore(Arena& arena, uint8_t* globals, std::string saveDir)
    : arena_(arena), globals_(globals), saveDir_(std::move(saveDir)), slots_(eg::kPoolEntries) {}

void PoolStore::LoadOnce() {
  if (loaded_) return;
  loaded_ = true;
  if (!saveDir_.empty()) LoadDirectory();
}

void PoolStore::LoadDirectory() {
  std::vector<DiskFile> files = ListPoolFiles(saveDir_);
  if (files.size() > eg::kPoolEntries) {
    fprintf(stderr, "%s: %zu pool files in %s; the first %u are used\n", ProgramName(),
            files.size(), saveDir_.c_str(), eg::kPoolEntries);
    files.resize(eg::kPoolEntries);
  }
  for (uint32_t i = 0; i < files.size(); ++i) {
    Slot& slot = slots_[i];
    RwPoolEntry entry = RwPoolEntry::At(globals_, i);
    entry.SetName(files[i].name.c_str());
    StoreRecord(i, slot, files[i].bytes.data(), uint32_t(files[i].bytes.size()));
    // Marks the file as already stored, so a later Sync does not write it back unless the entry
    // has changed.
    slot.known = true;
    slot.name = files[i].name;
    slot.content = std::move(files[i].bytes);
  }
}

// Records only grow: a fresh one holds the size rounded up to 4 KB, a
// second one the largest pool file, so the arena never fills with them.
void PoolStore::StoreRecord(uint32_t i, Slot& slot, const uint8_t* content, uint32_t size) {
  if (slot.record == 0 || slot.recordCapacity < size) {
    // Sizes 0 and 5000 first get 4096 and 8192 bytes; outgrowing that allocates the maximum, so a
    // slot uses up at most two records.
    slot.recordCapacity = slot.record == 0 ? std::max(RoundUp(size, kRecordStep), kRecordStep)
                                           : kPoolFileMaxBytes;
    slot.record = arena_.Alloc(PoolRecord::kContent + slot.recordCapacity);
  }
  RwPoolEntry entry = RwPoolEntry::At(globals_, i);
  PoolRecord record(arena_.Ptr(slot.record));
  record.SetName(EntryName(entry).c_str());
  record.SetSize(size);
  if (size > 0) memcpy(record.Content(), content, size);
  entry.SetRecord(slot.record);
}

void PoolStore::Sync() {
  if (halted_ || released_) return;
  for (uint32_t i = 0; i < eg::kPoolEntries; ++i) {
    RwPoolEntry entry = RwPoolEntry::At(globals_, i);
    if (!entry.Used()) continue;
    const uint32_t size = entry.Size();
    const uint32_t buffer = entry.Buffer();
    // The module keeps these in range; anything else is not ours to read.
    if (size > kPoolFileMaxBytes) continue;
    // Added in 64 bits: buffer 0xFFFFF000 with size 0x2000 would wrap to 0x1000 in 32 bits and
    // pass.
    if (size > 0 && (buffer == 0 || uint64_t(buffer) + size > arena_.Size())) continue;
    const uint8_t* content = size > 0 ? arena_.Ptr(buffer) : nullptr;
    Slot& slot = slots_[i];
    const std::string name = EntryName(entry);
    // `known` tells a slot never filled from one holding an empty file. The size test comes before
    // memcmp, which would otherwise read past the shorter content.
    const bool same = slot.known && slot.name == name && slot.content.size() == size &&
                      (size == 0 || memcmp(slot.content.data(), content, size) == 0);
    // With equal content but a different record address, the record is filled again and the entry
    // pointed back at it, without touching the disk.
    if (same && entry.Record() == slot.record) continue;
    StoreRecord(i, slot, content, size);
    slot.known = true;
    slot.name = name;
    slot.content.assign(content, content + size);
    if (!same) Persist(name, slot.content);
  }
}

void PoolStore::Persist(const std::string& name, const std::vector<uint8_t>& content) {
  if (saveDir_.empty()) return;
  if (!IsSafePoolFileName(name)) {
    fprintf(stderr, "%s: pool file name \"%s\" is not stored on disk\n", ProgramName(),
            name.c_str());
    return;
  }
  std::error_code error;
  fs::create_directories(saveDir_, error);
  const std::string path = saveDir_ + "/" + name;
  // The temp file shares the directory so that the rename stays within one filesystem, and its
  // leading dot makes ListPoolFiles pass over one left behind.
  const std::string temp = saveDir_ + "/." + name + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0 && name == killIn_) {
    WriteAll(fd, content.data(), content.size() / 2);
    fsync(fd);
    KillSelf();
  }
  // fsync comes before the rename, so the final name is not switched to content still waiting to
  // be written. If any step fails, the earlier file keeps its name.
  const bool ok = fd >= 0 && WriteAll(fd, content.data(), content.size()) && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
    fprintf(stderr, "%s: cannot store pool file %s: %s\n", ProgramName(), path.c_str(),
            strerror(errno));
    unlink(temp.c_str());
    return;
  }
  if (name == killAfter_) KillSelf();
  ++filesWritten_;
}

void PoolStore::BeforeCommand(uint32_t command) {
  if (command == kCmdInit) LoadOnce();
  // This is the last comparison before the release: AfterCommand sets released_, and Sync then
  // returns at once until a reload.
  if (command == kCmdReleasePool) Sync();
}

void PoolStore::AfterCommand(uint32_t command) {
  if (command == kCmdReleasePool) released_ = true;
  // Cleared before the Sync below, so the entries are compared again right after the reload.
  if (command == kCmdReloadPool) released_ = false;
  Sync();
}

}  // namespace host
