#include "host/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

namespace {

constexpr size_t kReadStep = 1 << 16;

std::string KindProblem(const struct stat& st, uint64_t limit) {
  if (S_ISDIR(st.st_mode)) return "is a directory";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (uint64_t(st.st_size) > limit) return "is larger than " + std::to_string(limit) + " bytes";
  return "";
}

std::string SystemReason(const char* what) {
  return std::string(what) + strerror(errno);
}

// Opens path for reading once stat has found a regular file within the
// limit; -1 with *problem otherwise. O_NONBLOCK: a FIFO swapped in after
// the stat must not hang the open.
int OpenChecked(const std::string& path, uint64_t limit, std::string* problem) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    *problem = errno == ENOENT ? "does not exist" : SystemReason("cannot be read: ");
    return -1;
  }
  *problem = KindProblem(st, limit);
  if (!problem->empty()) return -1;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *problem = SystemReason("cannot be read: ");
    return -1;
  }
  // The file opened may not be the one looked at: look again.
  *problem = fstat(fd, &st) != 0 ? SystemReason("cannot be read: ") : KindProblem(st, limit);
  if (problem->empty()) return fd;
  close(fd);
  return -1;
}

}  // namespace

std::string RegularFileProblem(const std::string& path, uint64_t limit) {
  std::string problem;
  const int fd = OpenChecked(path, limit, &problem);
  if (fd >= 0) close(fd);
  return problem;
}

bool ReadRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>* out,
                     std::string* problem) {
  out->clear();
  const int fd = OpenChecked(path, limit, problem);
  if (fd < 0) return false;
  for (;;) {
    const size_t at = out->size();
    const uint64_t room = limit + 1 - at;  // one byte past the limit tells it was passed
    if (room == 0) break;
    out->resize(at + size_t(room < kReadStep ? room : kReadStep));
    const ssize_t n = read(fd, out->data() + at, out->size() - at);
    if (n < 0 && errno == EINTR) {
      out->resize(at);
      continue;
    }
    out->resize(at + size_t(n > 0 ? n : 0));
    if (n < 0) *problem = SystemReason("cannot be read: ");
    if (n <= 0) break;
  }
  close(fd);
  if (problem->empty() && out->size() > limit) {
    *problem = "is larger than " + std::to_string(limit) + " bytes";
  }
  if (!problem->empty()) out->clear();
  return problem->empty();
}

}  // namespace host
