// Checks of "gfx.ini", the graphics configuration the world reads at start:
// the two fonts ([fonts] genfont, bigfont: fonts/<name>.fnt) and the name
// lists of [bitmaps] (npcbody, npchead, npchair: npc/walk_parts/<name>.bmp;
// npcpremade: npc/walk_full/<name>.bmp; combatbg: the combat backdrops,
// combat/background/<name>.bmp, which may stay empty). Names are quoted (an unquoted word reads as a number);
// each list is one key line (a second line would fill another occurrence of
// the section, which the game never reads). The hero first shows body 21
// (entry 21 mod the list's length) and, once a save is loaded, the first
// premade figure: those two strips must be the same picture.
#pragma once

#include <vector>

#include "tools/data_builder/content_tree.h"

namespace databuild {

constexpr const char* kGfxConfig = "gfx.ini";
constexpr int kHeroBody = 21;

// Throws BuildError naming gfx.ini and the line; nothing when there is no gfx.ini.
void CheckGfxConfig(const std::vector<Member>& members);

// The layout files' [shop] and [inv]: every key with all its values (a
// missing value reads 0 and the grid's divisors would be 0), and the cursor
// sprites in the archive. Throws BuildError naming the file; nothing for a
// layout without those sections.
void CheckLayouts(const std::vector<Member>& members);

}  // namespace databuild
