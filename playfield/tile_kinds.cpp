/*
 * Maps tile kinds and indexes to sheets, frames and file names, and cell values to drawing and
 * obstacle classes. The sheet functions all go through TileKindOf, so a kind outside the table is
 * refused in one place. The classes come from short range lists, which ClassTable expands at
 * compile time into one byte per value, so a class lookup is a bounds check and an array read. The
 * tables are constant and no function keeps state.
 */
#include "playfield/tile_kinds.h"

#include <cstdio>

namespace {

// Rows follow the TileKind enumeration, since TileKindOf indexes by kind - 1: kind 7 is row 6, the
// 16-pixel walls with 15 frames a sheet. The assertion below checks only the number of rows, not
// their order.
constexpr TileKindInfo kKinds[] = {
    {"tiles/background_%d.bmp", 3, 32, true},   {"tiles/tiles_%d.bmp", 4, 32, true},
    {"tiles/tiledecors_%d.bmp", 2, 32, true},   {"tiles/shade_%d.bmp", 1, 32, false},
    {"tiles/trees_%d.bmp", 4, 32, true},        {"tiles/walls_%d.bmp", 4, 32, true},
    {"tiles/walls16_%d.bmp", 15, 16, false},    {"tiles/objects_%d.bmp", 1, 32, true},
    {"tiles/animobjects_%d.bmp", 4, 32, true},  {"tiles/item_%d.bmp", 1, 32, true},
};
static_assert(sizeof kKinds / sizeof kKinds[0] == kTileKindLast - kTileKindFirst + 1, "one row a kind");

// ---- class tables from range lists ----

struct ClassRange {
  uint16_t first;
  uint16_t last;  // inclusive
};
struct ClassRanges {
  uint8_t value;
  const ClassRange* ranges;
  size_t count;
};

template <uint32_t N>
struct ClassTable {
  // Starting from zeroed entries gives every unlisted value class 0. Lists are applied in order,
  // so a value in two lists would keep the later class.
  template <size_t M>
  constexpr explicit ClassTable(const ClassRanges (&lists)[M]) : entries() {
    for (const ClassRanges& list : lists) {
      for (size_t r = 0; r < list.count; ++r) {
        // v is wider than last, so the loop also ends for a last of 65535, and v < N drops the
        // part of a range beyond the table.
        for (uint32_t v = list.ranges[r].first; v <= list.ranges[r].last && v < N; ++v) {
          entries[v] = list.value;
        }
      }
    }
  }
  uint8_t At(uint32_t v) const { return v < N ? entries[v] : 0; }
  uint8_t entries[N];
};

// Takes the length by sizeof, so list must be an array, not a pointer.
#define RANGES(value, list) ClassRanges{value, list, sizeof list / sizeof list[0]}

// Wall 19 lies in {18, 21} and gets class 1; wall 2 is in no wall list and stays class 0.
constexpr ClassRange kWallPixels[] = {
    {18, 21},   {25, 26},   {34, 34},   {39, 39},   {43, 46},   {66, 66},   {71, 71},
    {79, 87},   {97, 98},   {129, 130}, {162, 162}, {167, 167}, {193, 194}, {246, 247},
    {251, 251}, {258, 258}, {263, 263}, {267, 270}, {273, 274}, {287, 288}, {294, 299},
    {314, 320}, {337, 352}};
constexpr ClassRange kWallFlat[] = {
    {0, 1},     {22, 22},   {24, 24},   {42, 42},   {48, 48},   {50, 50},   {52, 52},
    {54, 54},   {56, 56},   {58, 58},   {74, 74},   {104, 104}, {106, 106}, {113, 114},
    {121, 126}, {170, 170}, {266, 266}, {282, 282}};
constexpr ClassRange kWallAbove[] = {
    {29, 30},   {61, 62},   {93, 94},   {158, 158}, {171, 171}, {177, 177}, {181, 181},
    {184, 184}, {187, 187}, {190, 190}, {204, 204}, {207, 207}, {210, 210}, {213, 213},
    {216, 216}, {219, 219}, {222, 222}, {225, 226}, {231, 231}, {236, 236}, {241, 241},
    {302, 302}, {305, 305}, {308, 308}};
// Walls have no class 3, the diamond of the object lists.
constexpr ClassRanges kWallLists[] = {RANGES(1, kWallPixels), RANGES(2, kWallFlat), RANGES(4, kWallAbove)};

constexpr ClassRange kObjectPixels[] = {
    {28, 28},   {32, 32},   {46, 46},   {53, 53},   {55, 60},   {74, 74},   {85, 86},
    {104, 109}, {114, 114}, {132, 133}, {138, 140}, {162, 162}, {165, 165}, {168, 168},
    {171, 171}, {174, 175}, {180, 180}, {183, 183}, {186, 186}, {189, 189}, {192, 192},
    {219, 219}, {221, 222}, {224, 226}, {229, 229}, {232, 232}, {235, 235}, {238, 238},
    {241, 241}, {244, 244}, {247, 248}, {250, 322}, {353, 390}, {392, 399}, {404, 416},
    {441, 448}, {479, 480}, {511, 512}, {532, 544}};
constexpr ClassRange kObjectFlat[] = {{0, 0}, {95, 96}};
constexpr ClassRange kObjectDiamond[] = {
    {1, 2},     {13, 16},   {33, 34},   {45, 45},   {61, 67},   {77, 79},   {87, 92},
    {110, 113}, {129, 130}, {135, 137}, {143, 143}, {150, 155}, {161, 161}, {400, 401}};
constexpr ClassRange kObjectAbove[] = {
    {27, 27},   {40, 41},   {47, 48},   {120, 120}, {323, 324}, {326, 327}, {329, 330},
    {332, 333}, {335, 336}, {338, 339}, {341, 342}, {344, 345}, {347, 348}, {350, 351},
    {391, 391}, {402, 402}, {417, 418}, {420, 421}, {423, 424}, {426, 427}, {429, 430},
    {432, 433}, {435, 436}, {438, 439}, {449, 450}, {452, 453}, {455, 456}, {458, 459},
    {461, 462}, {464, 465}, {467, 468}, {470, 471}, {473, 474}, {476, 477}, {487, 488},
    {490, 491}, {493, 494}, {496, 497}, {499, 500}, {502, 503}, {505, 506}, {508, 509},
    {513, 514}, {516, 517}};
constexpr ClassRanges kObjectLists[] = {RANGES(1, kObjectPixels), RANGES(2, kObjectFlat),
                                        RANGES(3, kObjectDiamond), RANGES(4, kObjectAbove)};

constexpr ClassRange kAnimPixels[] = {
    {33, 56},   {63, 88},   {95, 96},   {153, 155}, {161, 161}, {166, 183}, {185, 185},
    {187, 187}, {198, 219}, {231, 231}, {238, 252}};
constexpr ClassRange kAnimFlat[] = {{0, 0}};
constexpr ClassRange kAnimDiamond[] = {{5, 10}};
constexpr ClassRanges kAnimLists[] = {RANGES(1, kAnimPixels), RANGES(2, kAnimFlat), RANGES(3, kAnimDiamond)};

// Tree kind 8 falls in {7, 11}, so TreeFlagOf gives 1; kind 12 gives 0.
constexpr ClassRange kTreesPassable[] = {{0, 0}, {2, 2}, {7, 11}, {14, 14}, {21, 22}};
constexpr ClassRanges kTreeLists[] = {RANGES(1, kTreesPassable)};

#undef RANGES

constexpr ClassTable<kWallKindEntries> kWallKinds(kWallLists);
constexpr ClassTable<kObjectKindEntries> kObjectKinds(kObjectLists);
constexpr ClassTable<kAnimKindEntries> kAnimKinds(kAnimLists);
constexpr ClassTable<kTreeEntries> kTreeFlags(kTreeLists);

// Only 23 of the 32 heights are written; the rest are zero, so kinds 23 to 31 sort at their foot.
constexpr int8_t kTreeHeights[kTreeEntries] = {0, 3, 3,  1, 2, 1, 1, 6, 5, 3, 2, 16,
                                               6, 10, 32, 7, 3, 4, 5, 2, 0, 8, 3};

}  // namespace

const TileKindInfo* TileKindOf(int32_t kind) {
  if (kind < kTileKindFirst || kind > kTileKindLast) return nullptr;
  return &kKinds[kind - kTileKindFirst];
}

TilePlace TilePlaceOf(int32_t kind, int32_t index) {
  const TileKindInfo* info = TileKindOf(kind);
  if (info == nullptr || index < 0) return TilePlace{-1, 0};
  // Kind 2 has 4 frames a sheet, so index 10 is frame 2 of sheet 2.
  return TilePlace{index / info->framesPerSheet, index % info->framesPerSheet};
}

bool TileSheetName(int32_t kind, int32_t sheet, char* out, size_t size) {
  const TileKindInfo* info = TileKindOf(kind);
  // Emptied before the checks, so a refused call leaves an empty name, unless size is 0 and
  // nothing may be written.
  if (size > 0) out[0] = '\0';
  if (info == nullptr || sheet < 0 || size == 0) return false;
  const int n = snprintf(out, size, info->pattern, int(sheet));
  // snprintf reports the full length even when it cuts; a cut name is cleared because it would
  // name a different file.
  if (n < 0 || size_t(n) >= size) {
    out[0] = '\0';
    return false;
  }
  return true;
}

uint8_t WallKindOf(uint32_t wall) { return kWallKinds.At(wall); }
uint8_t ObjectKindOf(uint32_t object) { return kObjectKinds.At(object); }
uint8_t AnimObjectKindOf(uint32_t animated) { return kAnimKinds.At(animated); }
uint8_t TreeFlagOf(uint32_t treeKind) { return kTreeFlags.At(treeKind); }
int8_t TreeHeightOf(uint32_t treeKind) { return treeKind < kTreeEntries ? kTreeHeights[treeKind] : 0; }
