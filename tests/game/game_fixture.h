// Fixture for the Game: a World over the tile fixture's archive (TileTest)
// with the demo's walking HUD added,
// a 320 x 320 surface, a document holding that World, and the Game made on
// demand. Levels are written as region files through the host writer, so
// LoadLevel reads their cells as the game does. States a test needs are
// stand-ins registered under their names (GameTestState, which records
// every call and transition). TearDown exits a started game and deletes it
// before the World, and frees the save files it wrote: the heap check of
// WorldTest then covers them all.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/heap.h"
#include "engine/host_addr.h"
#include "engine/launcher.h"
#include "engine/rw_pool.h"
#include "game/game.h"
#include "game/world.h"
#include "gfx/screen_tint.h"
#include "gfx/vt_palm_surface.h"
#include "playfield/hero.h"
#include "playfield/map_region.h"
#include "tests/playfield/tile_fixture.h"
#include "tests/support/recording_app.h"
#include "tools/story/map_writer.h"

class GameTestState : public RecordingState {
 public:
  GameTestState(CallLog* log, std::string tag) : RecordingState(log, tag), log_(log), tag_(std::move(tag)) {}
  int32_t OnTransition(int32_t phase, intptr_t a, intptr_t b, intptr_t c) override {
    log_->push_back(tag_ + ".OnTransition" + Args({phase, (long long)a, (long long)b, (long long)c}));
    if (onTransition) onTransition(phase, b);
    return 0;
  }

  std::function<void(int32_t phase, intptr_t b)> onTransition;

 private:
  CallLog* log_;
  std::string tag_;
};

// A document over a World it does not own.
class BorrowingDocument : public Document {
 public:
  explicit BorrowingDocument(World* world) { SetWorld(world); }
  ~BorrowingDocument() override { SetWorld(nullptr); }
};

class GameTest : public TileTest {
 protected:
  struct LevelPlan {
    uint32_t uid;
    int32_t width, height;
    const char* name = "field";
  };

  // The tile fixture's archive with the demo's walking HUD: its forms,
  // bars and font, and the form's check sprites.
  static const std::vector<uint8_t>& GameArchive() {
    static const std::vector<uint8_t> archive = [] {
      testzip::ZipBuilder zip;
      tilefix::AddMembers(zip, true);
      EXPECT_TRUE(CopyDemoMembers(zip, {"menus/walk/", "fonts/font1.", "ui/ui_check.", "ui/ui_radio."}));
      return zip.Build();
    }();
    return archive;
  }
  // A heap of 24 MB, so that the game has memory to spare unless a test
  // squeezes it.
  void MountData() override {
    host::LauncherOptions options = OptionsWith(GameArchive());
    options.arenaBytes = 40u << 20;
    options.heapRegions = {24u << 20};
    Restart(options);
  }
  void SetUp() override {
    TileTest::SetUp();
    world_->SetStoryFolder("Story");
    surface_ = new VTPALMSURFACE(1, 320, 320);
    document_ = new BorrowingDocument(world_);
  }
  void TearDown() override {
    Unsqueeze();
    if (started_) game_->Exit();
    delete document_;  // and the game with it
    document_ = nullptr;
    game_ = nullptr;
    gCurrentApp = nullptr;
    delete surface_;
    FreeGameSaves();
    TileTest::TearDown();
  }

  // The save files and slot index the game wrote stay in the pool: their
  // contents go back to the heap here, so the heap check covers the rest.
  static void FreeGameSaves() {
    for (uint32_t i = 0; i < RwPool::kEntries; ++i) {
      RwPoolEntry entry = RwPoolEntry::At(Globals(), i);
      if (!entry.Used() || strncmp(entry.RawName(), "savegame~", 9) != 0) continue;
      MemFree(HostPtr(entry.Buffer()));
      entry.SetBuffer(0);
      entry.SetSize(0);
      entry.SetCapacity(0);
    }
  }

  Game* MakeGame() {
    game_ = new Game(surface_);
    document_->AddApp(game_);
    gCurrentApp = game_;
    return game_;
  }
  // A stand-in registered under that name.
  GameTestState* AddState(const char* name) {
    GameTestState* state = new GameTestState(&log_, name);
    game_->AddState(name, state);
    return state;
  }
  void Start() {
    if (game_ == nullptr) MakeGame();
    game_->Start(0);
    started_ = true;
  }
  // Enters the named state (registering a stand-in when there is none).
  void Enter(const char* name) {
    if (game_->FindState(name) == nullptr) AddState(name);
    game_->SwitchState(name, 0);
  }

  // A region with one map of these levels, its cells written (fill in
  // every cell) to the region file. Returns the first level.
  MapLevel* Region(uint32_t uid, const char* name, const std::vector<LevelPlan>& levels, LevelCell fill = {}) {
    MapRegion* region = AddRegion(name, uid);
    Map* map = AddMap(region, "map", uid + 1);
    story::MapRegion cells;
    cells.uid = uid;
    story::Map cellMap;
    for (const LevelPlan& plan : levels) {
      AddLevel(map, plan.name, plan.uid, plan.width, plan.height);
      story::MapLevel level;
      level.width = plan.width;
      level.height = plan.height;
      level.cells.assign(size_t(plan.width) * size_t(plan.height), fill);
      cellMap.levels.push_back(level);
    }
    cells.maps.push_back(cellMap);
    story::FileBytes file;
    EXPECT_TRUE(story::WriteRegionCells(file.Write(), cells));
    PutFile(story::RegionPath("Story", uid).c_str(), file.String());
    return map->levels.At(0);
  }
  MapLevel* OneLevel(uint32_t uid, int32_t side) { return Region(uid + 0x1000, "Meadows", {{uid, side, side}}); }

  // Takes heap until at most mb whole megabytes are free.
  void Squeeze(int mb) {
    while (FreeHeapMB() > mb) squeezed_.push_back(MemAlloc(256u << 10));
  }
  void Unsqueeze() {
    for (void* p : squeezed_) MemFree(p);
    squeezed_.clear();
  }

  // Whether the autosave slot's index names this play time (set it to a
  // value of its own before the moment looked at).
  bool AutosavedAt(uint32_t playTime) {
    const std::string line = "data = " + std::to_string(playTime) + ", ";
    return ReadPool("savegame\\autoio.ini").find(line) != std::string::npos;
  }
  Hero* HeroOf() { return world_->GetHero(); }
  int32_t BlackLevel() { return int32_t(game_->BlackFader()->Level()); }
  int32_t WhiteLevel() { return int32_t(game_->WhiteFader()->Level()); }

  VTPALMSURFACE* surface_ = nullptr;
  BorrowingDocument* document_ = nullptr;
  Game* game_ = nullptr;
  bool started_ = false;
  CallLog log_;
  std::vector<void*> squeezed_;
};
