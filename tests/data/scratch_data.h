// A scratch data folder for one test, removed afterwards: write sources into
// it, then collect its members with the builder's library (Error() gives the
// message of the first refusal, "" when it builds) or run the builder program.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_command.h"
#include "tools/data_builder/build_error.h"
#include "tools/data_builder/content_tree.h"

namespace datatest {

class ScratchData : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("varnolt_scratch_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "data");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_ / "data" / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  std::string Error() {
    try {
      databuild::CollectMembers(dir_ / "data");
    } catch (const databuild::BuildError& e) {
      return e.what();
    }
    return std::string();
  }
  // Runs the builder program; returns its exit status.
  int RunBuilder(std::string* output) {
    return RunCommand(ShellQuoted(VARNOLT_DATA_BUILDER) + " --data " + ShellQuoted((dir_ / "data").string()) +
                          " --out " + ShellQuoted(Out().string()),
                      output);
  }
  std::filesystem::path Out() const { return dir_ / "data.zip"; }
  std::filesystem::path dir_;
};

}  // namespace datatest
