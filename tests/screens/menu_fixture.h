// The main menu over the demo archive's forms: a Game of one level in the
// region "Vale" (the fixture world), the real "Menu" state registered by its
// factory, stand-ins for "Walking" and "GameIO", and a sound manager whose
// kit stays stopped unless a test lets it start (an output that accepts).
// Start() runs the game's start, which writes the new-game snapshot and
// enters the menu.
#pragma once

#include <cstring>
#include <string>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_addr.h"
#include "engine/input_map.h"
#include "engine/launcher.h"
#include "engine/vfs_abi.h"
#include "gfx/resource_caches.h"
#include "game/game_states.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "screens/menu_state.h"
#include "sound/sound_kit.h"
#include "sound/sound_output.h"
#include "sound/vt_sound.h"
#include "tests/game/demo_game_fixture.h"
#include "tests/support/demo_module.h"
#include "ui/ui_control.h"
#include "ui/ui_form.h"
#include "ui/ui_page.h"

// An output that starts and plays nothing.
class SilentOutput : public SoundOutput {
 public:
  const char* Name() const override { return "silent"; }
  int Init() override { return 1; }
  void Close() override {}
};

class MenuTest : public DemoGameTest {
 protected:
  static constexpr uint32_t kLevel = 0x41;
  static constexpr int32_t kMarkZ = 77777;

  void SetUp() override {
    GameTest::SetUp();
    output_ = new SilentOutput;
    SoundKit::SetOutput(output_);
    gVtSound = new VTSOUND;
    gVtSound->Configure(2, 0, 0);  // the kit waits for a volume
  }
  // The sound manager and the pool's files (the menu writes settings, the
  // start writes the snapshot) go before the world's heap check.
  void TearDown() override {
    delete gVtSound;
    gVtSound = nullptr;
    SoundKit::SetOutput(nullptr);
    delete output_;
    FreePoolContents();
    if (started_) game_->Exit();
    started_ = false;
    PurgeGfxCaches();
    GameTest::TearDown();
  }
  void FreePoolContents() {
    for (uint32_t i = 0; i < eg::kPoolEntries; ++i) {
      RwPoolEntry entry = RwPoolEntry::At(Globals(), i);
      if (!entry.Used() || entry.Buffer() == 0) continue;
      MemFree(HostPtr(entry.Buffer()));
      entry.SetBuffer(0);
      entry.SetCapacity(0);
      entry.SetSize(0);
    }
    poolBytes_ = 0;
  }

  // The game on one 20 x 20 level with the hero alive; "Menu" entered.
  MenuState* StartMenu(int32_t health = 30) {
    Region(kLevel + 0x1000, "Vale", {{kLevel, 20, 20}}, LevelCell{2, 0, 0, 0, 0, 0, 0, 0});
    RegisterMenuState();
    MakeGame();
    SetStateFactory(3, nullptr);
    walking_ = AddState("Walking");
    gameIo_ = AddState("GameIO");
    Start();
    HeroOf()->nHth = health;  // after the start, which loads the snapshot
    game_->SwitchState("Menu", 0);
    return Menu();
  }
  MenuState* Menu() {
    GameState* state = game_->FindState("Menu");
    return static_cast<MenuState*>(state);
  }
  bool InMenu() {
    return game_->CurrentState() != nullptr && strcmp(game_->CurrentState()->Name(), "Menu") == 0;
  }
  UiForm* Form() { return Menu()->MenuForm(); }
  const char* PageName() { return Form()->CurrentPage()->Name(); }
  UiControl* Control(const char* name) { return Form()->CurrentPage()->FindControl(name); }
  // The middle of a control as last drawn.
  void TapControl(UiControl* control, int32_t offsetX = 0, int32_t offsetY = 0) {
    const int32_t x = control->placedX + control->placedW / 2 + offsetX;
    const int32_t y = control->placedY + control->placedH / 2 + offsetY;
    Tap(x, y);
  }
  void Tap(int32_t x, int32_t y) {
    Menu()->OnPen(kPenDown, x, y);
    Menu()->OnPen(kPenUp, x, y);
  }
  void Key(int32_t key) {
    MenuState* menu = Menu();
    menu->OnKey(1, key, 0);
    if (InMenu()) menu->OnKey(2, key, 0);
  }
  void Ticks(int n) {
    for (int i = 0; i < n && InMenu(); ++i) Menu()->Tick();
  }

  // A sentinel in the form layer: every draw of the form deletes it.
  void MarkForm() { Menu()->FormLayer()->AddSpriteClone(Menu()->Backdrop(), 0, 0, kMarkZ, 0, 0, 0); }
  bool FormDrawn() {
    Layer* layer = Menu()->FormLayer();
    for (int i = 0; i < layer->Count(); ++i) {
      if (layer->At(i)->z == kMarkZ) return false;
    }
    return true;
  }
  std::string PoolText(const char* path) {
    uint32_t size = 0;
    void* bytes = nullptr;
    if (gFileSystem->LoadFile(path, &bytes, &size) != 0) return "(none)";
    std::string text(static_cast<const char*>(bytes), size);
    MemFree(bytes);
    return text;
  }

  SilentOutput* output_ = nullptr;
  GameTestState* walking_ = nullptr;
  GameTestState* gameIo_ = nullptr;
};
