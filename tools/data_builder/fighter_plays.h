// Which sprites a fight plays each action of the story on, so that the
// builder can check every Animation an action asks of them. A monster's
// presence action and the actions of the items it holds play with the
// monster as sprite 1 and the hero standing (player_base) as sprite 2,
// the hero in any pose. An item the hero uses (any weapon, wand or magic
// item of the world: shops, chests and loot hand them out) plays against
// every monster: a weapon or wand with the hero's sprite of that tool as
// sprite 1; a magic item with the monster as sprite 1 and the hero
// drinking as sprite 2.
#pragma once

#include <vector>

#include "tools/data_builder/action_check.h"
#include "tools/story/story_writer.h"

namespace databuild {

// "", "none", "<" and "<UNDEFINED>" name no action.
bool NamesAction(const std::optional<std::string>& name);

// Every way the story's fights play an action, each once.
std::vector<ActionPlay> FighterPlays(const story::Story& story);

}  // namespace databuild
