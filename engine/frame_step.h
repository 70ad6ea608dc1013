// The frame loop's shared state. A frame is seven frame-step commands: the
// logic phase (0), five drawing bands (1-5) and the present (6).
#pragma once

#include <cstdint>

// The drawing band in progress, 1 to 5; 0 outside the bands, which makes
// RenderFrame draw and present a whole frame at once.
extern int32_t RenderBand;

constexpr uint32_t kFramePhases = 7;
constexpr uint32_t kLogicPhase = 0;
constexpr uint32_t kPresentPhase = 6;
