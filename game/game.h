// Game: the one application of the game, named "Game". It owns the named
// states (registered by the constructor), the view with its layer stack
// (background 0, ground 10, objects 20, black fader 900, HUD 901/902, white
// fader 2000), the action queue, the map block cache, the camera, the
// fades and the cut-scene switch, and the action player. One exists from
// start-up to shutdown, reached through gGame, which its constructor sets
// and its destructor clears.
//
// Pixels are level pixels; the camera and the hero's position are top-left
// points. Times are the launcher's milliseconds. Memory decisions read the
// free heap through the one band table (game/memory_band.h).
#pragma once

#include <cstdint>

#include "engine/application.h"
#include "game/action_arguments.h"
#include "game/action_queue.h"
#include "game/game_music.h"
#include "game/map_block_cache.h"
#include "game/walk_hud.h"

class Action;
class Background;
class Creature;
class Document;
class GameActionPlayer;
class Hero;
class Layer;
class MapLevel;
class ScreenTint;
class Sprite;
class TalkingStateBase;
class View;
class WalkingStateBase;
class World;

// Transition modes and the phases reported to the state's OnTransition.
enum TransitionMode : int32_t {
  kTransitionNone = 0,
  kFadeInFromBlack = 1,
  kFadeOutToBlack = 2,
  kFadeOutToWhite = 3,
};
enum TransitionPhase : int32_t {
  kPhaseFadedIn = 1,
  kPhaseFadedOut = 2,
  kPhaseFadingOut = 4,
};

class Game : public Application {
 public:
  static constexpr uint32_t kGroundZ = 10;
  static constexpr uint32_t kObjectZ = 20;
  static constexpr uint32_t kBlackZ = 900;
  static constexpr uint32_t kHealthBarZ = 901;
  static constexpr uint32_t kHudZ = 902;
  static constexpr uint32_t kWhiteZ = 2000;
  static constexpr uint32_t kLogicMs = 12;
  static constexpr uint32_t kFrameMs = 10;
  static constexpr int32_t kEaseFrames = 1000;

  // Registers the states whose class is known (game/game_states.h).
  explicit Game(VTPALMSURFACE* surface);
  ~Game() override;

  // ---- the application's slots ----
  // Binds the document's world, builds the view, reads the settings and the
  // start file, writes the new-game snapshot, loads the autosave, the
  // snapshot or else the start level, asks for "Menu" and makes the walking
  // HUD. A story without a level is fatal.
  void Start(intptr_t arg) override;
  // Releases the HUD, the hero's sprite, the action player, the level and
  // the blocks; any of them may be missing.
  void Exit() override;
  void PreDraw() override { UpdateCamera(); }
  void Tick() override;
  void FrameTick() override;
  // In cut-scene mode a pen release right of 120 and below 300 skips it; 1.
  int32_t OnPen(int32_t kind, int32_t x, int32_t y) override;
  int32_t OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;
  // The world's current level: its triggers, people, monsters, cells, tile
  // sheets and layer sizes. Nothing without a current level.
  virtual void LoadLevel();
  // The level LoadLevel loaded, whatever the hero's level is by now.
  virtual void UnloadLevel();

  // ---- fades, ticks, cut-scenes ----
  // Replaces any running transition; the faders are not touched.
  void StartTransition(int32_t mode, intptr_t a, intptr_t b, intptr_t c);
  void SetPlayTimeRunning(int running) { playTimeRunning_ = running != 0; }
  void SetCutsceneMode(int mode);
  // Behind full-screen states when memory is short: people's, monsters'
  // and the hero's sprites go, and come back on Restore.
  void ReleaseNpcSprites();
  void RestoreNpcSprites();
  // Moves the hero to the level; a UID naming no level changes nothing.
  void GoToLevel(uint32_t levelUid, int32_t x, int32_t y, int32_t facing);

  // ---- map blocks and camera ----
  void ClearMapBlocks();
  // Clears, and with prefetch and memory to spare builds around the hero.
  void ResetMapBlocks(int prefetch);
  void AnimateMapObjects();
  // Pieces built; nothing without a current state or in "Menu" or "Inventory".
  int UpdateMapBlocks(int32_t x, int32_t y, int quick, int force);
  void UpdateCameraTarget();
  void UpdateCamera();
  // A scripted camera point, held while the action queue is not empty.
  void SetCameraOverride(int32_t x, int32_t y);
  void ClearCameraOverride();

  // ---- the action queue (game/action_queue.h) ----
  ActionQueueNode* QueueAction(Action* action) { return queue_.QueueAction(action); }
  Action* PopAction() { return queue_.PopAction(); }
  Action* PeekAction() const { return queue_.PeekAction(); }

  // Executes one script action (game/action_dispatch.h), then refreshes the
  // walking HUD; 0.
  int ExecuteAction(const Action* action);
  // Kept for the shop, which copies it when it enters.
  ShopParams& ShopArgument() { return shop_; }
  // The script's camera moves ease over kEaseFrames frames.
  void StartCameraEase() { ease_ = kEaseFrames; }
  // Deletes the cached object (or ground) block and builds the window around
  // it again, forced; both layers are invalidated.
  void RebuildMapBlock(int32_t column, int32_t row, bool objects);
  // The walking state lets go of a person taken off the map.
  static void ForgetRemovedPerson(const Creature* person);

  // ---- music (game/game_music.h) ----
  void PlayMusic(const char* name, int32_t order) { music_.Play(name, order); }
  void StopMusic() { music_.Stop(); }
  // The hero's level's music, else its map's, else none; nothing while locked.
  void PlayRegionMusic();
  GameMusic& Music() { return music_; }

  // ---- parts ----
  World* GetWorld() const { return world_; }
  Hero* GetHero() const;
  ActionQueue& Queue() { return queue_; }
  View* GetView() const { return view_; }
  Layer* GroundLayer() const { return groundLayer_; }
  Layer* ObjectLayer() const { return objectLayer_; }
  ScreenTint* BlackFader() const { return blackFader_; }
  ScreenTint* WhiteFader() const { return whiteFader_; }
  const MapBlockCache& Blocks() const { return blocks_; }
  GameActionPlayer* ActionPlayer() const { return actionPlayer_; }
  WalkingStateBase* WalkingState() const { return walking_; }
  TalkingStateBase* TalkingState() const { return talking_; }
  WalkHud& Hud() { return hud_; }
  // The HUD's bar and texts from the hero now, on the page of the mode.
  void RefreshHud() { hud_.Refresh(world_, cutscene_); }
  const MapLevel* LoadedLevel() const { return levelLoaded_ ? loadedLevel_ : nullptr; }
  const char* LastRegionName() const { return regionName_; }
  // A copy of name (null for none): the region the next level load
  // compares with before it autosaves.
  void SetRegionName(const char* name);

  int32_t TransitionModeNow() const { return transition_; }
  bool PlayTimeRunning() const { return playTimeRunning_; }
  bool SpritesReleased() const { return spritesReleased_; }
  bool Skipping() const { return skipping_; }
  bool CutsceneMode() const { return cutscene_; }
  int32_t AnimationPhase() const { return phase_; }
  int32_t LowMemoryTicks() const { return lowMemoryTicks_; }
  void SetLowMemoryTicks(int32_t n) { lowMemoryTicks_ = n; }

  int32_t CameraX() const { return cameraX_; }
  int32_t CameraY() const { return cameraY_; }
  void SetCameraPosition(int32_t x, int32_t y) { cameraX_ = x, cameraY_ = y; }
  bool CameraOverridden() const { return overrideSet_; }
  bool CameraFollowing() const { return following_; }
  int32_t EaseFrames() const { return ease_; }

  // Set by the map overview while it moves the camera: nothing is freed.
  bool streamingPaused = false;
  // Set by the level-up, statistics and combat states while they show.
  bool cameraFrozen = false;
  // The song's order when a fight began, kept by the walking state for the
  // fight's return; 0 none.
  int32_t savedMusicOrder = 0;
  // The next camera update builds the whole block window at once; pending
  // until then.
  void RequestMapRefresh() { jump_ = true; }
  bool MapRefreshPending() const { return jump_; }

 private:
  void RegisterStates();
  void BuildView();
  void StartLevel();
  // The start file; 1 when its item list ends in "All".
  int LoadHeroStart();
  int RestoreSavedGame();
  void EnterRestoredLevel();

  void StepFade();
  void StepFadeIn();
  void StepFadeOut(ScreenTint* fader, int32_t step);
  void Report(int32_t phase);
  void EndSkip();
  void AttachLevelPeople(MapLevel* level, bool purgeEach);
  void DetachLevelPeople(MapLevel* level);
  void ReattachHero();

  void ResetCameraForLevel();
  void PlaceLevelPeople(MapLevel* level);
  void UpdateRunFlag(const MapLevel* level);
  void PrepareTileSheets(const MapLevel* level);
  void SizeLayers(const MapLevel* level);
  void NoteRegion(const MapLevel* level);
  bool StateFollowsCamera() const;
  const Creature* FollowedPerson() const;
  void EaseToward(int32_t tx, int32_t ty);
  void PlaceLayers(int32_t x, int32_t y);
  BlockSite Site() const;

  ActionQueue queue_;
  int32_t transition_ = kTransitionNone;
  intptr_t transitionA_ = 0, transitionB_ = 0, transitionC_ = 0;
  View* view_ = nullptr;
  Layer* groundLayer_ = nullptr;
  Layer* objectLayer_ = nullptr;
  ScreenTint* blackFader_ = nullptr;
  ScreenTint* whiteFader_ = nullptr;
  WalkHud hud_;
  bool playTimeRunning_ = false;
  int32_t lowMemoryTicks_ = 0;
  bool spritesReleased_ = false;
  bool levelLoaded_ = false;
  MapBlockCache blocks_;
  Document* data_ = nullptr;
  World* world_ = nullptr;
  int32_t phase_ = 0;
  uint32_t frameCount_ = 0;
  bool skipping_ = false;
  GameActionPlayer* actionPlayer_ = nullptr;
  WalkingStateBase* walking_ = nullptr;
  TalkingStateBase* talking_ = nullptr;
  ShopParams shop_;
  GameMusic music_;
  MapLevel* loadedLevel_ = nullptr;
  char* regionName_ = nullptr;
  bool cutscene_ = false;
  int32_t overrideX_ = 0, overrideY_ = 0;
  bool overrideSet_ = false;
  int32_t ease_ = 0;
  bool following_ = false;
  int32_t cameraX_ = 0, cameraY_ = 0;
  bool jump_ = false;
};

// The one game from its construction to its destruction, else null.
extern Game* gGame;
