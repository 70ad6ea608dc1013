/*
 * Checks the main menu, first through its plain rule functions and then as a live game state. The
 * rule tests feed tables of settings or save bookkeeping to a function and compare what it
 * returns. The fixture tests enter through StartMenu, change the world, and drive the menu with
 * ticks, taps, keys or RunCommand. Button states are worked out on entry, so a test that changes
 * the bookkeeping or the hero's health switches to "Menu" again before it looks at them. Results
 * are read back from the layers, the form, the world, the sound, the settings text and the log of
 * entered states.
 */
#include "screens/menu_state.h"

#include <gtest/gtest.h>

#include <string>

#include "game/world.h"
#include "gfx/view.h"
#include "playfield/hero.h"
#include "ui/ui_check.h"
#include "tests/screens/menu_fixture.h"

namespace {

// ---- rules ----------------------------------------------------------------------

TEST(MenuRules, ContinueAndSaveNeedALivingHeroLoadNeedsSaves) {
  // Continue needs its own flag and health above 0, save needs a started game and health above 0,
  // and load needs saves whatever the health. So {0, 1, 1, -5} still allows loading, health 1
  // counts as alive, and {0, 0, 1, 30} allows saving though there is nothing to continue.
  const struct {
    int32_t cont, saves, started, health;
    bool wantCont, wantLoad, wantSave;
  } cases[] = {
      {0, 0, 0, 30, false, false, false}, {1, 1, 1, 30, true, true, true},
      {1, 1, 1, 0, false, true, false},   {1, 0, 0, 1, true, false, false},
      {0, 1, 1, -5, false, true, false},  {0, 0, 1, 30, false, false, true},
  };
  for (const auto& c : cases) {
    const MenuEnables on = MenuButtonsEnabled(SaveBookkeeping{c.cont, c.saves, c.started}, c.health);
    EXPECT_EQ(on.cont, c.wantCont) << c.cont << c.saves << c.started << " " << c.health;
    EXPECT_EQ(on.load, c.wantLoad) << c.cont << c.saves << c.started << " " << c.health;
    EXPECT_EQ(on.save, c.wantSave) << c.cont << c.saves << c.started << " " << c.health;
  }
}

TEST(MenuRules, SilentSoundIsConfiguredAnewElseTheVolumesAreSet) {
  // Configuring depends on the volumes before the change: both must have been 0, and the second
  // row configures even though the new volumes are silent too. A level is worth 64, so 3 gives
  // 192, while 9 would give 576 and is held at 256. The 0x7FFFFFFF row guards the multiplication:
  // a product wrapped to 32 bits would be -64 and end as 0 instead of 256.
  const struct {
    int32_t musicBefore, soundBefore, music, sound, quality;
    bool configure;
    int32_t wantMusic, wantSound;
  } cases[] = {
      {0, 0, 3, 0, 1, true, 192, 0},     {0, 0, 0, 0, 2, true, 0, 0},
      {2, 0, 3, 4, 2, false, 192, 256},  {0, 1, 0, 0, 0, false, 0, 0},
      {2, 2, 9, -1, 2, false, 256, 0},   // the player's file as read: x 64 within 0..256
      {2, 2, 0x7FFFFFFF, 1, 2, false, 256, 64},
  };
  for (const auto& c : cases) {
    WorldSettings before, after;
    before.musicVolume = c.musicBefore;
    before.soundVolume = c.soundBefore;
    after.musicVolume = c.music;
    after.soundVolume = c.sound;
    after.soundQuality = c.quality;
    const MenuSoundChange change = MenuSoundFor(before, after);
    EXPECT_EQ(change.configure, c.configure) << c.musicBefore << " " << c.soundBefore;
    // The new quality is handed on in each row, also where nothing is to be configured.
    EXPECT_EQ(change.quality, c.quality);
    EXPECT_EQ(change.music, c.wantMusic) << c.music;
    EXPECT_EQ(change.sound, c.wantSound) << c.sound;
  }
}

TEST(MenuRules, AboutPagesRunOneToEightAndAgain) {
  for (int32_t page = 1; page < 8; ++page) EXPECT_EQ(NextAboutPageNumber(page), page + 1);
  EXPECT_EQ(NextAboutPageNumber(8), 1);
  EXPECT_EQ(NextAboutPageNumber(0), 1);
  // 99 shows that the function checks a range: a test for page 8 alone would answer 100 here,
  // while page 0 gives 1 either way.
  EXPECT_EQ(NextAboutPageNumber(99), 1);
}

// ---- entering and the fade ---------------------------------------------------------

TEST_F(MenuTest, TheGameStartsInTheMenuOverItsOwnLayers) {
  MenuState* menu = StartMenu();
  ASSERT_TRUE(InMenu());
  EXPECT_EQ(menu->Mode(), kMenuMain);
  EXPECT_EQ(menu->Closing(), 0);
  EXPECT_STREQ(PageName(), "MAIN");
  const ZList<Drawable>& drawables = game_->GetView()->Drawables();
  // Searches the view's list for the layer itself, so the -1 for an absent layer fails the
  // comparison with its depth. Both returns are int64_t because a lambda without a declared return
  // type needs them to agree.
  auto depthOf = [&](const Drawable* d) {
    for (int i = 0; i < drawables.Count(); ++i) {
      if (drawables.At(i) == d) return int64_t(drawables.ZAt(i));
    }
    return int64_t(-1);
  };
  EXPECT_EQ(depthOf(menu->BackdropLayer()), 1000);
  EXPECT_EQ(depthOf(menu->FormLayer()), 1002);
  EXPECT_EQ(depthOf(menu->QuestionLayer()), 11002);
  EXPECT_EQ(depthOf(menu->AboutLayer()), 12000);
  // Centred on a 320 wide view: half of 203 is 101 in whole numbers, so x is 59. This is the
  // layer's place before a question has been asked.
  EXPECT_EQ(menu->QuestionLayer()->x, 160 - 101);
  EXPECT_EQ(menu->QuestionLayer()->y, 80);
  EXPECT_EQ(menu->QuestionLayer()->w, 203);
  EXPECT_EQ(menu->Backdrop()->alpha, 0);
  EXPECT_EQ(menu->FormLayer()->Alpha(), 32u);
  EXPECT_FALSE(game_->PlayTimeRunning());
  EXPECT_EQ(menu->QuestionForm(), nullptr);
  EXPECT_EQ(menu->Bird(), nullptr);
  // The form's variables are the world's settings.
  EXPECT_EQ(Form()->GetVar("MusicVol"), world_->Settings().musicVolume);
  EXPECT_EQ(Form()->GetVar("HighGraphics"), world_->Settings().graphicsQuality);
}

TEST_F(MenuTest, TheBackdropDarkensByTwoATickToTwentyFour) {
  MenuState* menu = StartMenu();
  // Twelve ticks lead from 0 to 24. The ten ticks after the loop would reach 44 if the darkening
  // had no limit.
  for (int32_t want = 2; want <= 24; want += 2) {
    menu->Tick();
    EXPECT_EQ(menu->Backdrop()->alpha, want);
  }
  Ticks(10);
  EXPECT_EQ(menu->Backdrop()->alpha, 24);
  EXPECT_EQ(menu->FormLayer()->Alpha(), 32u) << "only the backdrop fades in";
}

TEST_F(MenuTest, BackFromTheLoadScreenTheBackdropIsDarkAtOnce) {
  StartMenu();
  // The argument 1 is what skips the fade; no tick runs before the alpha is read.
  game_->SwitchState("Menu", 1);
  EXPECT_EQ(Menu()->Backdrop()->alpha, 24);
}

TEST_F(MenuTest, TheButtonsFollowTheGamesStateAndHealth) {
  const struct {
    int32_t cont, saves, started, health;
    int cont_on, load_on, save_on;
  } cases[] = {
      {0, 0, 0, 30, 0, 0, 0},
      {1, 1, 1, 30, 1, 1, 1},
      {1, 1, 1, 0, 0, 1, 0},
  };
  StartMenu();
  for (const auto& c : cases) {
    world_->Saves() = SaveBookkeeping{c.cont, c.saves, c.started};
    HeroOf()->nHth = c.health;
    // Entering "Menu" from "Menu" runs the entry again, which is what brings the new bookkeeping
    // and health to the buttons.
    game_->SwitchState("Menu", 0);
    EXPECT_EQ(Control("CONT")->enabled, c.cont_on) << c.health;
    EXPECT_EQ(Control("LOAD")->enabled, c.load_on) << c.health;
    EXPECT_EQ(Control("SAVE")->enabled, c.save_on) << c.health;
    EXPECT_EQ(Control("NEW")->enabled, 1);
  }
}

// ---- about pages ----------------------------------------------------------------------

TEST_F(MenuTest, TheAboutPagesTurnEveryFourHundredTicksAndTheBirdFlies) {
  MenuState* menu = StartMenu();
  TapControl(Control("ABOUT"));
  EXPECT_EQ(menu->Mode(), kMenuAbout);
  EXPECT_STREQ(PageName(), "ABOUT1");
  ASSERT_NE(menu->Bird(), nullptr);
  // The bird starts left of the screen and moves one pixel a tick, so after 399 ticks it is at
  // 369. Its height is checked as a range because the start may fall anywhere from 10 to 24.
  EXPECT_EQ(menu->Bird()->x, -30);
  EXPECT_GE(menu->Bird()->y, 10);
  EXPECT_LE(menu->Bird()->y, 24);
  Ticks(399);
  EXPECT_STREQ(PageName(), "ABOUT1");
  EXPECT_EQ(menu->Bird()->x, -30 + 399);
  for (int page = 2; page <= 8; ++page) {
    // Page 2 needs a single tick because 399 of its 400 have already run; the later pages need the
    // full 400. Together with the last turn back to page 1 this makes 3200 ticks, far enough for
    // the bird to have passed 1000 and started again.
    Ticks(page == 2 ? 1 : 400);
    EXPECT_STREQ(PageName(), ("ABOUT" + std::to_string(page)).c_str());
  }
  Ticks(400);
  EXPECT_STREQ(PageName(), "ABOUT1");
  EXPECT_EQ(menu->AboutPage(), 1);
  // Past 1000 the bird starts again near the left.
  EXPECT_GE(menu->Bird()->x, 10);
  EXPECT_LE(menu->Bird()->x, 1000);
}

TEST_F(MenuTest, AboutTapsTurnThePageOrGoBack) {
  MenuState* menu = StartMenu();
  menu->ShowAbout();
  // A point away from the "Back" control: a tap there turns the page, while a tap on the control
  // closes the pages and takes the bird off its layer.
  Tap(100, 200);
  EXPECT_STREQ(PageName(), "ABOUT2");
  EXPECT_EQ(menu->AboutTimer(), 400);
  TapControl(Control("back"));
  EXPECT_STREQ(PageName(), "MAIN");
  EXPECT_EQ(menu->Mode(), kMenuMain);
  EXPECT_EQ(menu->Bird(), nullptr);
  EXPECT_EQ(menu->AboutLayer()->Count(), 0);
}

TEST_F(MenuTest, KeysTurnAndCloseTheAboutPagesButNeverFromTheForm) {
  MenuState* menu = StartMenu();
  menu->ShowAbout();
  Key(kKeySelect);
  EXPECT_STREQ(PageName(), "ABOUT2");
  Key(kKeyHotkey1);  // counts as select
  EXPECT_STREQ(PageName(), "ABOUT3");
  // Moves the focus to "Back", so the next select goes to that control instead of turning the page
  // as it did above.
  Key(kKeyDown);
  Key(kKeySelect);  // the focused "Back" gives *MAIN from a key: not taken
  EXPECT_EQ(menu->Mode(), kMenuAbout);
}

TEST_F(MenuTest, KeyBackOnTheAboutPagesClosesThemAndSavesTheSettings) {
  MenuState* menu = StartMenu();
  EXPECT_EQ(PoolText("Story\\settings.ini"), "(none)");
  menu->ShowAbout();
  // Set in the world and not through the form, so the 3 found in the file shows that closing the
  // pages writes the world's value.
  world_->Settings().musicVolume = 3;
  Key(kKeyBack);
  EXPECT_EQ(menu->Mode(), kMenuMain);
  EXPECT_STREQ(PageName(), "MAIN");
  EXPECT_NE(PoolText("Story\\settings.ini").find("MusicVol = 3\n"), std::string::npos);
}

TEST_F(MenuTest, ShowingTheAboutPagesTwiceKeepsOneBird) {
  MenuState* menu = StartMenu();
  menu->ShowAbout();
  // A second call while the pages are open must not add another bird; a leftover one would stay on
  // the layer after CloseAbout.
  menu->ShowAbout();
  EXPECT_EQ(menu->AboutLayer()->Count(), 1);
  menu->CloseAbout();
  EXPECT_EQ(menu->AboutLayer()->Count(), 0);
}

// ---- new game and continue ------------------------------------------------------------

TEST_F(MenuTest, NewWithoutAGameToLoseStartsAtOnceAndFadesOutToWalking) {
  MenuState* menu = StartMenu();
  // No new entry is needed here: *NEW looks at the bookkeeping when it runs, and with no game in
  // progress it skips the question.
  world_->Saves() = SaveBookkeeping{0, 0, 0};
  // 200 serves as a marker: it is gone once the snapshot has been loaded, and it would still be
  // there if the command had merely started the fade.
  HeroOf()->PosX = 200;  // moved on since the snapshot
  TapControl(Control("NEW"));
  EXPECT_EQ(menu->QuestionForm(), nullptr);
  EXPECT_EQ(menu->Mode(), kMenuNewGame);
  EXPECT_EQ(menu->Closing(), 1);
  EXPECT_TRUE(game_->CutsceneMode());
  EXPECT_EQ(world_->CurrentLevelUid(), kLevel);
  EXPECT_NE(HeroOf()->PosX, 200) << "the snapshot's hero";
  EXPECT_EQ(world_->Saves().gameStarted, 1);
  EXPECT_EQ(world_->Saves().savesExist, 1);
  EXPECT_EQ(world_->Saves().continuePossible, 1) << "shutdown keeps the new game";
  EXPECT_STREQ(game_->Hud().Form()->CurrentPage()->Name(), "MAIN3");
  // The form fades from 32 by 2 a tick, which takes 16 ticks to reach 0. The menu is still the
  // current state at 0; the seventeenth tick makes the switch, with argument 1 for a new game
  // where continuing passes 0.
  for (int32_t want = 30; want >= 0; want -= 2) {
    menu->Tick();
    EXPECT_EQ(menu->FormLayer()->Alpha(), uint32_t(want));
  }
  EXPECT_TRUE(InMenu());
  menu->Tick();
  EXPECT_EQ(game_->CurrentState(), walking_);
  EXPECT_EQ(log_.back(), "Walking.Enter 1");
}

TEST_F(MenuTest, NewOverAGameAsksFirstAndNoLeavesTheMenuAsItWas) {
  MenuState* menu = StartMenu();
  world_->Saves() = SaveBookkeeping{1, 1, 1};
  HeroOf()->PosX = 200;
  TapControl(Control("NEW"));
  ASSERT_NE(menu->QuestionForm(), nullptr);
  // Asking moves the layer from its resting place at 59, 80 to 58, 100.
  EXPECT_EQ(menu->QuestionLayer()->x, (320 - 204) / 2);
  EXPECT_EQ(menu->QuestionLayer()->y, 100);
  EXPECT_STREQ(menu->QuestionForm()->FindControl("question")->Text(), "Do you want to\nstart a new game?");
  // The question takes the pen, at points relative to its layer.
  UiControl* no = nullptr;
  // The button is found by its caption, by going through the controls of the question's current
  // page.
  UiPage* page = menu->QuestionForm()->CurrentPage();
  for (int i = 0; i < page->ControlCount(); ++i) {
    if (strcmp(page->ControlAt(i)->Text(), "No") == 0) no = page->ControlAt(i);
  }
  ASSERT_NE(no, nullptr);
  // The control's position is relative to the question's layer, so the layer's own position is
  // passed as the offset to get a point in the view.
  TapControl(no, menu->QuestionLayer()->x, menu->QuestionLayer()->y);
  EXPECT_EQ(menu->QuestionForm(), nullptr);
  EXPECT_EQ(menu->QuestionLayer()->Count(), 0);
  EXPECT_EQ(menu->Mode(), kMenuMain);
  EXPECT_EQ(menu->Closing(), 0);
  EXPECT_EQ(HeroOf()->PosX, 200);
  EXPECT_STREQ(PageName(), "MAIN");
}

TEST_F(MenuTest, YesFromAKeyStartsTheNewGame) {
  MenuState* menu = StartMenu();
  world_->Saves() = SaveBookkeeping{1, 1, 1};
  menu->RunCommand("*NEW", true);
  ASSERT_NE(menu->QuestionForm(), nullptr);
  // The first press only gives the question the focus and the second one answers "No". That closes
  // the question, which is why *NEW has to run again before *YES has something to answer.
  Key(kKeyHotkey2);  // "No" is HOTKEY 2, but the focus comes first
  Key(kKeyHotkey2);
  EXPECT_EQ(menu->QuestionForm(), nullptr);
  EXPECT_EQ(menu->Closing(), 0);
  menu->RunCommand("*NEW", true);
  menu->RunCommand("*YES", true);
  EXPECT_EQ(menu->QuestionForm(), nullptr);
  EXPECT_EQ(menu->Mode(), kMenuNewGame);
  EXPECT_EQ(menu->Closing(), 1);
}

TEST_F(MenuTest, ANewGameSnapshotThatDoesNotLoadChangesNothing) {
  MenuState* menu = StartMenu();
  world_->Saves() = SaveBookkeeping{0, 0, 0};
  // Replaces the snapshot with text that cannot be loaded. The empty bookkeeping keeps the
  // question away, so *NEW goes straight to loading. Mode, fade, cutscene mode, hero and flags
  // must then be as before, which means they may change only after the load has succeeded.
  PutFile("savegame\\newgame.gam", "not a save game");
  HeroOf()->PosX = 200;
  menu->RunCommand("*NEW", false);
  EXPECT_EQ(menu->Mode(), kMenuMain);
  EXPECT_EQ(menu->Closing(), 0);
  EXPECT_FALSE(game_->CutsceneMode());
  EXPECT_EQ(HeroOf()->PosX, 200);
  EXPECT_EQ(world_->Saves().gameStarted, 0);
  EXPECT_EQ(world_->Saves().continuePossible, 0);
}

TEST_F(MenuTest, ContinueMarksTheGameInProgressAndFadesToWalkingWithZero) {
  MenuState* menu = StartMenu();
  // gameStarted begins at 0 so that the 1 found after the command can only come from continuing.
  world_->Saves() = SaveBookkeeping{1, 0, 0};
  game_->SwitchState("Menu", 0);
  menu = Menu();
  TapControl(Control("CONT"));
  EXPECT_EQ(menu->Mode(), kMenuContinue);
  EXPECT_EQ(menu->Closing(), 1);
  EXPECT_EQ(world_->Saves().gameStarted, 1);
  // Sixteen ticks of fading and one more for the switch.
  Ticks(17);
  EXPECT_EQ(game_->CurrentState(), walking_);
  EXPECT_EQ(log_.back(), "Walking.Enter 0");
}

TEST_F(MenuTest, TheFadeSurvivesARedrawOfTheForm) {
  MenuState* menu = StartMenu();
  world_->Saves() = SaveBookkeeping{1, 0, 0};
  game_->SwitchState("Menu", 0);
  menu = Menu();
  Key(kKeyHotkey2);  // focuses the form
  Key(kKeyHotkey2);  // "Continue" by its hotkey, and the menu drawn after the command
  ASSERT_EQ(menu->Closing(), 1);
  menu->Tick();
  menu->Tick();
  EXPECT_EQ(menu->FormLayer()->Alpha(), 28u);
  Layer* layer = menu->FormLayer();
  // The sprites are checked as well as the layer, because a redraw during the fade must not bring
  // the form's pictures back at full strength. Two ticks take 32 to 28.
  for (int i = 0; i < layer->Count(); ++i) EXPECT_EQ(layer->At(i)->alpha, 28) << i;
}

TEST_F(MenuTest, DisabledButtonsDoNothingEvenByTheirHotkey) {
  MenuState* menu = StartMenu(0);  // a dead hero: no continue, no save
  world_->Saves() = SaveBookkeeping{1, 1, 1};
  game_->SwitchState("Menu", 0);
  menu = Menu();
  EXPECT_EQ(Control("CONT")->enabled, 0);
  Key(kKeyHotkey2);
  Key(kKeyHotkey2);
  // Run directly, the commands do not pass through the disabled buttons, so RunCommand has to
  // apply the same rule itself.
  menu->RunCommand("*CONT", false);
  menu->RunCommand("*SAVE", false);
  EXPECT_TRUE(InMenu());
  EXPECT_EQ(menu->Closing(), 0);
  EXPECT_EQ(menu->Mode(), kMenuMain);
}

// ---- load, save, exit ---------------------------------------------------------------------

TEST_F(MenuTest, LoadAndSaveGoToTheSaveScreenAndLeaveNothingBehind) {
  const struct {
    const char* button;
    const char* entered;
  } cases[] = {{"LOAD", "GameIO.Enter 0"}, {"SAVE", "GameIO.Enter 1"}};
  StartMenu();
  // The count without the menu: its backdrop, form, question and about layers are the four taken
  // off. After each switch to the save screen the view must be back at this number.
  const int drawables = game_->GetView()->Drawables().Count() - 4;
  for (const auto& c : cases) {
    world_->Saves() = SaveBookkeeping{1, 1, 1};
    game_->SwitchState("Menu", 0);
    TapControl(Control(c.button));
    EXPECT_EQ(game_->CurrentState(), gameIo_) << c.button;
    EXPECT_EQ(log_.back(), c.entered);
    EXPECT_EQ(game_->GetView()->Drawables().Count(), drawables);
    // The state object outlives the visit, but its form is gone. The next round of the loop
    // therefore enters the menu from the save screen and builds the form anew.
    EXPECT_EQ(Menu()->MenuForm(), nullptr);
  }
}

TEST_F(MenuTest, ExitAsksTheLauncherToEndTheApplication) {
  StartMenu();
  TapControl(Control("EXIT"));
  EXPECT_EQ(launcher_->Block()[0], 0x10001u);
}

// ---- settings ------------------------------------------------------------------------------

TEST_F(MenuTest, SettingsChangesReachTheWorldTheHudAndTheSound) {
  StartMenu();
  // Written before the new entry because the form's variables are filled from the world at that
  // point. The sound level 2 is not touched later and shows up as 2 x 64 = 128.
  world_->Settings().musicVolume = 2;
  world_->Settings().soundVolume = 2;
  world_->Settings().graphicsQuality = 1;
  game_->SwitchState("Menu", 0);
  TapControl(Control("SETTINGS"));
  EXPECT_STREQ(PageName(), "SETTINGS");
  // The music slider's fourth of five positions.
  UiControl* music = Control("music");
  TapControl(music, music->placedW * 3 / 10 - 2, 0);
  EXPECT_EQ(Form()->GetVar("MusicVol"), 3);
  EXPECT_EQ(world_->Settings().musicVolume, 3);
  EXPECT_EQ(gVtSound->MusicVolume(), 192u);
  EXPECT_EQ(gVtSound->SoundVolume(), 128u);
  TapControl(Control("graphics"));
  // Switching the graphics off reaches further than the setting: the HUD changes its page and the
  // ground blocks are dropped at once, before "done" is tapped.
  EXPECT_EQ(world_->Settings().graphicsQuality, 0);
  EXPECT_STREQ(game_->Hud().Form()->CurrentPage()->Name(), "MAIN2");
  EXPECT_EQ(game_->Blocks().GroundCount(), 0);
  TapControl(Control("done"));
  EXPECT_STREQ(PageName(), "MAIN");
  // The file holds the two changed values beside the untouched ones, in this fixed order.
  EXPECT_EQ(PoolText("Story\\settings.ini"),
            "[SETTINGS]\nMusicVol = 3\nSoundVol = 2\nSndQuality = 2\nGfxQuality = 0\nBrightness = 0\n"
            "WeatherFx = 1\nAutoHeal = 1\nAutoEquip = 1\n");
}

TEST_F(MenuTest, SilentSoundStartsWhenAVolumeComesBack) {
  StartMenu();
  world_->Settings().musicVolume = 0;
  world_->Settings().soundVolume = 0;
  game_->SwitchState("Menu", 0);
  EXPECT_FALSE(gVtSound->Initialised());
  // Changes the form's variable alone; *UPDATE then carries it to the sound. Both volumes were 0
  // before, so this is the case that configures the sound, and level 1 becomes 64.
  Form()->SetVar("SoundVol", 1);
  Menu()->RunCommand("*UPDATE", false);
  EXPECT_TRUE(gVtSound->Initialised());
  EXPECT_EQ(gVtSound->SoundVolume(), 64u);
  EXPECT_EQ(gVtSound->MusicVolume(), 0u);
}

TEST_F(MenuTest, ATapOnACheckBoxWithoutCommandDrawsOnlyAtTheNextRedraw) {
  MenuState* menu = StartMenu();
  TapControl(Control("SETTINGS"));
  UiPage* page = Form()->CurrentPage();
  UiCheck* quiet = page->AddCheck("Quiet", Form()->GetFont(nullptr), Form()->VarRef("Quiet"), "ui\\ui_check.spr", -1, -1,
                                  nullptr, "quiet", nullptr);
  quiet->Load();
  Form()->Draw();
  // The frame of the box the layer shows for the check box.
  auto shownFrame = [&]() {
    Layer* layer = menu->FormLayer();
    for (int i = 0; i < layer->Count(); ++i) {
      const Sprite* s = layer->At(i);
      const bool inside = s->x >= quiet->placedX && s->x < quiet->placedX + quiet->placedW &&
                          s->y >= quiet->placedY && s->y < quiet->placedY + quiet->placedH;
      if (inside && s->FrameCount() == 2) return s->frame;
    }
    return -1;
  };
  EXPECT_EQ(shownFrame(), 0);
  TapControl(quiet);
  EXPECT_EQ(Form()->GetVar("Quiet"), 1);
  EXPECT_EQ(shownFrame(), 0) << "drawn before the tap changed it";
  Key(kKeyDown);
  EXPECT_EQ(shownFrame(), 1);
}

// ---- leaving ----------------------------------------------------------------------------------

TEST_F(MenuTest, LeavingWithTheQuestionOpenFreesIt) {
  StartMenu();
  world_->Saves() = SaveBookkeeping{1, 1, 1};
  auto visitWithQuestion = [&]() {
    game_->SwitchState("Menu", 0);
    Menu()->RunCommand("*NEW", false);
    ASSERT_NE(Menu()->QuestionForm(), nullptr);
    game_->SwitchState("Walking", 0);
    // Cached pictures would otherwise count as heap still in use and hide or imitate a leak of the
    // question.
    PurgeGfxCaches();
  };
  visitWithQuestion();  // the first visit grows lists that stay grown
  const uint32_t before = HeapAllocated();
  visitWithQuestion();
  EXPECT_EQ(HeapAllocated(), before);
}

TEST_F(MenuTest, TwentyVisitsUseNoMoreHeapThanOne) {
  StartMenu();
  game_->SwitchState("Walking", 0);
  game_->SwitchState("Menu", 0);
  game_->SwitchState("Walking", 0);
  PurgeGfxCaches();
  const uint32_t first = HeapAllocated();
  for (int i = 0; i < 19; ++i) {
    // Alternates the entry argument, so both ways of starting the backdrop are covered. Each visit
    // is left with the about pages open, and since the visits before the baseline never showed
    // them, a bird that was not freed would raise the total.
    game_->SwitchState("Menu", i % 2);
    Menu()->ShowAbout();
    game_->SwitchState("Walking", 0);
  }
  PurgeGfxCaches();
  EXPECT_EQ(HeapAllocated(), first);
  EXPECT_EQ(HeapVerify(), 0);
}

}  // namespace
