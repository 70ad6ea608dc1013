// The tool panel of the demo's combat forms in the four screen classes:
// the form's panel controls, the advantage helper and the carousel drawn
// over a checkered backdrop, at rest and mid-slide, pinned by CRC32. A
// changed picture is written as a PNG into the build folder;
// VARNOLT_PRINT_HASHES=1 prints the table anew.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "combat/combat_layout.h"
#include "engine/heap.h"
#include "host/png_writer.h"
#include "tests/combat/tools_fixture.h"
#include "tests/support/view_bands.h"

namespace {

class ToolPanelTest : public ToolsTest {
 protected:
  const std::vector<uint8_t>& Archive() override {
    static const std::vector<uint8_t> archive = toolstest::DemoWith({"fonts/", "ui/", "tiles/item_", "combat/"}, {});
    return archive;
  }
  const char* FormFile() const override { return "combat\\combat.def"; }

  // The fight's screen of that class: the form, the helper on the panel
  // layer, a backdrop on the sprite layer's depth.
  void Screen(int32_t width, int32_t height) {
    DropScreen();
    const CombatLayout& layout = CombatLayoutOf(CombatScreenClassOf(width, height));
    MakeScreen(width, height, layout.form);
    width_ = width;
    height_ = height;
    Layer* sprites = new Layer();
    view_->AddDrawable(sprites, 100);
    Sprite* backdrop = new Sprite();
    backdrop->CreateBitmap(width, height, false);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) backdrop->GetBitmap()->Row(y)[x] = ((x / 16 + y / 16) & 1) ? 0x3186 : 0x2104;
    }
    sprites->AddSprite(backdrop, 0, 0, 0, 0, 0, 0);
    helper_ = panel_->AddSpriteFromFile("combat\\helper.spr", layout.helperX, layout.helperY, 9, 0, 0, 0);
    Bind(layout.toolX, layout.toolY, helper_);
  }

  void Expect(const std::string& name, uint32_t golden) {
    std::vector<uint16_t> pixels(size_t(width_) * size_t(height_), 0);
    DrawViewBands(view_, pixels.data(), width_, height_, true);
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(pixels.data()), uInt(pixels.size() * 2)));
    if (std::getenv("VARNOLT_PRINT_HASHES") != nullptr) std::printf("      {\"%s\", 0x%08X},\n", name.c_str(), crc);
    EXPECT_EQ(crc, golden) << name;
    if (crc != golden) {
      const std::string path = std::string(VARNOLT_BINARY_DIR) + "/tool_panel_" + name + ".actual.png";
      host::WritePng565(path, pixels.data(), uint32_t(width_), uint32_t(height_), uint32_t(width_));
    }
  }

  Sprite* helper_ = nullptr;
  int32_t width_ = 320, height_ = 320;
};

TEST_F(ToolPanelTest, ThePanelAtRestAndMidSlideInEveryScreenClass) {
  const struct {
    const char* name;
    int32_t width, height;
    uint32_t rest, slide;
  } screens[] = {
      {"narrow", 240, 320, 0x2EA3CBC7, 0xEF0C05EE},
      {"tall", 320, 480, 0xFD5BB3C5, 0xE3D67821},
      {"wide", 480, 320, 0xEA5D5C07, 0x957EAE6E},
      {"square", 320, 320, 0x175DC819, 0x133042D5},
  };
  Carry(kItemWeapon, 0, 1000, 0, "Sword");
  Carry(kItemWeapon, 1, 40, 1, "Dagger");
  Carry(kItemMagic, 3, 3, 0, "Red potion");
  Carry(kItemWeapon, 0, 12, 0, "Old blade");
  monster_->Hold(AddKind(0x900, kItemWeapon, 10, 0, 2));  // a mace: beats the dagger (a spear), beaten by a sword
  for (const auto& s : screens) {
    Screen(s.width, s.height);
    Select(0, 1);
    tools_.InitTools();
    tools_.ShowTool(1);
    EXPECT_EQ(helper_->frame, 0) << s.name;
    Expect(std::string(s.name) + "_rest", s.rest);
    tools_.ScrollTools(0);
    for (int tick = 0; tick < 4; ++tick) tools_.AnimateToolStrip();
    EXPECT_EQ(helper_->frame, 2) << s.name << ": the old blade (a sword) beats the mace";
    Expect(std::string(s.name) + "_slide", s.slide);
    tools_.ClearToolStrip();
  }
}

TEST_F(ToolPanelTest, AnIconFortyPixelsOutDrawsNothing) {
  Screen(320, 320);
  Weapons(4);
  Select(0, 0);
  tools_.InitTools();
  tools_.ScrollTools(0);
  Sprite* incoming = tools_.Icon(2);
  ASSERT_EQ(incoming->x, kX0 + 60);
  ASSERT_EQ(incoming->zoom, 0);
  std::vector<uint16_t> shown(320 * 320), hidden(320 * 320);
  incoming->SetAlpha(32);
  DrawViewBands(view_, shown.data(), 320, 320, true);
  incoming->SetVisible(0);
  DrawViewBands(view_, hidden.data(), 320, 320, true);
  EXPECT_EQ(shown, hidden);
}

TEST_F(ToolPanelTest, TheFormsCarryThePanelsControls) {
  for (const auto& size : {std::pair{240, 320}, std::pair{320, 480}, std::pair{480, 320}, std::pair{320, 320}}) {
    Screen(size.first, size.second);
    for (const char* name : {"Name1", "Description1", "IDX"}) {
      EXPECT_NE(form_->FindControl(name), nullptr) << name << " in " << size.first << "x" << size.second;
    }
    // A tap on each category button chooses it and reports *TOOL; the
    // arrows beside the carousel report theirs.
    form_->Draw();
    const int32_t dx = size.first == 480 ? 80 : 0, dy = size.second == 480 ? 80 : 0, y = 281 + dy;
    const struct {
      int32_t x;
      const char* command;
      int32_t tools;
    } taps[] = {{18 + dx, "*TOOL", 0},  {70 + dx, "*TOOL", 2},           {44 + dx, "*TOOL", 1},
                {106 + dx, "*LEFT", 1}, {size.first - 81 - dx, "*RIGHT", 1}};
    for (const auto& t : taps) {
      const char* command = nullptr;
      EXPECT_EQ(form_->HandleEvent(4, intptr_t(t.x | y << 16), &command), 3) << t.x << "," << y;
      EXPECT_STREQ(command, t.command) << t.x << "," << y << " in " << size.first << "x" << size.second;
      EXPECT_EQ(form_->GetVar("Tools"), t.tools);
    }
  }
}

}  // namespace
