#include "host/regular_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace {

TEST(RegularFile, OnlyRegularFilesWithinTheLimitAreRead) {
  TempDir dir;
  dir.Write("ten", std::vector<uint8_t>(10, 'x'));
  mkfifo(dir.File("fifo").c_str(), 0600);
  struct Case { std::string path; uint64_t limit; std::string problem; size_t bytes; };
  const Case cases[] = {
      {dir.File("ten"), 10, "", 10},
      {dir.File("ten"), 9, "is larger than 9 bytes", 0},
      {dir.File("none"), 10, "does not exist", 0},
      {dir.path(), 10, "is a directory", 0},
      {dir.File("fifo"), 10, "is not a regular file", 0},  // and the open does not block
      {"/dev/zero", 1u << 30, "is not a regular file", 0},
      // States size 0 but holds more: the read stops one byte past the limit.
      {"/proc/self/status", 16, "is larger than 16 bytes", 0},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = {1, 2, 3};
    std::string problem;
    EXPECT_EQ(host::ReadRegularFile(c.path, c.limit, &bytes, &problem), c.problem.empty())
        << c.path;
    EXPECT_EQ(problem, c.problem) << c.path;
    EXPECT_EQ(bytes.size(), c.bytes) << c.path;
    // Only the read finds that the /proc file is too large.
    const bool statesItsSize = c.path != "/proc/self/status";
    EXPECT_EQ(host::RegularFileProblem(c.path, c.limit), statesItsSize ? c.problem : "") << c.path;
  }
}

}  // namespace
