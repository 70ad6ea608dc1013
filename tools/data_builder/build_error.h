// The one failure of the data builder: a message naming the source file and
// what is wrong with it. The builder stops at the first one and exits non-zero,
// so a broken source never yields a half-built data.zip.
#pragma once

#include <stdexcept>
#include <string>

namespace databuild {

class BuildError : public std::runtime_error {
 public:
  explicit BuildError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace databuild
