// The hero's piece of a save game: the hero's body as it is written, read
// into a plain record first so that the save loader can read the whole
// file before anything of the world changes, then applied to the hero.
//
// Layout (keys are never stored): "BV" u8 (1; 0 ends the piece), "PosX",
// "PosY" u16 (signed: the hero may stand a little past the west or north
// edge), "DrawDir" u16, "AnimCnt" u8, "NextStep" u8 (signed), "LevelUID"
// u32, the twenty statistics of kHeroSaveStats (i32), "ItemCnt" u16 and
// per item "ItemID", "Usage" u32, "Armor", "Shield", "LastItem" (indexes
// into the saved items, -1 none), "nIdx[0..2]", "QuestCnt" u16 and per
// quest "QuestID", "Done" u32, "nAction" u16, "Premade", "Head", "Hair",
// "Body" u32.
#pragma once

#include <cstdint>

#include "engine/value_array.h"

class RecordFile;

struct SavedCarriedItem {
  uint32_t uid;
  uint32_t usage;
};

struct SavedQuestEntry {
  uint32_t uid;
  int32_t done;
};

struct HeroSave {
  uint8_t version = 0;
  int32_t posX = 0, posY = 0, facing = 0, animCnt = 0, nextStep = 0;
  uint32_t levelUid = 0;
  // Level and experience are written twice; the later of each is the one
  // that counts.
  int32_t nXp = 0, nLevel = 0, nMoney = 0, nDex = 0, nStr = 0, nDef = 0, nKnw = 0, nRes = 0;
  int32_t nHth = 0, nHthMax = 0, nLev = 0, nExp = 0, nLevExp = 0, nLevDam = 0, nLevDamPhy = 0;
  int32_t nLevDamMag = 0, nProfil = 0, nProfilDex = 0, nProfilDef = 0, nProfilRes = 0;
  ValueArray<SavedCarriedItem> items;
  int32_t armor = -1, shield = -1, lastItem = -1;
  int32_t nIdx[3] = {};
  ValueArray<SavedQuestEntry> quests;
  uint16_t nAction = 0;
  int32_t premade = 0, head = 0, hair = 0, body = 0;
};

// What ReadHeroSave found. Only kHeroSaveRead may be applied: the two
// refusals (a piece written with version 0, whose end the file does not
// tell, and a negative experience, which no game reaches) fail the load.
enum HeroSaveResult : int {
  kHeroSaveRead = 1,
  kHeroSaveDamaged = 0,            // the file ended or a count overran it
  kHeroSaveNoBody = -1,            // version byte 0
  kHeroSaveNegativeExperience = -2,
};

// Reads the piece at the file's position into out (filled from empty).
int ReadHeroSave(RecordFile* file, HeroSave* out);
