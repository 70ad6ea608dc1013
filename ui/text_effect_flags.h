// TextEffectFlag: what a text effect does in one phase, as the value of the
// `effect` key of "texteffect\texteffects.ini". Bit 0x8000 marks the mode in
// which the whole text is one sprite (the TEXT_ names); every other name
// animates each letter as a sprite of its own. A value may OR several names.
// TEXT_ values carry letter bits too (TEXT_ZOOM 0x8002 holds LETTER_OUT_SHRINK
// 0x2), so a flag counts only in its own mode: see FlagEnabled.
#pragma once

#include <cstdint>

#include "engine/ini_file.h"

namespace TextEffectFlag {
constexpr uint32_t LETTER_ROTATE = 0x1;
constexpr uint32_t LETTER_OUT_SHRINK = 0x2;
constexpr uint32_t LETTER_ZOOM = 0x4;
constexpr uint32_t LETTER_MOVE_SINUS = 0x10;
constexpr uint32_t LETTER_MOVE_WALK = 0x20;
constexpr uint32_t LETTER_MOVE_FLY = 0x40;
constexpr uint32_t LETTER_MOVE_COLLECT = 0x80;
constexpr uint32_t LETTER_MOVE_THROW = 0x100;
constexpr uint32_t LETTER_MOVE_PARABOLIC = 0x200;
constexpr uint32_t LETTER_PIXEL_DISORT = 0x400;
constexpr uint32_t LETTER_PIXEL_SINUS = 0x800;
constexpr uint32_t LETTER_ALPHA_FADEINOUT = 0x1000;
constexpr uint32_t LETTER_DRAW_TYPEWRITER = 0x2000;
constexpr uint32_t LETTER_SHRINK = 0x4000;
constexpr uint32_t TEXT_ROTATE = 0x8001;
constexpr uint32_t TEXT_ZOOM = 0x8002;
constexpr uint32_t TEXT_MOVE_SINUS = 0x8004;
constexpr uint32_t TEXT_MOVE_WALK = 0x8008;
constexpr uint32_t TEXT_MOVE_FLY = 0x8010;
constexpr uint32_t TEXT_MOVE_PARABOLIC = 0x8020;
constexpr uint32_t TEXT_ALPHA_FADEINOUT = 0x8040;
constexpr uint32_t TEXT_SHRINK = 0x8080;
constexpr uint32_t WAIT = 0x8008;

constexpr uint32_t kTextMode = 0x8000;
constexpr uint32_t kLetterMoves = 0x3F0;  // every LETTER_MOVE_ bit
}  // namespace TextEffectFlag

// The 23 names as the effects file's symbol table (ended by a null name).
// Writable: the parser fills in the hashes on first use.
constexpr int kTextEffectFlagCount = 23;
extern IniSymbolEntry TextEffectFlagSymbols[kTextEffectFlagCount + 1];

// All bits of mask are set in value.
inline bool HasAllBits(uint32_t value, uint32_t mask) { return (value & mask) == mask; }

// The flag is set and belongs to the mode value selects.
inline bool FlagEnabled(uint32_t value, uint32_t flag) {
  return ((value ^ flag) & TextEffectFlag::kTextMode) == 0 && HasAllBits(value, flag);
}

// No effect, or a pure wait: a phase in which nothing is stepped.
inline bool IsIdleEffect(uint32_t value) { return value == 0 || HasAllBits(value, TextEffectFlag::WAIT); }
