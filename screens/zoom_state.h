// ZoomState ("Zoom"): the whole current level shrunk to fit the screen,
// with a blinking marker where the hero stands. The hero's thought "Lemme
// check the map.." fades in (phase 0); then, within one tick, every map
// block of the level is drawn once, at low graphics quality, into a
// screen-size scratch picture and sampled into the overview (phase 1);
// the thought fades out (2) and the overview shows until a key press or a
// pen release returns to "Walking" (3).
//
// Memory: the build keeps only the scratch picture, the overview and one
// block at a time; the game's block cache is emptied before and after it
// and rebuilt around the hero on Leave. The overview layer (depth 900 in
// the game's view, its origin at the map's scroll) owns the bubble, the
// text, the overview and the marker; the state owns its font. Both live
// from Enter to Leave. The block builders can be replaced (tests count
// what exists while they run).
#pragma once

#include <cstdint>

#include "game/screen_state.h"

class Font;
class Layer;
class MapLevel;
class Sprite;
class SpriteRefList;
class World;
struct OverviewFit;

// What one block of the overview is made of; by default the map's own
// builders (playfield/ground_block.h, playfield/upper_sprites.h).
struct OverviewBuilders {
  Sprite* (*ground)(World* world, const MapLevel* level, int32_t cx, int32_t cy);
  SpriteRefList* (*upper)(World* world, const MapLevel* level, Layer* layer, int32_t cx, int32_t cy);
  SpriteRefList* (*animated)(World* world, const MapLevel* level, Layer* layer, int32_t cx, int32_t cy,
                             int32_t phase);
};
const OverviewBuilders& MapOverviewBuilders();

class ZoomState : public ScreenState {
 public:
  static constexpr uint32_t kLayerZ = 900;
  static constexpr int32_t kBubbleAlpha = 28;

  ZoomState() = default;
  ~ZoomState() override;

  void Enter(intptr_t arg) override;
  void Leave(const char* nextName) override;
  void Tick() override;
  void OnPen(int32_t kind, int32_t x, int32_t y) override;
  void OnKey(int32_t pressed, int32_t keyIndex, int32_t rawCode) override;

  void SetBuilders(const OverviewBuilders& builders) { builders_ = builders; }

  // ---- what tests look at ----
  int32_t Phase() const { return phase_; }
  int32_t BlinkCounter() const { return blink_; }
  Layer* OverviewLayer() const { return layer_; }
  Sprite* Overview() const { return overview_; }
  Sprite* Marker() const { return marker_; }
  Sprite* Bubble() const { return bubble_; }
  Sprite* Thought() const { return text_; }
  int32_t Scale() const { return scale_; }

 private:
  using Step = void (ZoomState::*)();
  static const Step kSteps[];

  void FadeInThought();
  void Build();
  void FadeOutThought();
  void Blink();

  void DrawBlocks(const MapLevel* level, const OverviewFit& fit);
  void DrawBlock(const MapLevel* level, int32_t column, int32_t row, int32_t scale);
  void PlaceMarker(int32_t scale);
  void ShowOverview();
  void Back();
  void Free();

  int32_t phase_ = 0;
  Layer* layer_ = nullptr;
  Sprite* scratch_ = nullptr;
  Sprite* overview_ = nullptr;
  Sprite* marker_ = nullptr;
  Sprite* bubble_ = nullptr;
  Sprite* text_ = nullptr;
  Font* font_ = nullptr;
  int32_t blink_ = 0;
  int32_t scale_ = 0;
  OverviewBuilders builders_ = MapOverviewBuilders();
};

// Sets the factory of "Zoom" (before the Game is made).
void RegisterZoomState();
