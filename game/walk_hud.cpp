// The walking HUD's rules; the HUD itself is built in ui/walk_hud.cpp.
#include "game/walk_hud.h"

namespace {
constexpr int32_t kFullOffset = 69;  // the bar's x at no health is w/2 - 69
}  // namespace

int32_t HealthBarX(int32_t viewW, int32_t health, int32_t maximum) {
  int64_t offset = maximum > 0 ? int64_t(health) * WalkHud::kBarTravel / maximum : 0;
  if (offset < 0) offset = 0;
  if (offset > WalkHud::kBarTravel) offset = WalkHud::kBarTravel;
  return viewW / 2 - kFullOffset + int32_t(offset);
}

const char* WalkHudPage(int graphicsQuality, int cutsceneMode) {
  if (cutsceneMode != 0) return "MAIN3";
  return graphicsQuality != 0 ? "MAIN" : "MAIN2";
}
