/*
 * Formats the lines of the slot index and finds the place name for them. Both public formatters
 * end in FormatLine, which cleans the two texts into stack buffers and prints them; they differ
 * only in the play time, since a written slot passes through SlotPlayTime and an empty one gives a
 * plain 0.
 */
#include "game/save_index.h"

#include <cstdio>

#include "game/world.h"
#include "playfield/hero.h"
#include "playfield/map.h"
#include "playfield/map_level.h"
#include "playfield/map_region.h"

namespace {
constexpr uint32_t kMostPlayTime = 0x7FFFFFFFu;  // the reader takes an i32

// The text as a quoted value may hold it, into out (2 * kIndexTextChars + 1).
void QuoteSafe(const char* text, char* out) {
  size_t n = 0;
  // The limit counts characters read, so dropped line breaks use it up too; 255 backslashes become
  // 510 characters, which with the NUL just fills out.
  for (size_t i = 0; text != nullptr && text[i] != 0 && i < kIndexTextChars; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') continue;
    if (c == '\\') out[n++] = '\\';
    out[n++] = c == '"' ? '\'' : c;
  }
  out[n] = 0;
}

uint32_t SlotPlayTime(uint32_t playTime) {
  if (playTime == 0) return 1;
  return playTime > kMostPlayTime ? kMostPlayTime : playTime;
}

size_t FormatLine(char* out, size_t size, uint32_t shown, const char* place, const char* description) {
  char safePlace[2 * kIndexTextChars + 1];
  char safeDescription[2 * kIndexTextChars + 1];
  QuoteSafe(place, safePlace);
  QuoteSafe(description, safeDescription);
  const int n = snprintf(out, size, "data = %d, \"%s\", \"%s\"\r\n", int(shown), safePlace, safeDescription);
  // snprintf returns the length the whole line would have had, so a cut line reports size - 1, the
  // characters really stored.
  if (n < 0 || size == 0) return 0;
  return size_t(n) < size ? size_t(n) : size - 1;
}
}  // namespace

size_t FormatIndexLine(char* out, size_t size, uint32_t playTime, const char* place,
                       const char* description) {
  return FormatLine(out, size, SlotPlayTime(playTime), place, description);
}

size_t FormatEmptyIndexLine(char* out, size_t size, const char* place, const char* description) {
  return FormatLine(out, size, 0, place, description);
}

// The result is the region's own string, not a copy.
const char* HeroRegionName(const World& world) {
  const MapLevel* level = world.GetHero() != nullptr ? world.GetHero()->level : nullptr;
  if (level == nullptr || level->map == nullptr || level->map->region == nullptr) return nullptr;
  return level->map->region->name;
}
