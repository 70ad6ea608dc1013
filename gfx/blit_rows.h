// Row loops of the blend modes: one function per mode, chosen once per blit,
// each applying only its own pixel rule along a run of n target pixels d
// (layer alpha l 0..32; pixel alphas are read only by modes with
// ALPHA_PIXEL). BlendRowFor gives the 1:1 loops of SpriteBlit's twenty modes
// (source s and alphas p side by side; mode 0 copies the run as one block);
// SampledRowFor the loops of the nearest-sample scaled blitter, whose k-th
// pixel takes source s[(pos + k x step) >> 10] and its alpha. SSE2 takes
// eight pixels a step where the compiler has it, the scalar rules the rest;
// both exact.
#pragma once

#include <cstdint>

using BlendRowFn = void (*)(uint16_t* d, const uint16_t* s, const uint8_t* p, int32_t n,
                            uint32_t l);
using SampledRowFn = void (*)(uint16_t* d, const uint16_t* s, const uint8_t* p, int32_t n,
                              uint32_t l, uint64_t pos, uint64_t step);

// Null when the mode is not one of SpriteBlit's twenty.
BlendRowFn BlendRowFor(uint32_t mode);
// Null when the mode is not one of SpriteBlitScaled's eleven.
SampledRowFn SampledRowFor(uint32_t mode);
