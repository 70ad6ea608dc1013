// Fixture for creatures on a level: a World (WorldTest) with one level of
// 30 x 30 cells whose every cell has a tile (so the ground lets everyone
// pass), the map blocks of the whole level built with empty groups and
// published through gMapBlocks, an object layer, both resource caches, and
// the hero on the level far off in a corner. Helpers put shapes (sprites
// with the box hit bit) into the groups, change cells, and make people
// and monsters from records built in code.
#pragma once

#include <vector>

#include "game/monster_record.h"
#include "game/npc_record.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_ref_list.h"
#include "playfield/creature_spawn.h"
#include "playfield/hero.h"
#include "playfield/map_blocks.h"
#include "playfield/monster.h"
#include "playfield/npc.h"
#include "tests/game/world_fixture.h"

class FieldTest : public WorldTest {
 protected:
  static constexpr uint32_t kLevelUid = 0x77;
  static constexpr int32_t kSide = 30;  // cells
  static constexpr int32_t kFarAway = 900;

  void SetUp() override {
    WorldTest::SetUp();
    CreateResourceCaches(nullptr);
    level_ = MakeLevel(kLevelUid, kSide, kSide);
    layer_ = new Layer();
    BuildBlocks(kSide, kSide);
    gMapBlocks = &blocks_;
    hero_ = world_->GetHero();
    world_->PlaceHero(kLevelUid, kFarAway, kFarAway, kFacingDown);
  }
  void TearDown() override {
    delete world_;  // the creatures leave the layer first
    world_ = nullptr;
    gMapBlocks = nullptr;
    UnbuildBlocks();
    delete layer_;
    DestroyResourceCaches();
    WorldTest::TearDown();
  }

  // A level with cells, every cell with a tile.
  MapLevel* MakeLevel(uint32_t uid, int32_t width, int32_t height) {
    MapLevel* level = AddLevel(uid, width, height);
    level->AllocateCells();
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) level->CellAt(x, y)->tile = 1;
    }
    return level;
  }

  // Both groups of every block of a level of these sides (cells).
  void BuildBlocks(int32_t width, int32_t height) {
    for (int32_t r = 0; r < (height + 2) / 3 && r < MapBlocks::kSide; ++r) {
      for (int32_t c = 0; c < (width + 2) / 3 && c < MapBlocks::kSide; ++c) BuildBlock(c, r);
    }
  }
  void BuildBlock(int32_t column, int32_t row) {
    if (blocks_.upper[row][column] == nullptr) blocks_.upper[row][column] = new SpriteRefList;
    if (blocks_.animated[row][column] == nullptr) blocks_.animated[row][column] = new SpriteRefList;
  }
  void UnbuildBlock(int32_t column, int32_t row) {
    delete blocks_.upper[row][column];
    delete blocks_.animated[row][column];
    blocks_.upper[row][column] = nullptr;
    blocks_.animated[row][column] = nullptr;
  }
  void UnbuildBlocks() {
    for (int32_t r = 0; r < MapBlocks::kSide; ++r) {
      for (int32_t c = 0; c < MapBlocks::kSide; ++c) UnbuildBlock(c, r);
    }
  }

  // A w x h shape at (x, y) in level pixels, in the upper (or animated)
  // group of the block holding its top-left point.
  Sprite* AddShape(int32_t x, int32_t y, int32_t w, int32_t h, bool animated = false,
                   uint32_t hitBits = SpriteRefList::kHitBox) {
    Sprite* shape = new Sprite();
    layer_->AddSprite(shape, x, y, 32 * (y / 32) + 1002, 0, hitBits, 0);
    shape->w = w;
    shape->h = h;
    const int32_t c = MapBlocks::BlockOf(x), r = MapBlocks::BlockOf(y);
    (animated ? blocks_.animated : blocks_.upper)[r][c]->Add(shape, 0, 0, 0, 0);
    return shape;
  }

  // A cell with no tile, object or walls: only its background decides.
  void BareCell(MapLevel* level, int32_t x, int32_t y, uint8_t background) {
    LevelCell* cell = level->CellAt(x, y);
    *cell = LevelCell{};
    cell->background = background;
  }
  // A row or column of cells that stops everyone (background 1).
  void WallOfCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x) BareCell(level_, x, y, 1);
    }
  }

  NpcRecord* NpcRecordWith(uint32_t uid, uint8_t moveKind) {
    NpcRecord* record = AddNpc(uid);
    record->moveKind = moveKind;
    return record;
  }
  MonsterRecord* MonsterRecordWith(uint32_t uid, uint8_t moveKind) {
    MonsterRecord* record = new MonsterRecord;
    record->moveKind = moveKind;
    world_->Monsters().Add(record);
    world_->RegisterRecord(record, uid);
    return record;
  }
  template <class R>
  auto Activated(R* record, int32_t x, int32_t y, uint8_t moveKind) {
    auto* creature = SpawnCreature(world_, record, level_, SpawnPoint{x, y, x, y}, nullptr);
    creature->walkMode = moveKind;
    creature->active = 1;
    return creature;
  }
  // A live person (record uid, made when missing) at (x, y) in walk mode,
  // active, on the level; Beast the same for a monster.
  Npc* Person(int32_t x, int32_t y, uint8_t moveKind = 0, uint32_t uid = 0x500) {
    NpcRecord* record = world_->GetNpc(uid);
    return Activated(record != nullptr ? record : NpcRecordWith(uid, moveKind), x, y, moveKind);
  }
  Monster* Beast(int32_t x, int32_t y, uint8_t moveKind = 0, uint32_t uid = 0x600) {
    MonsterRecord* record = world_->GetMonster(uid);
    return Activated(record != nullptr ? record : MonsterRecordWith(uid, moveKind), x, y, moveKind);
  }

  // A new entry at the end of the hero's items.
  CarriedItem* Carry(Item* item, int32_t uses) {
    CarriedItem* entry = new CarriedItem(item, uses);
    hero_->items.Add(entry);
    return entry;
  }

  void PutHero(int32_t x, int32_t y) {
    hero_->PosX = x;
    hero_->PosY = y;
  }

  MapBlocks blocks_;
  MapLevel* level_ = nullptr;
  Layer* layer_ = nullptr;
  Hero* hero_ = nullptr;
};
