// The slot index files beside the save games ("savegame\io.ini" for the
// save screen's slots, "savegame\autoio.ini" for the autosave): text data
// with the section "[savedata]" and one line a slot,
//   data = <play time>, "<place>", "<description>"
// A play time of 0 marks an empty slot, so a written slot records at least
// 1. The two texts are made safe for the quoted-text reader of the text
// data files: null is empty, a double quote becomes a single one, a
// backslash is doubled, line breaks are dropped, each at most
// kIndexTextChars characters of the original.
#pragma once

#include <cstddef>
#include <cstdint>

class World;

constexpr const char* kSlotIndexFile = "savegame\\io.ini";          // slots 0..2
constexpr const char* kAutosaveIndexFile = "savegame\\autoio.ini";  // slot 3
constexpr const char* kIndexHeader = "[savedata]\r\n";
constexpr size_t kIndexTextChars = 255;
// Room for any line FormatIndexLine writes, with its NUL.
constexpr size_t kIndexLineBytes = 2 * (2 * kIndexTextChars) + 48;

// Writes the line (ending "\r\n") into out; returns its length. A line that
// would not fit size is cut (never with size of at least kIndexLineBytes).
size_t FormatIndexLine(char* out, size_t size, uint32_t playTime, const char* place,
                       const char* description);
// The same line for a slot the index lists as empty: play time 0.
size_t FormatEmptyIndexLine(char* out, size_t size, const char* place, const char* description);
// The name of the region of the hero's level, or null when the hero stands
// on no level.
const char* HeroRegionName(const World& world);
