/*
 * Ties the World's life to the document's and clears the global only if it still names this
 * object.
 */
#include "game/game_data.h"

#include "engine/application.h"
#include "game/world.h"

GameData* gGameData = nullptr;

GameData::GameData() {
  SetWorld(new World);
  gGameData = this;
}

GameData::~GameData() {
  delete GetWorld();
  SetWorld(nullptr);
  if (gGameData == this) gGameData = nullptr;
}

MapLevel* GameData::CurrentLevel() const { return GetWorld()->CurrentLevel(); }
