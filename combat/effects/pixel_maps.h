// The pixel rules of the copy effects, on one RGB565 pixel and on runs of
// pixels from src into dst (src may be dst). The key colour (0xF81F) always
// stays the key. Both forms give
// the same pixels: rows run eight pixels at a time in SSE2 lanes where
// there are any, with every intermediate inside 16 bits.
//
// Luminance: with R8 = (p >> 8) & 248, G8 = (p >> 3) & 252 and
// B8 = (p << 3) & 255, L = (R8 x 30 + G8 x 59 + B8 x 11) / 100 (0..250).
#pragma once

#include <cstdint>

int32_t Luminance(uint16_t p);

// The ghost's bluish grey: (L x 27 / 256) << 11 | (L x 54 / 256) << 5 | L x 32 / 256.
uint16_t GhostGrey(uint16_t p);
void GhostGreyRow(const uint16_t* src, uint16_t* dst, int32_t n);

// A colour changer's tint by its Color: RED keeps L x 32 / 256 as red,
// GREEN L x 64 / 256 as green, anything else (GREY, BLUE and codes outside
// 0..3) is the grey of both.
uint16_t Recolour(uint16_t p, int32_t color);
void RecolourRow(const uint16_t* src, uint16_t* dst, int32_t n, int32_t color);

// Every pixel that is not the key becomes the colour.
void PaintRow(const uint16_t* src, uint16_t* dst, int32_t n, uint16_t colour);

// The outline of a row, in place, scanning left to right from outside: the first
// pixel of each run of non-key pixels and the first key pixel after it take
// the colour, every other pixel becomes the key.
void OutlineRow(uint16_t* row, int32_t n, uint16_t colour);
