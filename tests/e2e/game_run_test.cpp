// The game through commands 1 and 4 over the demo archive: start-up ends in
// the game's Start (the start file's hero on its level, the walking HUD
// made, the main menu entered), with the new-game
// snapshot and the empty slot index in the pool; shutdown saves the game
// in progress only while continue is possible, and the next run over the
// same save directory continues it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/application.h"
#include "engine/heap.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/world.h"
#include "playfield/hero.h"
#include "playfield/map_region.h"
#include "tests/e2e/demo_screens.h"
#include "tests/support/png_reader.h"
#include "tests/support/temp_dir.h"

namespace {

// What the game shows after command 1.
struct Started {
  bool gameCurrent = false;
  bool stateCurrent = true;
  bool hud = false;
  std::string level, region, heroName;
  int32_t x = 0, y = 0, money = 0, items = 0;
  int32_t continuePossible = 0, savesExist = 0;
  int heapErrors = -1;
};

Started Look() {
  Started s;
  s.gameCurrent = gCurrentApp != nullptr && gCurrentApp == gGame && strcmp(gCurrentApp->Name(), "Game") == 0;
  if (gGame == nullptr) return s;
  s.stateCurrent = gGame->CurrentState() != nullptr;
  s.hud = gGame->Hud().Form() != nullptr && gGame->Hud().RedBar() != nullptr;
  const MapLevel* level = gGame->LoadedLevel();
  if (level != nullptr) s.level = level->name, s.region = level->map->region->name;
  World* world = gGameData->GetWorld();
  const Hero* hero = world->GetHero();
  s.heroName = hero->name;
  s.x = hero->PosX, s.y = hero->PosY, s.money = hero->nMoney, s.items = hero->items.Count();
  s.continuePossible = world->Saves().continuePossible;
  s.savesExist = world->Saves().savesExist;
  s.heapErrors = HeapVerify();
  return s;
}

class GameRunTest : public ::testing::Test {
 protected:
  // One run of the demo over the save directory; `afterInit` plays the
  // part of the player between the commands.
  Started Run(std::function<void()> afterInit = {}, uint32_t frames = 3) {
    host::RunOptions o = DemoRun(kSquare);
    o.frames = frames;
    o.screenshots.insert({frames - 1, saves_.File("last.png")});
    o.launcher.saveDir = saves_.path();
    host::HeadlessRunner runner(o);
    Started seen;
    runner.SetAfterInit([&](host::Launcher&) {
      seen = Look();
      if (afterInit) afterInit();
    });
    EXPECT_EQ(runner.Run().exitCode, 0);
    return seen;
  }
  TempDir saves_;
};

// Non-black pixels of the picture in rows y0..y1 - 1, inside or outside
// columns x0..x1 - 1.
int Lit(const std::vector<uint16_t>& p, int y0, int y1, int x0, int x1, bool inside) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (((x >= x0 && x < x1) == inside) && p[size_t(y) * 320 + size_t(x)] != 0) ++n;
    }
  }
  return n;
}

TEST_F(GameRunTest, Command1StartsTheGameOnTheStartFilesLevelUnderTheMenu) {
  const Started s = Run({}, 40);  // the fade in is over by the last frame
  EXPECT_TRUE(s.gameCurrent);
  EXPECT_TRUE(s.stateCurrent) << "the main menu";
  EXPECT_TRUE(s.hud);
  EXPECT_EQ(s.region, "Greenvale");
  EXPECT_EQ(s.level, "Village");
  EXPECT_EQ(s.heroName, "Ardan");
  EXPECT_EQ(s.x, 8 * 32);
  EXPECT_EQ(s.y, 6 * 32);
  EXPECT_EQ(s.money, 20);
  EXPECT_EQ(s.items, 1) << "the short sword";
  EXPECT_EQ(s.continuePossible, 0);
  EXPECT_EQ(s.savesExist, 0);
  EXPECT_EQ(s.heapErrors, 0);
  EXPECT_TRUE(saves_.Exists("savegame~newgame.gam"));
  EXPECT_EQ(saves_.Read("savegame~io.ini"), "[savedata]\r\n");
  EXPECT_FALSE(saves_.Exists("savegame~autosave.gam")) << "continue was not possible";

  // The menu's form over the darkened village (see last.png in the save
  // directory): something is drawn all over the picture.
  uint32_t w = 0, h = 0;
  const std::vector<uint16_t> p = ReadPng565(saves_.File("last.png"), &w, &h);
  ASSERT_EQ(w * h, 320u * 320u);
  EXPECT_GT(Lit(p, 0, 160, 0, 320, true), 1000) << "the upper half";
  EXPECT_GT(Lit(p, 160, 320, 0, 320, true), 1000) << "the lower half";
}

TEST_F(GameRunTest, TheGameInProgressIsSavedAtShutdownAndTheNextRunContinuesIt) {
  Run([] {
    Hero* hero = gGameData->GetWorld()->GetHero();
    hero->nMoney = 345;
    hero->PosX = 10 * 32;
    gGameData->GetWorld()->Saves().continuePossible = 1;  // as leaving the map for the menu does
  });
  ASSERT_TRUE(saves_.Exists("savegame~autosave.gam"));
  const Started s = Run();
  EXPECT_TRUE(s.gameCurrent);
  EXPECT_EQ(s.money, 345);
  EXPECT_EQ(s.x, 10 * 32);
  EXPECT_EQ(s.y, 6 * 32);
  EXPECT_EQ(s.level, "Village");
  EXPECT_EQ(s.continuePossible, 1);
  EXPECT_EQ(s.savesExist, 1);
  EXPECT_EQ(s.heapErrors, 0);
}

}  // namespace
