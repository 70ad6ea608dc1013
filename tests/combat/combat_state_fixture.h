// Fixture for the combat state: the Game over the tile fixture's archive
// (its gfx.ini names the backdrops "cave" and "field") with the demo's
// fonts, form sprites and tool panel art, plus the fight's files made
// here: the three combat forms (one text: the log, the labels, the panel,
// the commands, the funeral and reward pages), bars, backdrops, the hero's
// and the monster's sheets (16 frames of 20 x 10, each its own colour),
// the funeral and level-up pictures and a few action files. The real
// "Combat" state and the game's action player; stand-ins for "Walking",
// "Level" and "EndOfGame". Monsters come from records built in code: a
// placed one spawned on the level, or one made for an encounter. The heap
// check of the World's fixture covers everything the fight made.
#pragma once

#include <string>
#include <vector>

#include "combat/action_player.h"
#include "combat/combat_state.h"
#include "engine/heap.h"
#include "game/game_action_player.h"
#include "game/game_states.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"
#include "playfield/creature_spawn.h"
#include "playfield/hero.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "tests/game/game_fixture.h"
#include "tests/support/demo_archive.h"
#include "ui/ui_control.h"
#include "ui/ui_form.h"
#include "ui/ui_text.h"

namespace fighttest {

constexpr char kForm[] =
    "<CONST Tools=0>\n"
    "<PAGE NAME=\"MAIN\" FONT=font1>\n"
    "<TEXT OBJNAME=\"enemy\" TITLE=\"\" X=4 Y=20 NOHEIGHT=1>\n"
    "<TEXT OBJNAME=\"hero\" TITLE=\"\" X=200 Y=20 NOHEIGHT=1>\n"
    "<TEXT OBJNAME=\"status1\" TITLE=\"\" X=4 Y=230 NOHEIGHT=1>\n"
    "<TEXT OBJNAME=\"status2\" TITLE=\"\" X=4 Y=242 NOHEIGHT=1>\n"
    "<TEXT OBJNAME=\"Name1\" TITLE=\"\" X=200 Y=262 NOHEIGHT=1>\n"
    "<TEXT OBJNAME=\"IDX\" TITLE=\"\" X=200 Y=280 NOHEIGHT=1>\n"
    "<TEXT OBJNAME=\"Description1\" TITLE=\"\" Y=302 NOHEIGHT=1>\n"
    "<BUTTON TITLE=\"Act\" PAGE=\"*ACTION\" X=2 Y=150 NOHEIGHT=1>\n"
    "<BUTTON TITLE=\"Run\" PAGE=\"*FLEE\" X=60 Y=150 NOHEIGHT=1>\n"
    "<PAGE NAME=\"FUNERAL\" FONT=font1>\n"
    "<TEXT OBJNAME=\"status1c\" TITLE=\"\" X=4 Y=230 NOHEIGHT=1>\n"
    "<TEXT OBJNAME=\"status2c\" TITLE=\"\" X=4 Y=242 NOHEIGHT=1>\n"
    "<PAGE NAME=\"REWARD\" FONT=font1>\n"
    "<TEXT OBJNAME=\"status1b\" TITLE=\"\" X=4 Y=230 NOHEIGHT=1>\n"
    "<TEXT OBJNAME=\"status2b\" TITLE=\"\" X=4 Y=242 NOHEIGHT=1>\n";

// 16 frames of 20 x 10; frame k has colour k + 1. Letters name frames.
constexpr char kFighterAnims[] =
    "Stripes = 10\n"
    "Animation = \"Idle\", 0, \"\", \"AB\", \"\"\n"
    "Animation = \"Attack\", 0, \"CDE\", \"\", \"\"\n"
    "Animation = \"Die\", 0, \"NO\", \"\", \"\"\n"
    "Animation = \"DieFull\", 0, \"KLMNO\", \"\", \"\"\n";

inline std::string Sheet(int frames, int w, int h, uint32_t tint) {
  bmp::Image image(w, frames * h);
  for (int y = 0; y < frames * h; ++y) {
    for (int x = 0; x < w; ++x) image.At(x, y) = 0xFF000000u | (uint32_t(0x0A1408 * (y / h + 1)) ^ tint);
  }
  return tilefix::Bytes(bmp::Encode(image, 24));
}

inline std::string SprOf(const std::string& bmp, const std::string& rest = "") {
  return "bmp = \"" + bmp + "\"\n" + rest;
}

inline std::vector<uint8_t> Archive() {
  testzip::ZipBuilder zip;
  tilefix::AddMembers(zip, true);
  EXPECT_TRUE(CopyDemoMembers(zip, {"menus/walk/", "fonts/gemfont", "texteffect/", "fonts/font1.", "ui/ui_check.", "ui/ui_radio.", "combat/helper.",
                                    "combat/arrow_", "combat/tool_", "menus/inv/cover", "tiles/item_"}));
  for (const char* form : {"combat/combat.def", "combat/combat_q.def", "combat/combat_480.def"}) zip.Stored(form, kForm);
  zip.Stored("combat/bar.bmp", Sheet(1, 100, 6, 0xFF0000));
  zip.Stored("combat/frame.bmp", Sheet(1, 240, 14, 0x404040));
  zip.Stored("combat/hpcsikok.spr", SprOf("combat/frame.bmp"));
  zip.Stored("combat/hpcsikred.spr", SprOf("combat/bar.bmp"));
  zip.Stored("combat/hpcsikblack.spr", SprOf("combat/bar.bmp"));
  zip.Stored("combat/fighter.bmp", Sheet(16, 20, 10, 0));
  zip.Stored("combat/slime.bmp", Sheet(16, 20, 10, 0x00FF00));
  for (const char* pose : {"base", "sword", "spear", "mace", "magic", "drink", "bigdamage"}) {
    zip.Stored(std::string("combat/monsters/player_") + pose + ".spr", SprOf("combat/fighter.bmp", kFighterAnims));
  }
  zip.Stored("combat/monsters/slime.spr", SprOf("combat/slime.bmp", kFighterAnims));
  zip.Stored("combat/background/cave.bmp", Sheet(1, 320, 320, 0x102030));
  zip.Stored("combat/background/field.bmp", Sheet(1, 320, 320, 0x302010));
  zip.Stored("combat/background/levelup.spr", SprOf("combat/bar.bmp"));
  zip.Stored("tiles/item_86.bmp", Sheet(1, 32, 32, 0xFFD700));  // the gold tile
  zip.Stored("screens/funeral.spr", SprOf("combat/frame.bmp"));
  // A blow whose result shows at frame 2 and whose swing starts at frame 6; one
  // that ends at once, before its result frame 20; the monster's idle.
  zip.Stored("actions/blow.txt", "[blow]\nShowResult = 2\nAnimation = ON_SPRITE1, 6, \"Attack\", PLAY_ALWAYS\n");
  zip.Stored("actions/early.txt", "[early]\nShowResult = 20\n");
  zip.Stored("actions/idle.txt", "[idle]\nAnimation = ON_SPRITE1, 0, \"Idle\", PLAY_ALWAYS\n");
  zip.Stored("actions/haunt.txt", "[haunt]\nEffect = ON_SPRITE2, 0, -1, \"nothing\", PLAY_ALWAYS\n");
  return zip.Build();
}

}  // namespace fighttest

class CombatStateTest : public GameTest {
 protected:
  static constexpr uint32_t kLevel = 0x41;
  static constexpr uint32_t kSword = 0x101, kSpear = 0x102, kWand = 0x103, kPotion = 0x104, kClub = 0x105,
                            kHerb = 0x106, kMail = 0x107, kBolt = 0x108;
  static constexpr uint32_t kSlime = 0x501;

  void MountData() override {
    static const std::vector<uint8_t> archive = fighttest::Archive();
    host::LauncherOptions options = OptionsWith(archive);
    options.arenaBytes = 40u << 20;
    options.heapRegions = {24u << 20};
    Restart(options);
  }
  void SetUp() override {
    GameTest::SetUp();
    world_->LoadGfxConfig();
    RegisterCombatState();
    MakeTools();
    level_ = OneLevel(kLevel, 20);
    MakeGame();
    AddState("Walking");
    AddState("Level");
    AddState("EndOfGame");
    Start();
    Hero* hero = HeroOf();
    while (hero->items.Count() > 0) hero->RemoveCarriedItem(hero->items.At(0));
    hero->nDex = 10;
    hero->nStr = 8;
    hero->nHth = hero->nHthMax = 60;
    hero->nExp = 0;
    hero->nLevExp = 1000;
    hero->nAction = 0;
    for (int32_t& i : hero->nIdx) i = 0;
    snprintf(hero->name, sizeof hero->name, "Hero");
    game_->SwitchState("Walking", 0);
  }
  void TearDown() override {
    if (game_ != nullptr && game_->CurrentState() != nullptr) game_->SwitchState(nullptr, 0);
    SetStateFactory(9, nullptr);
    SetActionPlayerFactory(nullptr);
    GameTest::TearDown();
  }

  void MakeTools() {
    Tool(kSword, kItemWeapon, 0, 6, "Sword", "blow");
    Tool(kSpear, kItemWeapon, 1, 5, "Spear", "early");
    Tool(kWand, kItemWand, 0, 7, "Wand", "<");
    Tool(kPotion, kItemMagic, 0, 15, "Potion", "");
    Tool(kClub, kItemWeapon, 2, 4, "Club", "blow");
    Tool(kHerb, kItemMagic, 0, 10, "Herb", "<UNDEFINED>");
    Tool(kMail, 4, 0, 3, "Mail", "<");
    Tool(kBolt, kItemWand, 1, 5, "Bolt", "no_such_action");
  }
  Item* Tool(uint32_t uid, int32_t kind, uint16_t subtype, uint16_t power, const char* name, const char* action) {
    Item* item = AddKind(uid, kind, 10, power, subtype, 100, 0);
    item->name = gStringPool->Add(name);
    item->text9 = gStringPool->Add(action);
    item->verb = gStringPool->Add("");
    return item;
  }
  // A record of the slime: health, Dex and the items it carries.
  MonsterRecord* Slime(int32_t health, int32_t dex, const std::vector<uint32_t>& items, const char* name = "Slime") {
    MonsterRecord* record = new MonsterRecord;
    record->name = gStringPool->Add(name);
    record->sprite = gStringPool->Add("combat\\monsters\\slime.spr");
    record->combatAction = gStringPool->Add("idle");
    record->combatMusic = gStringPool->Add("");
    record->health = health;
    record->dex = dex;
    record->str = 4;
    record->level = 1;
    record->distance = 10;
    for (uint32_t uid : items) {
      record->itemUids.Add(uid);
      record->itemTexts.Add(nullptr);
    }
    world_->Monsters().Add(record);
    world_->RegisterRecord(record, kSlime + uint32_t(world_->Monsters().Count()));
    return record;
  }
  Monster* Placed(MonsterRecord* record) {
    return SpawnCreature(world_, record, level_, SpawnPoint{64, 64, 64, 64}, nullptr);
  }
  Monster* Encounter(MonsterRecord* record) {
    Monster* monster = new Monster(world_, record);
    monster->fromEncounter = 1;
    return monster;
  }
  CarriedItem* Carry(uint32_t uid, int32_t uses = 10) {
    CarriedItem* entry = new CarriedItem(world_->GetItem(uid), uses);
    HeroOf()->items.Add(entry);
    return entry;
  }

  // Enters the fight with the seed; the first tick builds the screen.
  CombatState* Fight(Monster* monster, uint32_t seed) {
    game_->SwitchState("Combat", intptr_t(monster));
    CombatState* state = State();
    state->SetSeed(seed);
    return state;
  }
  CombatState* State() { return static_cast<CombatState*>(game_->FindState("Combat")); }
  bool InFight() { return game_->CurrentState() == State(); }
  void Tick(int n = 1) {
    for (int i = 0; i < n && InFight(); ++i) State()->Tick();
  }
  // Ticks until the phase is reached (or the fight is left); false if not within limit.
  bool RunTo(int32_t phase, int limit = 2000) {
    for (int i = 0; i < limit && InFight(); ++i) {
      if (State()->Phase() == phase) return true;
      State()->Tick();
    }
    return InFight() && State()->Phase() == phase;
  }
  // The hero's turn with input open (one tick in it opens the input).
  bool ToHeroTurn() {
    if (!RunTo(kPhaseHeroTurn)) return false;
    Tick();
    return State()->InputEnabled() != 0;
  }
  // The phases the fight passes through, each once in a row, until it leaves
  // or reaches stop.
  std::vector<int32_t> Trace(int32_t stop, int limit = 3000) {
    std::vector<int32_t> phases;
    for (int i = 0; i < limit && InFight(); ++i) {
      const int32_t p = State()->Phase();
      if (phases.empty() || phases.back() != p) phases.push_back(p);
      if (p == stop) break;
      State()->Tick();
    }
    return phases;
  }
  void Key(int32_t key) { State()->OnKey(1, key, 0); }
  const char* Current() {
    const GameState* state = game_->CurrentState();
    return state != nullptr ? state->Name() : "(none)";
  }
  // Shows the event now, as its callers do.
  void Show(int32_t event) {
    State()->SetEvent(event);
    State()->ShowEvent();
  }
  uint32_t Colour(const char* control) {
    const UiControl* c = State()->Form()->FindControl(control);
    const UiText* text = c != nullptr && c->kind == kUiKindText ? static_cast<const UiText*>(c) : nullptr;
    return text != nullptr && text->colourOn != 0 ? text->colour : 0x1000000u;
  }
  std::string Text(const char* control) {
    const UiControl* c = State()->Form()->FindControl(control);
    return c != nullptr ? c->Text() : "<none>";
  }
  ActionPlayer* Player() { return AsActionPlayer(game_->ActionPlayer()); }

  MapLevel* level_ = nullptr;
};
