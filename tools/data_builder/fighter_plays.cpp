/*
 * Lists the combinations of action and sprites that fights can produce. It goes over the monsters
 * first, recording their own plays and collecting their sprites, then pairs the items of the world
 * with all of those sprites. Results gather in a set, which drops equal plays and gives them a
 * fixed order.
 */
#include "tools/data_builder/fighter_plays.h"

#include <set>

namespace databuild {
namespace {

constexpr const char* kHeroStanding = "combat/monsters/player_base.spr";
constexpr const char* kHeroDrinking = "combat/monsters/player_drink.spr";
constexpr const char* kHeroWand = "combat/monsters/player_magic.spr";
constexpr const char* kHeroWeapons[] = {"combat/monsters/player_sword.spr", "combat/monsters/player_spear.spr",
                                        "combat/monsters/player_mace.spr"};
constexpr const char* kDefaultMonster = "combat/monsters/barbar.spr";
constexpr int32_t kWeapon = 1, kWand = 2, kMagicItem = 3;

// An absent and an empty sprite name both fall back to the default monster.
std::string SpriteOf(const story::Monster& m) {
  return m.sprite && !m.sprite->empty() ? *m.sprite : kDefaultMonster;
}

// A weapon of another kind leaves the hero's sprite as it was: standing.
const char* HeroSpriteFor(const story::Item& item) {
  if (item.kind == kWand) return kHeroWand;
  // The subtype indexes the table: 1 gives the spear sprite, 3 and above the standing one. Magic
  // items do not reach this function, because HeroPlays handles them itself.
  return item.subtype < 3 ? kHeroWeapons[item.subtype] : kHeroStanding;
}

const story::Item* FindItem(const story::Story& s, uint32_t uid) {
  for (const story::ItemGroup& g : s.itemGroups)
    for (const story::Item& i : g.items)
      if (i.uid == uid) return &i;
  return nullptr;
}

std::string Named(const std::optional<std::string>& name) { return name.value_or("?"); }

void MonsterPlays(const story::Story& s, const story::Monster& m, std::set<ActionPlay>* out) {
  const std::string sprite = SpriteOf(m), who = "the monster \"" + Named(m.name) + "\"";
  if (NamesAction(m.combatAction)) out->insert({*m.combatAction, sprite, kHeroStanding, false, who + "'s presence"});
  for (uint32_t uid : m.items) {
    // A uid that matches no item in any group adds no play.
    const story::Item* item = FindItem(s, uid);
    if (item != nullptr && NamesAction(item->text9))
      out->insert({*item->text9, sprite, kHeroStanding, true, who + " with \"" + Named(item->name) + "\""});
  }
}

void HeroPlays(const story::Item& item, const std::vector<std::string>& monsters, std::set<ActionPlay>* out) {
  // The range test relies on the three kinds being consecutive numbers, 1 to 3.
  if (item.kind < kWeapon || item.kind > kMagicItem || !NamesAction(item.text9)) return;
  const std::string who = "the hero with \"" + Named(item.name) + "\"";
  for (const std::string& monster : monsters) {
    if (item.kind == kMagicItem) out->insert({*item.text9, monster, kHeroDrinking, true, who});
    else out->insert({*item.text9, HeroSpriteFor(item), monster, false, who});
  }
}

}  // namespace

bool NamesAction(const std::optional<std::string>& name) {
  return name && !name->empty() && *name != "none" && *name != "<" && *name != "<UNDEFINED>";
}

std::vector<ActionPlay> FighterPlays(const story::Story& story) {
  std::set<ActionPlay> plays;
  std::vector<std::string> monsters;
  for (const story::Monster& m : story.monsters) {
    MonsterPlays(story, m, &plays);
    // Sprites may repeat here; the set absorbs the duplicates. All monsters must be collected
    // before the items are paired, and a story without monsters gives the hero no plays.
    monsters.push_back(SpriteOf(m));
  }
  for (const story::ItemGroup& g : story.itemGroups)
    for (const story::Item& item : g.items) HeroPlays(item, monsters, &plays);
  return std::vector<ActionPlay>(plays.begin(), plays.end());
}

}  // namespace databuild
