/*
 * Creates and deletes creatures through two templates, which the public overloads instantiate for
 * people and for monsters. Small overloaded helpers pick the World's and the level's list from the
 * creature's type. A new creature joins both lists before it is placed and given a sprite; removal
 * takes it off the lists, calls the hook and only then frees it.
 */
#include "playfield/creature_spawn.h"

#include "game/world.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "playfield/npc.h"

namespace {

CreatureRemovedHook gRemovedHook = nullptr;

// The unnamed pointer is never read: its type alone selects the list at compile time.
PtrArray<Npc>& LiveList(World* world, Npc*) { return world->LiveNpcs(); }
PtrArray<Monster>& LiveList(World* world, Monster*) { return world->LiveMonsters(); }
PtrArray<Npc>& LevelList(MapLevel* level, Npc*) { return level->people; }
PtrArray<Monster>& LevelList(MapLevel* level, Monster*) { return level->monsters; }

template <class T, class R>
T* Spawn(World* world, R* record, MapLevel* level, const SpawnPoint& at, Layer* attachTo) {
  if (world == nullptr || record == nullptr || level == nullptr) return nullptr;
  T* creature = new T(world, record);
  LiveList(world, creature).Add(creature);
  LevelList(level, creature).Add(creature);
  creature->PlaceOnLevel(level->Uid(), at.x, at.y, creature->DrawDir);
  creature->level = level;  // the level whose list it joined, whatever the index answers
  creature->homeX = at.homeX;
  creature->homeY = at.homeY;
  if (attachTo != nullptr) creature->AttachSprite(attachTo, level);
  return creature;
}

template <class T>
void Remove(World* world, T* creature) {
  if (creature == nullptr) return;
  // Uses the level pointer Spawn stored, so it must still name the list the creature joined, or
  // that list would keep a dangling pointer.
  if (creature->level != nullptr) LevelList(creature->level, creature).Remove(creature);
  if (world != nullptr) LiveList(world, creature).Remove(creature);
  // Runs before the delete, while the hook can still read the creature.
  if (gRemovedHook != nullptr) gRemovedHook(creature);
  creature->DetachSprite();
  delete creature;
}

}  // namespace

Npc* SpawnCreature(World* world, NpcRecord* record, MapLevel* level, const SpawnPoint& at, Layer* attachTo) {
  return Spawn<Npc>(world, record, level, at, attachTo);
}

Monster* SpawnCreature(World* world, MonsterRecord* record, MapLevel* level, const SpawnPoint& at,
                       Layer* attachTo) {
  return Spawn<Monster>(world, record, level, at, attachTo);
}

void RemoveCreature(World* world, Npc* npc) { Remove(world, npc); }
void RemoveCreature(World* world, Monster* monster) { Remove(world, monster); }

void SetCreatureRemovedHook(CreatureRemovedHook hook) { gRemovedHook = hook; }
