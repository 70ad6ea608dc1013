// The fight soak: many random encounters in one run of the module through
// its entry (tests/e2e/demo_walk_run.h), each fought with seeded random
// input, and after each the game must be back walking with nothing left
// behind.
//
// One headless runner, one game. The hero stands on the Hills; the game is
// saved into slot 1 and the hero's save piece is kept in the file pool. The
// game also autosaves, as a level-up does, so the autosave's two pool files
// (slot 3's save and its index) and their heap buffers exist before the
// first fight: a level-up's autosave only rewrites them. Fight i of N: the
// hero is restored from the piece (and the Hills' monsters to their places),
// the clock moves to the fight's own slot and then by a random step, the
// shared generator is seeded, the Hills' encounters name a random demo
// monster, and one step of the hero lets the walking state's own encounter
// come (the white fade, "Combat"). Then each frame gets a random gesture
// (keys, taps anywhere, drags, idle stretches) until the game walks again. A
// hero who dies goes through the end-of-game page (any key or tap closes it)
// to the load screen, where the soak chooses slot 1 as a player would. After
// the fight, the hero restored and the caches purged as the game purges
// them: no critical error, at most 20000 frames, "Walking" with an empty
// action queue and the block window built, a heap that verifies, the view's layers
// those of before the first fight, the action player empty, and the heap as
// after the first fight: exactly the same count of blocks in use, the bytes
// beside the action player's array (which never shrinks) within kByteSlack.
//
// Every seed of fight i comes from the base seed and i alone; each fight
// prints them. Parameters (environment):
//   VARNOLT_SOAK_FIGHTS=N    fights (default 200: about 3 s here, 11 s in
//                            the sanitizer build)
//   VARNOLT_SOAK_ONLY=I      only fight I, with the seeds it has in the soak
//   VARNOLT_SOAK_SEED=S      another base seed
//   build/tests/e2e_tests --gtest_filter='SoakRun.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "combat/action_player.h"
#include "combat/combat_state.h"
#include "engine/heap.h"
#include "engine/random.h"
#include "game/game.h"
#include "game/monster_record.h"
#include "game/record_file.h"
#include "gfx/view.h"
#include "playfield/encounter.h"
#include "playfield/hero_save.h"
#include "playfield/map_level.h"
#include "playfield/monster.h"
#include "playfield/walking_state.h"
#include "screens/game_io_state.h"
#include "sound/vt_sound.h"
#include "tests/e2e/demo_walk_run.h"
#include "tests/e2e/soak_input.h"

namespace {

constexpr uint32_t kFightFrames = 20000;  // the most a fight may take
constexpr uint32_t kSettleFrames = 40;    // walking after a fight before the checks
constexpr uint32_t kEncounterFrames = 200;
constexpr uint32_t kSetupFrames = 600;
constexpr uint32_t kDefaultFights = 200;
constexpr uint64_t kDefaultSeed = 0x5EEDF16407ull;
// Fight i starts at kFirstFightMs + i x kFightSpanMs + its step: a slot
// longer than the longest fight (20000 frames of 40 ms), so the clock a
// fight meets does not depend on the fights before it.
constexpr uint32_t kFirstFightMs = 1000000, kFightSpanMs = 1000000, kClockStepMs = 5000;
constexpr uint32_t kMostFights = (UINT32_MAX - kFirstFightMs - kClockStepMs) / kFightSpanMs;
constexpr const char* kHeroPiece = "soakhero.dat";
constexpr int kSlot = 0;  // "SLOT1"
constexpr size_t kBlockHeader = 8;  // the engine heap's header on every block
constexpr int32_t kHillsX = 18, kHillsY = 6;  // open grass, far from the slime
// Every array of the game keeps its largest storage (the resource caches'
// key, bitmap and definition arrays, the view's dirty rectangles, the
// ground's sprites, the tile sheets, the sound's samples) and the heap hands
// out a block whole when splitting it would leave 16 bytes or less, so the
// bytes in use drift by a little where the blocks in use do not.
constexpr int64_t kByteSlack = 4096;
constexpr const char* kWays[] = {"win or flight", "level-up", "death"};

uint32_t EnvCount(const char* name, uint32_t fallback) {
  const char* text = getenv(name);
  return text != nullptr && text[0] != 0 ? uint32_t(strtoul(text, nullptr, 0)) : fallback;
}

// What one fight is and what it went through.
struct Fight {
  uint32_t index = 0;
  uint64_t clockSeed = 0, monsterSeed = 0, inputSeed = 0, gameSeed = 0;
  uint32_t stepMs = 0;
  MonsterRecord* record = nullptr;
  uint32_t frames = 0;
  bool died = false, levelled = false, loaded = false;

  std::string Name() const {
    char text[200];
    snprintf(text, sizeof text, "fight %u (clock %016" PRIx64 " +%u ms, monster %016" PRIx64 " %s, input %016" PRIx64
             ", game %016" PRIx64 ")",
             index, clockSeed, stepMs, monsterSeed, record != nullptr && record->name != nullptr ? record->name : "?",
             inputSeed, gameSeed);
    return text;
  }
};

enum class Stage { kSetup, kSaving, kStart, kToCombat, kFight, kSettle, kDone };

class SoakRun : public DemoWalkRun {
 protected:
  void Soak() {
    const char* seed = getenv("VARNOLT_SOAK_SEED");
    if (seed != nullptr && seed[0] != 0) base_ = strtoull(seed, nullptr, 0);
    const uint32_t fights = EnvCount("VARNOLT_SOAK_FIGHTS", kDefaultFights);
    ASSERT_LE(fights, kMostFights) << "the fights' clock slots would wrap";
    const char* only = getenv("VARNOLT_SOAK_ONLY");
    if (only != nullptr && only[0] != 0) order_ = {uint32_t(strtoul(only, nullptr, 0))};
    else for (uint32_t i = 0; i < fights; ++i) order_.push_back(i);
    ASSERT_FALSE(order_.empty());
    ASSERT_LE(order_.back(), kMostFights);

    host::RunOptions o;
    o.launcher = DemoOptions(kSquare.mode, kSquare.width, kSquare.height);
    o.launcher.arenaBytes = 48u << 20;
    o.launcher.heapRegions = {24u << 20};
    o.quiet = true;
    o.frames = kSetupFrames + uint32_t(order_.size()) * (kFightFrames + kEncounterFrames + kSettleFrames) + 200;
    keys_.mode = kSquare.mode;
    keys_.screenHeight = kSquare.height;
    host::HeadlessRunner runner(o);
    runner_ = &runner;
    runner.launcher().SetHaltHandler([this](int code, const char* line1, const char* line2) {
      fprintf(stderr, "soak: critical error #%d in %s\n  %s\n  %s\n", code, fight_.Name().c_str(),
              line1 != nullptr ? line1 : "", line2 != nullptr ? line2 : "");
      fflush(stderr);
      _Exit(3);
    });
    runner.SetAfterInit([this](host::Launcher&) {
      game_ = gGame;
      world_ = game_->GetWorld();
      StartWalkGame(WalkStart{kHillsUid, kHillsX, kHillsY, 20}, &screens_);
    });
    runner.SetBeforeFrame([this](host::Launcher& l, uint32_t) { Step(l); });
    const host::RunResult r = runner.Run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(stage_, Stage::kDone) << "the run ended in " << fight_.Name() << " in " << current_;
    EXPECT_EQ(done_, order_.size()) << "fights done";
    printf("soak: %zu fights, %u frames; %u won or fled, %u levelled, %u died (loaded); heap drift %lld bytes\n", done_,
           r.framesRun, unsigned(done_ - died_ - levelled_), levelled_, died_, static_cast<long long>(drift_));
  }

  // ---- the frame's work, by stage ----
  void Step(host::Launcher& l) {
    current_ = Current();
    ++stageFrames_;
    switch (stage_) {
      case Stage::kSetup: return SetUpWalk();
      case Stage::kSaving: return Saving();
      case Stage::kStart: return StartFight(l);
      case Stage::kToCombat: return ToCombat(l);
      case Stage::kFight: return Fighting(l);
      case Stage::kSettle: return Settle();
      case Stage::kDone: return Quit();
    }
  }
  void Go(Stage stage) { stage_ = stage, stageFrames_ = 0; }
  void Stop(const std::string& why) {
    ADD_FAILURE() << fight_.Name() << ": " << why;
    Finish();
  }
  void Finish() { Go(Stage::kDone); }
  // The walking state's own end of the application: a fade, then the quit
  // request. A soak stopped elsewhere walks first.
  void Quit() {
    if (quitting_) return;
    if (current_ != "Walking") {
      if (stageFrames_ == kSettleFrames) game_->SwitchState("Walking", 0);
      return;
    }
    if (game_->TransitionModeNow() != kTransitionNone) return;
    game_->StartTransition(kFadeOutToBlack, 3, 0, 0);
    quitting_ = true;
  }

  // Walking on the Hills with the blocks built: the game saves into slot 1
  // and autosaves.
  void SetUpWalk() {
    if (stageFrames_ < 20 || current_ != "Walking" || !BlocksBuilt()) return;
    game_->SwitchState("GameIO", 1);
    Go(Stage::kSaving);
  }
  void Saving() {
    GameIOState* io = Io();
    if (io != nullptr && io->Phase() == kIoSaveChoice && !chosen_) io->ChooseSlot(kSlot), chosen_ = true;
    if (chosen_ && current_ == "Walking") {
      ASSERT_EQ(world_->Autosave(), 1);
      TakeHeroPiece();
      TakeHills();
      layers_ = Layers();
      return Go(Stage::kStart);
    }
    if (stageFrames_ > kSetupFrames) Stop("the setup's save did not come back to walking");
  }

  void StartFight(host::Launcher& l) {
    if (done_ == order_.size()) return Finish();
    fight_ = Fight();
    fight_.index = order_[done_];
    fight_.clockSeed = SoakSeed(base_, fight_.index, kSoakClock);
    fight_.monsterSeed = SoakSeed(base_, fight_.index, kSoakMonster);
    fight_.inputSeed = SoakSeed(base_, fight_.index, kSoakInput);
    fight_.gameSeed = SoakSeed(base_, fight_.index, kSoakGame);
    fight_.stepMs = SoakRandom(fight_.clockSeed).Below(kClockStepMs);
    fight_.record = candidates_[SoakRandom(fight_.monsterSeed).Below(uint32_t(candidates_.size()))];
    printf("soak: %s\n", fight_.Name().c_str());
    RestoreHero();
    RestoreHills();
    runner_->clock().SetForward(kFirstFightMs + fight_.index * kFightSpanMs + fight_.stepMs);
    SRand(uint32_t(fight_.gameSeed));
    MapLevel* hills = world_->GetLevel(kHillsUid);
    for (int i = 0; i < hills->encounters.Count(); ++i) {
      hills->encounters.At(i)->monster = fight_.record->Uid();
      hills->encounters.At(i)->levelMatched = 0;
    }
    Walking()->encounterCountdown = 1;
    SoakKey(l, Down(), true);  // one step brings the encounter
    Go(Stage::kToCombat);
  }
  void ToCombat(host::Launcher& l) {
    if (current_ != "Combat") {
      if (stageFrames_ > kEncounterFrames) Stop("no encounter came; the game is in " + current_);
      return;
    }
    SoakKey(l, Down(), false);
    const Monster* foe = Fighter();
    if (foe == nullptr || foe->record != fight_.record || foe->fromEncounter != 1) {
      return Stop("\"Combat\" was entered without the encounter's monster");
    }
    fingers_ = std::make_unique<SoakFingers>(fight_.inputSeed, keys_, kSquare.width, kSquare.height);
    idle_ = 0;
    chosen_ = false;
    Go(Stage::kFight);
  }
  void Fighting(host::Launcher& l) {
    fight_.frames = stageFrames_;
    if (stageFrames_ > kFightFrames) return Stop("not over after " + std::to_string(kFightFrames) + " frames");
    if (current_ == "Walking") {
      // The monster's drop runs from the queue (an item notice may come).
      if (game_->Queue().Empty() && game_->TransitionModeNow() == kTransitionNone) EndFight();
      return;
    }
    if (current_ == "EndOfGame") fight_.died = true;
    if (current_ == "Level") fight_.levelled = true;
    if (current_ == "GameIO") return LoadAfterDeath();
    if (!Played()) return Stop("the fight led to \"" + current_ + "\"");
    if (idle_ > 0) --idle_;
    else idle_ = fingers_->Play(l);
  }
  // The load screen after the end-of-game page: slot 1, as a player would.
  void LoadAfterDeath() {
    GameIOState* io = Io();
    if (io == nullptr || io->Phase() != kIoLoadChoice || chosen_) return;
    io->ChooseSlot(kSlot);
    chosen_ = true;
    fight_.loaded = true;
  }
  void EndFight() {
    died_ += fight_.died ? 1 : 0;
    levelled_ += fight_.levelled && !fight_.died ? 1 : 0;
    RestoreHero();
    RestoreHills();
    Go(Stage::kSettle);
  }
  void Settle() {
    if (current_ != "Walking") return Stop("left \"Walking\" after the fight for \"" + current_ + "\"");
    if (stageFrames_ < kSettleFrames) return;
    if (!Checked()) return Finish();
    printf("soak: fight %u over in %u frames: %s\n", fight_.index, fight_.frames, kWays[Way()]);
    ++done_;
    Go(Stage::kStart);
  }

  // ---- the checks after a fight ----
  bool Checked() {
    const std::string name = fight_.Name();
    const ActionPlayer* player = AsActionPlayer(game_->ActionPlayer());
    EXPECT_TRUE(game_->Queue().Empty()) << name << ": actions queued";
    EXPECT_TRUE(BlocksBuilt()) << name << ": the block window is not built";
    EXPECT_EQ(player->Count(), 0) << name << ": actions left";
    EXPECT_EQ(player->DrawLayer(), nullptr) << name << ": the draw layer left";
    EXPECT_EQ(Layers(), layers_) << name << ": the view's layers (depths)";
    PurgeCaches();
    EXPECT_EQ(HeapVerify(), 0) << name;
    CheckBlocks(name);
    const int64_t bytes = int64_t(HeapAllocated()) - int64_t(ArrayBytes(player));
    if (heapBytes_ < 0) heapBytes_ = bytes;
    drift_ = std::max(drift_, bytes - heapBytes_);
    EXPECT_LE(bytes - heapBytes_, kByteSlack) << name << ": heap bytes beside the action array, against after the first fight";
    return !HasFailure();
  }
  // As the game purges them: the map blocks and the tiles (as the end of a
  // skipped cut-scene does; the walk builds them again), the gfx caches
  // (the heap's purger) and the sound effects (each fight's start frees
  // them).
  void PurgeCaches() {
    game_->ClearMapBlocks();
    world_->Tiles().Clear();
    PurgeResourceCaches();
    if (gVtSound != nullptr) gVtSound->FreeSamples();
  }
  int Way() const { return fight_.died ? 2 : fight_.levelled ? 1 : 0; }
  // The blocks in use stay exactly as after the first fight, whichever way
  // out (won or fled, levelled, died and loaded) each fight took.
  void CheckBlocks(const std::string& name) {
    const uint32_t blocks = HeapBlocksInUse();
    if (blocks_ == 0) blocks_ = blocks;
    EXPECT_EQ(blocks, blocks_) << name << ": blocks in use, against after the first fight";
  }
  bool BlocksBuilt() const {
    return game_->Blocks().LastWindow().HasRows() && game_->Blocks().GroundCount() > 0;
  }
  // The view's drawables by depth, in order.
  std::vector<uint32_t> Layers() const {
    const ZList<Drawable>& drawables = game_->GetView()->Drawables();
    std::vector<uint32_t> depths;
    for (int i = 0; i < drawables.Count(); ++i) depths.push_back(drawables.KeyAt(i));
    return depths;
  }
  // The action array's heap block: it grows by one action at a time and
  // never shrinks (null until the first action).
  static size_t ArrayBytes(const ActionPlayer* player) {
    return player->LastId() > 0 ? MemSize(&player->ActionAt(0)) + kBlockHeader : 0;
  }

  // ---- the hero's piece and the Hills ----
  void TakeHeroPiece() {
    RecordFile file;
    ASSERT_EQ(file.OpenWrite(kHeroPiece), 1);
    HeroOf()->WriteSave(&file);
    ASSERT_EQ(file.Close(), 1);
  }
  void RestoreHero() {
    RecordFile file;
    ASSERT_EQ(file.OpenReadPlayerFile(kHeroPiece), 1);
    EXPECT_EQ(HeroOf()->ReadSave(&file), kHeroSaveRead);
    file.Close();
    HeroOf()->RecalcWorkingStats();
  }
  // The Hills' encounters and monsters as they are before the first fight;
  // the monsters that may be met (a combat sprite: the walking state's
  // rule).
  void TakeHills() {
    const MapLevel* hills = world_->GetLevel(kHillsUid);
    for (int i = 0; i < hills->encounters.Count(); ++i) {
      encounters_.push_back({hills->encounters.At(i)->monster, hills->encounters.At(i)->levelMatched});
    }
    for (int i = 0; i < hills->monsters.Count(); ++i) places_.push_back({hills->monsters.At(i)->PosX, hills->monsters.At(i)->PosY});
    for (int i = 0; i < world_->Monsters().Count(); ++i) {
      MonsterRecord* record = world_->Monsters().At(i);
      if (record->sprite != nullptr && record->sprite[0] != 0) candidates_.push_back(record);
    }
    ASSERT_FALSE(candidates_.empty());
  }
  void RestoreHills() {
    MapLevel* hills = world_->GetLevel(kHillsUid);
    ASSERT_EQ(size_t(hills->encounters.Count()), encounters_.size());
    for (int i = 0; i < hills->encounters.Count(); ++i) {
      hills->encounters.At(i)->monster = encounters_[i].first;
      hills->encounters.At(i)->levelMatched = encounters_[i].second;
    }
    ASSERT_EQ(size_t(hills->monsters.Count()), places_.size()) << fight_.Name() << ": the Hills' monsters";
    for (int i = 0; i < hills->monsters.Count(); ++i) {
      hills->monsters.At(i)->PosX = places_[i].first;
      hills->monsters.At(i)->PosY = places_[i].second;
    }
  }

  // The screens a fight leads through, played by the fingers.
  bool Played() const {
    for (const char* name : {"Combat", "Level", "EndOfGame", "Item"}) {
      if (current_ == name) return true;
    }
    return false;
  }
  WalkingState* Walking() const { return static_cast<WalkingState*>(game_->WalkingState()); }
  GameIOState* Io() const { return current_ == "GameIO" ? static_cast<GameIOState*>(game_->CurrentState()) : nullptr; }
  const Monster* Fighter() const {
    const CombatState* fight = static_cast<const CombatState*>(game_->FindState("Combat"));
    return fight != nullptr ? fight->Fighting() : nullptr;
  }
  uint32_t Down() const { return host::DirectionCode(host::Direction::kDown, keys_.mode, keys_.screenHeight, false); }

  uint64_t base_ = kDefaultSeed;
  std::vector<uint32_t> order_;
  size_t done_ = 0;
  uint32_t died_ = 0, levelled_ = 0;
  Stage stage_ = Stage::kSetup;
  uint32_t stageFrames_ = 0;
  std::string current_;
  Fight fight_;
  bool chosen_ = false;
  bool quitting_ = false;
  host::HeadlessRunner* runner_ = nullptr;
  host::KeyLayout keys_;
  std::unique_ptr<SoakFingers> fingers_;
  uint32_t idle_ = 0;
  std::vector<uint32_t> layers_;
  int64_t heapBytes_ = -1, drift_ = 0;
  uint32_t blocks_ = 0;
  std::vector<std::pair<uint32_t, uint8_t>> encounters_;
  std::vector<std::pair<int32_t, int32_t>> places_;
  std::vector<MonsterRecord*> candidates_;
};

TEST_F(SoakRun, EveryFightEndsWalkingWithNothingLeftBehind) { Soak(); }

}  // namespace
