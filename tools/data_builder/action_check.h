// The action and effect checker: refuses action files (actions/NAME.txt)
// and effect files (effects/NAME.txt) that the game would read otherwise
// than their author meant, with the file and line. The keys, their value
// counts and the keywords come from the game's own tables
// (combat/effect_keys.h), so both know the same keys.
//
// Refused in both: key lines outside the section named like the file (the
// game reads only that one), unknown keys, a single-valued key given twice
// (the game reads the first), values of the wrong kind (a number where a
// name belongs, an unknown keyword, text after a value, an unclosed quote,
// a comma in a trailing comment, which starts another value).
// In action files: targets other than ON_SPRITE1 and ON_SPRITE2, start
// frames below 0, masks outside 0..7, volumes outside 0..255, too few or too
// many values, effects and sounds that are not in the archive. In effect
// files: a Type outside 0..18, keys the type does not have, ShakeSize below
// 1, a COLORCHANGER without Mode 0 or 1, Nsteps above 32767, more than 256
// Place points, a Place that is not two numbers, a path with Nsteps > 0
// and fewer than two Place points, and a sprite key (Sprite, Sprite1,
// Sprite2), given or by its default, naming no file of the archive.
#pragma once

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tools/data_builder/content_tree.h"

namespace databuild {

// Every member under actions/ and effects/ against the whole archive.
void CheckActionsAndEffects(const std::vector<Member>& members);

// One file; `names` holds the archive's member names as FoldedName gives
// them, `stem` the file's name without folder and ".txt". Throws BuildError
// "where:line: why".
void CheckActionFile(const std::string& text, const std::string& where, const std::string& stem,
                     const std::set<std::string>& names);
void CheckEffectFile(const std::string& text, const std::string& where, const std::string& stem,
                     const std::set<std::string>& names);

// How a fight plays one action: the sprite files of its two fighters, and
// whether sprite 2 is the hero in the hero's pose (then "Damage" and "Back"
// on it take the digit of any pose the hero may stand in, -1 to 3).
struct ActionPlay {
  std::string action;  // actions/NAME.txt
  std::string sprite1, sprite2;
  bool posed = false;
  std::string who;  // who plays it, for the message
  bool operator<(const ActionPlay& o) const {
    return std::tie(action, sprite1, sprite2, posed) < std::tie(o.action, o.sprite1, o.sprite2, o.posed);
  }
};

// Each Animation line of each played action (but "none", which plays
// nothing) names an animation of the sprite it plays on, and so does each
// ANIMTRAIL Effect line (the trail plays the animation named like the
// effect); the sprite files are in the archive. Throws BuildError "actions/NAME.txt:line: why".
void CheckActionAnimations(const std::vector<ActionPlay>& plays, const std::vector<Member>& members);

// The animation names of a sprite definition's Animation lines, folded.
std::set<std::string> SpriteAnimations(const std::string& sprText);

// An action named elsewhere (a monster or item record, a screen): "none" and
// "" name nothing, anything else must be actions/NAME.txt.
void CheckActionNamed(const std::string& name, const std::string& where, const std::set<std::string>& names);

}  // namespace databuild
