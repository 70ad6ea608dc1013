// The checks of the game's art after all members are made: tile sheets,
// walking strips and portrait parts, and gfx.ini naming them. Throws
// BuildError at the first problem, naming the source (and line).
#pragma once

#include <vector>

#include "tools/data_builder/content_tree.h"

namespace databuild {

void CheckGameArt(const std::vector<Member>& members);

}  // namespace databuild
