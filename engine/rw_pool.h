// The file pool: up to 128 small writable files whose entries live in
// EngineGlobals (the launcher owns them) and whose contents live on the
// engine heap. Names are flattened ('/' and '\' become '~') and compare
// exactly. Loaded from the launcher's records at command 1, released and
// reloaded around the launcher's storage work (commands 5 and 6).
#pragma once

#include <cstdint>

#include "engine/vfs_abi.h"

class RwPool {
 public:
  static constexpr uint32_t kEntries = eg::kPoolEntries;

  // Fills every used entry from its launcher record (command 1).
  static void Load();
  // Command 5: frees the content of every entry the launcher can restore.
  static void Release();
  // Command 6: loads the released entries again.
  static void Reload();
  // True between commands 5 and 6: pool files can be neither opened nor used.
  static bool Released();

  // The first 31 characters of name with '/' and '\' replaced by '~'.
  static void FlattenName(const char* name, char out[kPoolNameBytes]);
  // False for a flattened name that is empty or only separators: an entry
  // of that name would read as free (or name a folder), and its content
  // would be lost.
  static bool NamesAFile(const char* flat);
  // The used entry named exactly flat, else null.
  static uint8_t* Find(const char* flat);
  // The first free entry, now named flat and holding nothing (what it held
  // before is freed); raises critical error 3 when all 128 are used.
  static uint8_t* Claim(const char* flat);

 private:
  static void LoadEntry(RwPoolEntry entry);
};
