// The graphics configuration: "gfx.ini" names the two fonts the screens
// draw their texts with and the bitmap lists people's walking strips and
// the combat backdrops are chosen from; the layout file, chosen by the
// display mode, holds the positions the shop, statistics and inventory
// screens read. The World reads it all once when it is made
// (World::LoadGfxConfig) and owns the lists, fonts and layout until it is
// deleted. A missing file or key gives empty lists and the fonts "genfont"
// and "bigfont" (a missing font file is fatal).
#pragma once

#include <cstdint>

#include "engine/ptr_array.h"

class IniFile;

// Owned copies of names, in file order.
using NameList = PtrArray<char>;

struct GfxNameLists {
  NameList npcBody;     // "npc/walk_parts/%s.bmp"
  NameList npcPremade;  // "npc/walk_full/%s.bmp"
  NameList npcHair;     // "npc/walk_parts/%s.bmp"
  NameList npcHead;     // "npc/walk_parts/%s.bmp"
  NameList combatBg;    // combat backdrops
};

// Appends a copy of every quoted value of key in the first occurrence of
// section "bitmaps", in value order; values that are not texts (unquoted
// names) are left out. Nothing for a missing file, section or key.
void ReadNameList(IniFile* ini, const char* key, NameList* names);

// Entry (value mod the list's length), or null for an empty list.
const char* NameByNumber(const NameList& names, uint32_t value);

// The layout file of a display-mode letter: 'L' "layout_480.ini", 'Q'
// "layout_q.ini", any other "layout.ini".
const char* LayoutFileFor(char displayLetter);
