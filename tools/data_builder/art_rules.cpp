/*
 * Runs four art checks over the same members in a fixed order; one that throws keeps the later
 * ones from running.
 */
#include "tools/data_builder/art_rules.h"

#include "tools/data_builder/gfx_config.h"
#include "tools/data_builder/people_art.h"
#include "tools/data_builder/tile_sheets.h"

namespace databuild {

void CheckGameArt(const std::vector<Member>& members) {
  CheckTileSheets(members);
  CheckPeopleArt(members);
  CheckGfxConfig(members);
  CheckLayouts(members);
}

}  // namespace databuild
