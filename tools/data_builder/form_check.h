// The form checker: refuses form definition files (.def) that the game
// would read differently from what their author meant, with the file and
// line. It reads each line with the module's own line scanner
// (ui/def_scan.h), so what it sees is what the game sees.
//
// Refused: unknown tags and attributes, attributes without a value (they
// count as absent), tag lines before the first PAGE (but CONST), OPTION
// without a SELECTION on its page and SELECTION without OPTION, unclosed
// quotes, lines over 2047 characters (skipped whole by the game), files
// named or implied (IMG, SPR, FOCUS, "fonts/<FONT>.fnt", the check and radio
// sprites, "ruler.zbm") that are not in the archive, commands without '*'
// naming no page of the file, BUTTON without PAGE, BITMAP without IMG and
// SPR, SLIDER without SPR, an EMPTY with a command that can never be tapped
// (X < 0 or a size <= 0), NextBmp with no control after its SELECTION,
// OBJNAMEs or hotkey bits used twice on a page, and a "_480" or "_q" file
// without all three variants.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tools/data_builder/content_tree.h"

namespace databuild {

// Every .def member against the whole archive.
void CheckForms(const std::vector<Member>& members);

// One form file; `names` holds the archive's member names as FoldedName
// gives them. Throws BuildError "where:line: why".
void CheckFormFile(const std::string& text, const std::string& where, const std::set<std::string>& names);

// The forms whose screens look controls up by name (the shop's forms:
// "leftbutton" and "rightbutton") hold them. form is the archive name.
void CheckNamedControls(const std::string& form, const std::string& text, const std::string& where);

// The three variants: a "_480" or "_q" form needs the plain one and both
// others. Throws BuildError naming the file that is missing.
void CheckFormVariants(const std::set<std::string>& names);

}  // namespace databuild
