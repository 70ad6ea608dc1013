// Fixture for the file layer: a launcher whose data archive and save
// directory a test chooses, the heap laid over the launcher's regions and
// the archives and pool mounted (the launcher's records loaded first, as
// before command 1), plus small helpers for pool files.
#pragma once

#include <string>
#include <vector>

#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "engine/vfs.h"
#include "tests/support/module_fixture.h"
#include "tests/support/temp_dir.h"

class FilesTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    Mount();
  }

  host::LauncherOptions OptionsWith(const std::vector<uint8_t>& archive,
                                    host::ArchivePaging paging = host::ArchivePaging::kRoutine) {
    host::LauncherOptions o = SmallOptions();
    o.dataPath = temp_.Write("data.zip", archive);
    o.archivePaging = paging;
    return o;
  }

  void Restart(const host::LauncherOptions& options) {
    StartLauncher(options);
    Mount();
  }
  void StartWithArchive(const std::vector<uint8_t>& archive,
                        host::ArchivePaging paging = host::ArchivePaging::kRoutine) {
    Restart(OptionsWith(archive, paging));
  }

  void Mount() {
    launcher_->pool().LoadOnce();
    HeapInit();
    VfsMount();
  }

  static void WritePool(const std::string& name, const std::string& data) {
    VfsFile* f = VfsOpen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr) << name;
    VfsWrite(data.data(), 1, uint32_t(data.size()), f);
    VfsClose(f);
  }
  // The whole file, or "<missing>".
  static std::string ReadPool(const std::string& name) {
    VfsFile* f = VfsOpen(name.c_str(), "rb");
    if (f == nullptr) return "<missing>";
    std::string out(VfsSizeOf(f), '\0');
    if (!out.empty()) VfsRead(&out[0], 1, uint32_t(out.size()), f);
    VfsClose(f);
    return out;
  }

  TempDir temp_;
};
