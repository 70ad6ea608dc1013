// Putting people and monsters on a level and taking them off again: the
// one way the script, the level loader and the save loader make and
// delete them, so that the World's live list (which owns them) and the
// level's list (which only names them) always agree.
#pragma once

#include <cstdint>

class Creature;
class Layer;
class MapLevel;
class Monster;
class MonsterRecord;
class Npc;
class NpcRecord;
class World;

// Where a new creature stands and the centre it wanders around (level pixels).
struct SpawnPoint {
  int32_t x, y;
  int32_t homeX, homeY;
};

// A new creature of the record joins the World's live list and the level's
// list, stands at the point facing as its walk mode says, with its home
// there; its sprite is attached to attachTo unless that is null. Null (and
// nothing made) without a world, record or level.
Npc* SpawnCreature(World* world, NpcRecord* record, MapLevel* level, const SpawnPoint& at, Layer* attachTo);
Monster* SpawnCreature(World* world, MonsterRecord* record, MapLevel* level, const SpawnPoint& at,
                       Layer* attachTo);

// Takes the creature out of its level's list and the World's live list,
// tells the removal hook, detaches its sprite and deletes it. Null does
// nothing.
void RemoveCreature(World* world, Npc* npc);
void RemoveCreature(World* world, Monster* monster);

// Told of each creature RemoveCreature is about to delete, so that whoever
// follows or shows it (the walking state, the camera) lets go first. One
// hook, set by the Game while it exists; null for none.
using CreatureRemovedHook = void (*)(const Creature* creature);
void SetCreatureRemovedHook(CreatureRemovedHook hook);
