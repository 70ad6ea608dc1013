// SpriteFlags: how a sprite is drawn, anchored and shown. The same 36 names
// (SpriteFlagSymbols) are the symbolic constants of .spr files, where they
// also stand for BitmapLoadFlags in `bmpflags` (values overlap on purpose).
// A sprite's blend mode is its flags & 0xFFF0F7.
#pragma once

#include <cstdint>

#include "engine/ini_file.h"

namespace SpriteFlags {
constexpr uint32_t ALPHA_NONE = 0;
constexpr uint32_t ALPHA_LAYER = 0x1;   // the sprite's own alpha applies
constexpr uint32_t ALPHA_PIXEL = 0x2;   // the bitmap's alpha plane applies
constexpr uint32_t ALPHA_SEMI = 0x4;
constexpr uint32_t ALPHA_AUTO = 0x8;
constexpr uint32_t TRANS_NONE = 0;
constexpr uint32_t TRANS_COLOR = 0x10;  // pixels 0xF81F are transparent
constexpr uint32_t RZ_NONE = 0;
constexpr uint32_t RZ_ZOOMED = 0x100;
constexpr uint32_t RZ_ROTOZOOMED = 0x200;
constexpr uint32_t RZ_HQZOOMED = 0x800;
constexpr uint32_t BLT_NORMAL = 0;
constexpr uint32_t BLT_LIGHTEN = 0x1000;
constexpr uint32_t BLT_DARKEN = 0x2000;
constexpr uint32_t BLT_DYNAMIC = 0x4000;
constexpr uint32_t FLIP_NONE = 0;
constexpr uint32_t FLIP_HORIZONTAL = 0x10000;
constexpr uint32_t FLIP_VERTICAL = 0x20000;
constexpr uint32_t FLIP_BOTH = 0x30000;
constexpr uint32_t ROTATE_NONE = 0;
constexpr uint32_t ROTATE_90 = 0x100000;
constexpr uint32_t ROTATE_180 = 0x200000;
constexpr uint32_t ROTATE_270 = 0x300000;
constexpr uint32_t GRAB_TOP = 0;
constexpr uint32_t GRAB_LEFT = 0;
constexpr uint32_t GRAB_BOTTOM = 0x1000000;
constexpr uint32_t GRAB_RIGHT = 0x2000000;
constexpr uint32_t GRAB_HCENTER = 0x4000000;
constexpr uint32_t GRAB_VCENTER = 0x8000000;
constexpr uint32_t GRAB_TOPLEFT = 0;
constexpr uint32_t GRAB_CENTER = 0xC000000;
constexpr uint32_t INVISIBLE = 0x80000000u;
constexpr uint32_t BLEND_MASK = 0xFFF0F7;
constexpr uint32_t RZ_MASK = 0xF00;  // the resize field: how the blitter scales
}  // namespace SpriteFlags

// The 36 names as the text parser's symbol table (ended by a null name).
// Writable: the parser fills in the hashes on first use.
constexpr int kSpriteFlagSymbolCount = 36;
extern IniSymbolEntry SpriteFlagSymbols[kSpriteFlagSymbolCount + 1];
