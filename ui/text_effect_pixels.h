// The pixel effects of text-effect letters, painted into each letter's own
// bitmap: the text renderer made it for the letter alone and registered it
// unnamed in the bitmap cache, so no other sprite shows it. Only letters
// with an alpha plane are painted (ALPHA fonts); callers skip the others.
// Every row and column written is clipped to the bitmap written.
#pragma once

#include <cstdint>

class Sprite;

// The sprite shows a bitmap with an alpha plane.
bool HasAlphaPlane(const Sprite* sprite);

// Gives the letter a new bitmap of this width (same height, with an alpha
// plane, pixels unset), registered unnamed in the bitmap cache like the
// text renderer's; the old one goes back through the cache. Nothing when
// the width is already that or the letter's definition has no cache.
void WidenLetter(Sprite* letter, int32_t width);

// Rebuilds every row of the letter from the same row of its copy, shifted
// right by 2a - WaveRowShift(a, freq, angle, row) columns; the columns
// around the copy's pixels get pixel 0 and alpha 0.
void PaintWaveRows(Sprite* letter, const Sprite* copy, int32_t a, int32_t freq, int32_t angle);

// Alpha 0 on rows first, first + 2, first + 4, ... of the sprite's bitmap.
void HideAlternateRows(Sprite* sprite, int32_t first);
