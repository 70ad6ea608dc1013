// Runs a shell command for the tests (unzip, the builder, the launchers) and
// collects what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace datatest {

// Returns the command's exit status (-1 when it did not exit normally), with
// its standard output and error in *output.
inline int RunCommand(const std::string& command, std::string* output) {
  output->clear();
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) output->append(buf, n);
  const int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ShellQuoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace datatest
