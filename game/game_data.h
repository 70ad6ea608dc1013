// GameData: the game's one document. Over the Document it owns the World,
// made with it and deleted before the applications go. One instance,
// reached through gGameData from construction to destruction.
#pragma once

#include "engine/document.h"

class MapLevel;

class GameData : public Document {
 public:
  // Makes the World.
  GameData();
  ~GameData() override;

  // The world's current level record, or null.
  MapLevel* CurrentLevel() const;
};

extern GameData* gGameData;
