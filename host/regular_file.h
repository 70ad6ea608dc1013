// Reading the files a user names on the command line or leaves in the save
// directory (the data archive, an input script, pool files) without
// surprises: only regular files are read, and only up to a limit that is
// checked before the first byte. A folder, a device or a FIFO is refused
// at once (a FIFO never blocks the open), and a file that states no size
// (under /proc) or grows while it is read stops one byte past the limit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// "" when path is a regular file of at most limit bytes that opens for
// reading; else why not, to follow the file's name in a sentence: "does
// not exist", "is a directory", "is not a regular file", "is larger than N
// bytes" or "cannot be read: <the system's reason>".
std::string RegularFileProblem(const std::string& path, uint64_t limit);

// The whole file into *out when RegularFileProblem finds nothing and the
// read itself succeeds within the limit; else false with *problem and *out
// empty.
bool ReadRegularFile(const std::string& path, uint64_t limit, std::vector<uint8_t>* out,
                     std::string* problem);

}  // namespace host
