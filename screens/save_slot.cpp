/*
 * Turns slot index lines into SaveSlot values and back into index text, and matches slot commands
 * to slots. A play time of 0 decides both the label and the kind of index line written.
 */
#include "screens/save_slot.h"

#include <cstdio>
#include <cstring>

#include "engine/ini_file.h"
#include "engine/utility.h"
#include "game/save_index.h"

namespace {

constexpr const char* kSection = "savedata";
constexpr const char* kKey = "data";
constexpr const char* kSlotPrefix = "*SLOT";

// Copies text (null is empty) into a field, cut to fit.
template <size_t N>
void CopyText(char (&field)[N], const char* text) {
  snprintf(field, N, "%s", text != nullptr ? text : "");
}

}  // namespace

int SlotOfCommand(const char* command) {
  const size_t prefix = strlen(kSlotPrefix);
  if (command == nullptr || strncmp(command, kSlotPrefix, prefix) != 0) return -1;
  const char digit = command[prefix];
  // '0' + 4 is '4', so 1 to 4 pass. The last test turns away "*SLOT12"; it runs only once the
  // digit is known not to be the NUL, so it never reads past the end.
  if (digit < '1' || digit > '0' + kSaveSlots || command[prefix + 1] != 0) return -1;
  return digit - '1';
}

void FillSaveSlot(SaveSlot* out, int slot, uint32_t playTime, const char* place, const char* summary) {
  snprintf(out->fileName, sizeof out->fileName, "savegame\\save%d.dat", slot);
  CopyText(out->place, place);
  CopyText(out->summary, summary);
  out->playTime = playTime;
  FormatPlayTime(playTime, out->timeText, kSlotTimeFields);
}

void ReadSaveSlot(SaveSlot* out, int slot, const IniFile& index, int line) {
  const uint32_t playTime = uint32_t(index.GetInt(0, kKey, kSection, line, 0));
  FillSaveSlot(out, slot, playTime, index.GetStringPtr("", kKey, kSection, line, 1),
               index.GetStringPtr("", kKey, kSection, line, 2));
}

const char* SlotLabel(const SaveSlot& slot, char* out, size_t size) {
  snprintf(out, size, "%s\n%s\n%s", slot.place, slot.playTime == 0 ? "Empty" : slot.timeText, slot.summary);
  return out;
}

size_t FormatSlotIndex(const SaveSlot (&slots)[kSaveSlots], char* out, size_t size) {
  size_t n = size_t(snprintf(out, size, "%s", kIndexHeader));
  for (const SaveSlot& s : slots) {
    // snprintf returns the length it wanted, not what fitted, so n can pass size. Stopping here
    // keeps size - n from wrapping round to a huge room.
    if (n >= size) return size == 0 ? 0 : size - 1;
    n += s.playTime == 0 ? FormatEmptyIndexLine(out + n, size - n, s.place, s.summary)
                         : FormatIndexLine(out + n, size - n, s.playTime, s.place, s.summary);
  }
  // A size of 0 has already returned in the loop, so size - 1 cannot wrap.
  return n < size ? n : size - 1;
}
