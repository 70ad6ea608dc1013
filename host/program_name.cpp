/*
 * Returns glibc's short program name, which has no directory part.
 */
#include "host/program_name.h"

#include <cerrno>

namespace host {

const char* ProgramName() { return program_invocation_short_name; }

}  // namespace host
