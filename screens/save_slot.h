// SaveSlot: what the save and load screens know of one save slot, read from
// the slot index files ("savegame\io.ini" for slots 0..2, the first line of
// "savegame\autoio.ini" for slot 3, the autosave). Plain values; the rules
// below are pure, so the screen and its tests share them. Play time is in
// milliseconds and 0 marks an empty slot; the texts are NUL-terminated and
// cut to fit their fields.
#pragma once

#include <cstddef>
#include <cstdint>

class IniFile;

constexpr int kSaveSlots = 4;
constexpr int kAutosaveSlotIndex = 3;
constexpr size_t kSlotTextBytes = 100;
constexpr int kSlotTimeFields = 3;  // FormatPlayTime's hours:minutes:seconds

struct SaveSlot {
  char fileName[kSlotTextBytes];  // "savegame\save%d.dat" of the slot index
  char place[kSlotTextBytes];     // the region name
  char timeText[kSlotTextBytes];  // "hh:mm:ss" of the play time
  char summary[kSlotTextBytes];   // "Level %d", or "Autosave!"
  uint32_t playTime;
};

// The slot a command chooses: "*SLOT1" .. "*SLOT4" give 0..3; anything else
// (another number, extra characters, none) gives -1.
int SlotOfCommand(const char* command);

// Slot `slot` from the text values (null reads as empty); the file name is
// the slot's own and the time text follows the play time.
void FillSaveSlot(SaveSlot* out, int slot, uint32_t playTime, const char* place, const char* summary);
// Slot `slot` from the index's "data" line number `line` (section
// "savedata"); a missing line or value reads as 0 and empty texts. Any
// integer is a play time: a negative one counts as used.
void ReadSaveSlot(SaveSlot* out, int slot, const IniFile& index, int line);

// The text a slot control shows: place, a line break, "Empty" or the time
// text, a line break, the summary. Returns out.
const char* SlotLabel(const SaveSlot& slot, char* out, size_t size);

// The whole of "savegame\io.ini" for these four slots: "[savedata]\r\n"
// and one "data" line a slot, in slot order (an empty slot as play time 0).
// Returns the length written into out (cut to fit size).
size_t FormatSlotIndex(const SaveSlot (&slots)[kSaveSlots], char* out, size_t size);
// Room for any text FormatSlotIndex writes, with its NUL.
constexpr size_t kSlotIndexBytes = 16 + kSaveSlots * (4 * kSlotTextBytes + 48);
