// .tune sources: XM music written as text, compiled through XmBuilder. The
// song's keys first, then [instrument N name] blocks of integer recipes and
// [pattern N] blocks of tracker rows (tools/xm_builder/tracker_text.h);
// ';' starts a comment. data/README.md describes every key with an example.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/xm_builder/xm_builder.h"

namespace databuild {

// Throws BuildError naming `where` and the line.
xm::Module CompileTune(const std::string& text, const std::string& where);

}  // namespace databuild
