/*
 * Checks the HUD shown while walking, from two plain functions through a HUD on a bare view to the
 * one inside a running game. The hero's health and the level's region name go from the world
 * through Refresh and SelectPage into the texts of a form and the position of the red bar, and the
 * tests read them back there. The page depends on the cut-scene flag and the graphics quality. On
 * a bare view the HUD is released before the view is deleted; the world goes after both, and the
 * string pool last.
 */
#include "game/walk_hud.h"

#include <gtest/gtest.h>

#include <string>

#include "game/string_pool.h"
#include "game/world.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "game/game.h"
#include "tests/game/game_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/save_world.h"
#include "tests/ui/form_fixture.h"
#include "playfield/walk_forms.h"
#include "ui/walk_box_forms.h"

namespace {

// The bar travels 46 pixels, from centre - 69 when empty to centre - 23 when full. Health 20 of 40
// gives half of that, 23, so x is 160 - 69 + 23 = 160 - 46.
TEST(HealthBar, TheRedBarSlidesWithHealthAndStaysInItsFrame) {
  const struct {
    int32_t viewW, health, maximum, x;
  } cases[] = {
      {320, 40, 40, 160 - 23}, {320, 0, 40, 160 - 69}, {320, 20, 40, 160 - 46},
      {320, 5, 0, 160 - 69},                          // no maximum: no division
      {320, 90, 40, 160 - 23},                        // above the maximum: held at full
      {320, -7, 40, 160 - 69},
      {480, 40, 40, 240 - 23}, {480, 0, 40, 240 - 69},
      {480, 0x7FFFFFFF, 0x7FFFFFFF, 240 - 23},       // no overflow in the product
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HealthBarX(c.viewW, c.health, c.maximum), c.x) << c.viewW << " " << c.health << "/" << c.maximum;
  }
}

TEST(HealthBar, ThePageFollowsTheCutsceneThenTheGraphicsQuality) {
  // The first argument is the quality, the second the cut-scene, which wins over it.
  EXPECT_STREQ(WalkHudPage(1, 0), "MAIN");
  EXPECT_STREQ(WalkHudPage(0, 0), "MAIN2");
  EXPECT_STREQ(WalkHudPage(1, 1), "MAIN3");
  EXPECT_STREQ(WalkHudPage(0, 1), "MAIN3");
}

// The HUD over the demo archive's walk forms, in a view of the test's size,
// for a hero on a level of the region "Hills".
class WalkHudTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    StartWorld();
  }
  void TearDown() override {
    StopWorld();
    FormTest::TearDown();
  }
  // A world of one level, in the region "Hills", with the hero on it.
  void StartWorld() {
    StringPool::Create();
    world_ = new World;
    saveworld::AddLevel(world_, {"Hills", "Downs", "Top"}, 0x40, 0x44, 20);
    world_->PlaceHero(0x44, 64, 64, 20);
    hero()->nHth = hero()->nHthMax = 40;
    world_->Settings().graphicsQuality = 1;
  }
  void StopWorld() {
    hud_.Release();
    delete view_;  // the bar's layer goes with it
    view_ = nullptr;
    delete world_;
    world_ = nullptr;
    StringPool::Destroy();
  }
  // Everything again over the demo archive without these members.
  void RestartWithout(const std::vector<std::string>& leftOut) {
    // Taken down from the users to what they use: world and HUD, the caches, then the file system
    // they read from. Building up runs the other way.
    StopWorld();
    DestroyResourceCaches();
    delete gFileSystem;
    delete layer_;
    Restart(OptionsWith(DemoArchiveWithout(leftOut)));
    gFileSystem = new FileSystem;
    CreateResourceCaches(gFileSystem);
    layer_ = new Layer;
    StartWorld();
  }
  void Make(int32_t w, int32_t h, int cutscene = 0) {
    view_ = new View;
    view_->SetSize(w, h);
    // A failed ASSERT leaves only this function, so the calling test goes on.
    ASSERT_EQ(hud_.Create(view_, world_, cutscene), 1);
  }
  Hero* hero() { return world_->GetHero(); }
  std::string Text(const char* control) {
    UiControl* c = hud_.Form()->CurrentPage()->FindControl(control);
    return c != nullptr ? c->Text() : "<none>";
  }
  std::string PageName() { return hud_.Form()->CurrentPage()->Name(); }

  World* world_ = nullptr;
  View* view_ = nullptr;
  WalkHud hud_;
};

TEST_F(WalkHudTest, ShowsThePlaceAndHealthWithTheBarsWhereTheViewSays) {
  for (const int32_t w : {320, 480}) {
    // On the first round there is no HUD or view yet; Release and delete both do nothing then.
    hud_.Release();
    delete view_;
    Make(w, 320);
    EXPECT_EQ(PageName(), "MAIN");
    EXPECT_EQ(Text("place"), "Hills");
    EXPECT_EQ(Text("stats"), "Health: 40");
    EXPECT_EQ(hud_.FormLayer()->view, view_);
    EXPECT_EQ(hud_.BarLayer()->view, view_);
    EXPECT_EQ(hud_.BlackBar()->x, w / 2 - 23);
    EXPECT_EQ(hud_.BlackBar()->y, 320 - 24);
    EXPECT_EQ(hud_.BlackBar()->z, 8);
    EXPECT_EQ(hud_.RedBar()->x, w / 2 - 23);
    EXPECT_EQ(hud_.RedBar()->y, 320 - 1);
    // At full health the red bar shares the black bar's x and lies one step above it in z.
    EXPECT_EQ(hud_.RedBar()->z, 9);
    hero()->nHth = 0;
    hud_.Refresh(world_, 0);
    EXPECT_EQ(hud_.RedBar()->x, w / 2 - 69);
    EXPECT_EQ(Text("stats"), "Health: 0");
    // The hero outlives the round, and the next one expects full health again.
    hero()->nHth = 40;
  }
}

// The walking state hears of HUD taps through the installed forms.
TEST_F(WalkHudTest, ATapOnAHudButtonReportsItsCommand) {
  InstallWalkForms();
  Make(320, 320);
  const struct {
    int32_t x, y;
    const char* command;  // null: none
  } cases[] = {{296, 309, "*SAVE"}, {10, 309, "*MENU"}, {234, 309, "*SLEEP"}, {160, 160, nullptr}};
  for (const auto& c : cases) {
    const char* got = GetWalkForms()->HudTap(c.x, c.y);
    EXPECT_STREQ(got, c.command) << c.x << "," << c.y;
  }
  hud_.Release();
  EXPECT_EQ(GetWalkForms()->HudTap(296, 309), nullptr) << "no HUD, no command";
  // The installed forms are reached through a global call, so they are taken out again for the
  // tests that follow.
  SetWalkForms(nullptr);
}

TEST_F(WalkHudTest, TheCutsceneEmptiesThePlaceOnItsOwnPage) {
  Make(320, 480);
  hud_.SelectPage(world_, 1);
  EXPECT_EQ(PageName(), "MAIN3");
  EXPECT_EQ(Text("place"), "");
  hud_.SelectPage(world_, 0);
  EXPECT_EQ(PageName(), "MAIN");
  EXPECT_EQ(Text("place"), "Hills");
}

TEST_F(WalkHudTest, WithoutGraphicsQualityThePlainPageShows) {
  // Set before Make, because Create already picks the page.
  world_->Settings().graphicsQuality = 0;
  Make(320, 320);
  EXPECT_EQ(PageName(), "MAIN2");
}

TEST_F(WalkHudTest, AFormWithoutThePlaceOrStatsControlIsDrawnWithoutThem) {
  // The archive's own copy is left out so that the pool's takes its place. The new page has to be
  // called MAIN, the one that quality 1 asks for.
  RestartWithout({"menus/walk/walk.def"});
  WritePool("menus/walk/walk.def", "<PAGE NAME=\"MAIN\" FONT=font1>\n<TEXT TITLE=\"plain\">\n");
  Make(320, 320);
  EXPECT_EQ(Text("place"), "<none>");
  hud_.Refresh(world_, 0);
  EXPECT_GT(hud_.FormLayer()->Count(), 0);
}

// No Make here: each call finds neither form nor bars and has to return quietly.
TEST_F(WalkHudTest, NothingHappensBeforeTheHudExists) {
  hud_.Refresh(world_, 0);
  hud_.SetHealthBar(3, 4);
  hud_.SelectPage(world_, 1);
  hud_.Release();
  EXPECT_EQ(hud_.Form(), nullptr);
}

// The game's own HUD: made on its view by Start, its page and place set by
// the cut-scene switch, released by Exit (the bar's layer stays with the
// view).
class GameHudTest : public GameTest {
 protected:
  std::string Text(const char* control) {
    UiControl* c = game_->Hud().Form()->CurrentPage()->FindControl(control);
    return c != nullptr ? c->Text() : "<none>";
  }
  std::string PageName() { return game_->Hud().Form()->CurrentPage()->Name(); }
};

TEST_F(GameHudTest, TheCutsceneSwitchSetsThePageAndThePlaceAndExitReleasesTheForm) {
  OneLevel(0x41, 12);
  Start();
  WalkHud& hud = game_->Hud();
  ASSERT_NE(hud.Form(), nullptr);
  EXPECT_EQ(hud.FormLayer()->view, game_->GetView());
  EXPECT_EQ(PageName(), "MAIN");
  EXPECT_EQ(Text("place"), "Meadows");
  EXPECT_EQ(Text("stats"), "Health: " + std::to_string(HeroOf()->nHth));
  game_->SetCutsceneMode(1);
  EXPECT_EQ(PageName(), "MAIN3");
  EXPECT_EQ(Text("place"), "");
  // Both values change during the cut-scene; leaving it must pick the page and place the bar from
  // the new ones.
  world_->Settings().graphicsQuality = 0;
  HeroOf()->nHth = 0;
  game_->SetCutsceneMode(0);
  EXPECT_EQ(PageName(), "MAIN2");
  EXPECT_EQ(Text("place"), "Meadows");
  EXPECT_EQ(hud.RedBar()->x, 160 - 69) << "refreshed with the health";
  // Fetched before Exit, since the HUD is released there and the layer has to be reached without
  // it.
  Layer* bar = hud.BarLayer();
  game_->Exit();
  started_ = false;
  EXPECT_EQ(hud.Form(), nullptr);
  EXPECT_EQ(hud.FormLayer(), nullptr);
  EXPECT_EQ(bar->view, game_->GetView());
}

}  // namespace
