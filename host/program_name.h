// The name the running program was started as ("varnolt", "varnolt-run",
// a test program): the first word of every line the launcher layer prints,
// so that a message says which program it comes from.
#pragma once

namespace host {

const char* ProgramName();

}  // namespace host
