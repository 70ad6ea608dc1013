// The demo archive's members for tests: one member read on its own, and
// copies of the archive for the failure paths (the same members, stored,
// with some left out).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tests/data/data_archive.h"
#include "tests/support/demo_module.h"
#include "tests/support/zip_builder.h"

inline std::vector<uint8_t> DemoArchiveWithout(const std::vector<std::string>& leftOut) {
  datatest::DataArchive demo;
  std::string why;
  if (!demo.Open(datatest::ReadFileBytes(DemoArchive()), &why)) return {};
  testzip::ZipBuilder zip;
  for (const datatest::ZipMember& m : demo.members()) {
    if (std::find(leftOut.begin(), leftOut.end(), m.name) != leftOut.end()) continue;
    std::vector<uint8_t> bytes;
    if (!demo.Read(m, &bytes, &why)) return {};
    zip.Stored(m.name, std::string(bytes.begin(), bytes.end()));
  }
  return zip.Build();
}

// Copies, stored, every member of the demo archive whose name starts with
// one of the prefixes; false when the archive cannot be read.
inline bool CopyDemoMembers(testzip::ZipBuilder& zip, const std::vector<std::string>& prefixes) {
  datatest::DataArchive demo;
  std::string why;
  if (!demo.Open(datatest::ReadFileBytes(DemoArchive()), &why)) return false;
  for (const datatest::ZipMember& m : demo.members()) {
    auto starts = [&](const std::string& p) { return m.name.compare(0, p.size(), p) == 0; };
    if (std::none_of(prefixes.begin(), prefixes.end(), starts)) continue;
    std::vector<uint8_t> bytes;
    if (!demo.Read(m, &bytes, &why)) return false;
    zip.Stored(m.name, std::string(bytes.begin(), bytes.end()));
  }
  return true;
}

// One member of the demo archive; empty when it cannot be read.
inline std::vector<uint8_t> DemoMember(const std::string& name) {
  datatest::DataArchive demo;
  std::string why;
  if (!demo.Open(datatest::ReadFileBytes(DemoArchive()), &why)) return {};
  return demo.ReadOrEmpty(name);
}
