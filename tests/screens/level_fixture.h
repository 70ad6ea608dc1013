// Fixture for the level-up and statistics screens: the shop's fixture (the
// Game over the demo archive, goods made in code, the stand-in "Walking")
// with the real "Level" and "Stats" states, and an action player chosen
// per test: none, a scripted one (ScriptedPlayer) or the combat's own.
// The player is made by the factory the Game calls at Start; TearDown
// forgets the factory and the state classes again.
#pragma once

#include <string>

#include "combat/action_player.h"
#include "game/game_action_player.h"
#include "game/pool_files.h"
#include "playfield/hero.h"
#include "screens/level_state.h"
#include "screens/stats_state.h"
#include "tests/screens/shop_fixture.h"

// A player whose one action reaches its result frame after resultAt
// updates, or vanishes after vanishAt (0 never); addResult -1 refuses.
class ScriptedPlayer : public GameActionPlayer {
 public:
  void Clear() override { exists = false; }
  int32_t AddAction(const char* name, Layer* layer, Sprite*, Sprite*, int32_t, int32_t) override {
    ++adds;
    added = name;
    reference = layer;
    frame = 0;
    exists = addResult >= 0;
    return addResult;
  }
  void Update() override {
    ++updates;
    if (!exists) return;
    ++frame;
    if (vanishAt != 0 && frame >= vanishAt) exists = false;
  }
  int IsResultFrame(int32_t id) const override { return exists && id == addResult && frame == resultAt ? 1 : 0; }
  int FindAction(int32_t id) const override { return exists && id == addResult ? 0 : -1; }
  void ReleaseLayer() override {
    ++releases;
    exists = false;
  }

  int32_t addResult = 7, resultAt = 20, vanishAt = 0;
  int adds = 0, updates = 0, releases = 0;
  int32_t frame = 0;
  bool exists = false;
  std::string added;
  Layer* reference = nullptr;
};

// The combat's player as the Game holds it.
class CombatPlayer : public GameActionPlayer {
 public:
  void Clear() override { player.Clear(); }
  int32_t AddAction(const char* name, Layer* layer, Sprite* a, Sprite* b, int32_t wanted, int32_t pose) override {
    return player.AddAction(name, layer, a, b, wanted, pose);
  }
  void Update() override { player.Update(); }
  int IsResultFrame(int32_t id) const override { return player.IsResultFrame(id); }
  int FindAction(int32_t id) const override { return player.FindAction(id); }
  void ReleaseLayer() override { player.ReleaseLayer(); }

  ActionPlayer player{"actions.txt", "effects.txt", nullptr};
};

enum class PlayerKind { kNone, kScripted, kCombat };

class LevelTest : public ShopTest {
 protected:
  static constexpr uint32_t kLeather = 0x202, kRoundShield = 0x302;

  void BeforeGame() override {
    ShopTest::BeforeGame();
    RegisterLevelState();
    RegisterStatsState();
    gPlayerKind = Kind();
    SetActionPlayerFactory(MakePlayer);
  }
  void TearDown() override {
    SetStateFactory(12, nullptr);
    SetStateFactory(13, nullptr);
    SetActionPlayerFactory(nullptr);
    ShopTest::TearDown();
  }
  virtual PlayerKind Kind() const { return PlayerKind::kNone; }

  static GameActionPlayer* MakePlayer() {
    if (gPlayerKind == PlayerKind::kScripted) return new ScriptedPlayer;
    if (gPlayerKind == PlayerKind::kCombat) return new CombatPlayer;
    return nullptr;
  }
  ScriptedPlayer* Scripted() { return static_cast<ScriptedPlayer*>(game_->ActionPlayer()); }

  LevelState* Level() { return static_cast<LevelState*>(game_->FindState("Level")); }
  StatsState* Stats() { return static_cast<StatsState*>(game_->FindState("Stats")); }
  // Keys as the launcher sends them: down, then up.
  void Release(int32_t key) { game_->CurrentState()->OnKey(2, key, 0); }
  void Press(int32_t key) { game_->CurrentState()->OnKey(1, key, 0); }
  // The text of a control of the panel's form.
  const char* PanelText(const StatPanel& panel, const char* control) {
    const UiControl* c = panel.Form()->FindControl(control);
    return c != nullptr ? c->Text() : "(none)";
  }
  // A tap on a control of the panel's form by its title.
  void TapPanel(const StatPanel& panel, const char* title) { TapControl(panel.Form(), title); }
  // The hero with these statistics, level and experience.
  void HeroIs(int32_t lev, int32_t dex, int32_t str, int32_t knw, int32_t exp, int32_t levExp) {
    Hero* h = HeroOf();
    h->nLev = lev, h->nDex = dex, h->nStr = str, h->nKnw = knw, h->nExp = exp, h->nLevExp = levExp;
  }
  // A play time of its own, which the next autosave's index line names.
  void MarkPlayTime() { world_->SetPlayTime(++mark_ * 1000); }
  // Written since the mark: the slot and its index.
  bool Autosaved() {
    uint32_t size = 0;
    return PoolFileSize("savegame\\save3.dat", &size) == 1 && AutosavedAt(mark_ * 1000);
  }
  // Armour of power 5 and a shield of power 2, worn.
  void WearBoth() {
    AddGoods({{kLeather, 4, 5, 0, 100, 1, 0, "Leather"}, {kRoundShield, 5, 2, 0, 100, 1, 0, "Round shield"}});
    Carry({kLeather, kRoundShield});
    HeroOf()->Armor = HeroOf()->items.At(0);
    HeroOf()->Shield = HeroOf()->items.At(1);
    HeroOf()->Armor->uses = 7;
    HeroOf()->Shield->uses = 3;
  }

  uint32_t mark_ = 0;
  static inline PlayerKind gPlayerKind = PlayerKind::kNone;
};
