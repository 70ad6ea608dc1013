// The small rules of the copy effects as pure functions, so tests pin them
// with tables: the wave's half swing, the phase step, the countdown timer
// they step by, the zoom limits and the placement of a zoomed copy.
// Angles and phases are whole degrees; zooms 1024 = 100 %.
#pragma once

#include <cstdint>

// Zooms the aura and the outline may reach.
constexpr int32_t kMinCopyZoom = 1024;
constexpr int32_t kMaxCopyZoom = 32768;

// PIX_WAVE_MAX / 2 kept within 0..64: a negative swing would make the copy
// narrower than its target.
int32_t WaveHalf(int32_t waveMax);

// phase + speed. Above 360 it is taken modulo 360 and *turned is set (one
// more full turn); below -360 it is taken modulo 360 and counts no turn, so
// a negative speed never drives the phase out of range.
int32_t StepPhase(int32_t phase, int32_t speed, bool* turned);

// A countdown that counts down first and acts at 0: true when this update
// acts, and the timer then restarts at period. From 0 the first update
// acts; a period of 0 or 1 (or below) acts every update, n every n updates.
bool TimerDue(int32_t* timer, int32_t period);

// ZOOM_MAX (and the outline's ZoomMax) within 1024..32768.
int32_t ZoomLimit(int32_t zoomMax);
// A zoom within 0..32768 after a step.
int32_t ZoomStepped(int32_t zoom, int32_t step);

// How far right a copy zoomed by zoom is placed from its target of width w:
// ((zoom x w >> 10) - w) >> 2, in 64 bits (both shifts round down).
int32_t ZoomedShift(int32_t zoom, int32_t w);
