// The game over the demo archive's tile sheets: started on a level of
// grass, it fades in on the walking state and draws the map's blocks; the
// picture is written as a PNG under the build folder for a look.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/game.h"
#include "gfx/render_frame.h"
#include "gfx/screen_tint.h"
#include "host/png_writer.h"
#include "tests/game/game_fixture.h"
#include "tests/support/demo_module.h"

namespace {

class GameDemoTest : public GameTest {
 protected:
  void MountData() override {
    host::LauncherOptions options = OptionsWith({});
    options.dataPath = DemoArchive();
    options.arenaBytes = 40u << 20;
    options.heapRegions = {24u << 20};
    Restart(options);
  }
};

TEST_F(GameDemoTest, TheFirstLevelFadesInAndItsBlocksAreDrawn) {
  const LevelCell grass = {2, 0, 1, 0, 0, 0, 0, 0};  // background and a flower decoration
  Region(0x40, "Vale", {{0x41, 20, 20}}, grass);
  MakeGame();
  AddState("Menu");
  AddState("Walking");
  Start();
  game_->SwitchState("Walking", 0);
  HeroOf()->PosX = HeroOf()->PosY = 300;
  log_.clear();
  for (int i = 0; i < 33; ++i) game_->FrameTick();
  EXPECT_EQ(log_.back(), "Walking.OnTransition 1 0 0 0");
  EXPECT_EQ(BlackLevel(), 0);
  RenderWholeFrame();  // its pre-draw hook builds the window
  EXPECT_GT(game_->Blocks().GroundCount(), 0);
  const uint16_t* pixels = surface_->GetBackBuffer();
  const int32_t w = surface_->Width(), h = surface_->Height();
  EXPECT_TRUE(host::WritePng565(std::string(VARNOLT_BINARY_DIR) + "/game_demo_start.png", pixels, uint32_t(w),
                                uint32_t(h), uint32_t(w)));
  int black = 0;
  std::set<uint16_t> colours;
  for (int32_t i = 0; i < w * h; ++i) {
    black += pixels[i] == 0 ? 1 : 0;
    colours.insert(pixels[i]);
  }
  EXPECT_EQ(black, 0) << "the hero stands well inside: grass everywhere, see build/game_demo_start.png";
  EXPECT_GT(colours.size(), 8u);
}

}  // namespace
