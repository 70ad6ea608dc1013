// EditLog: a level's log of cell edits, oldest first, replayed onto its
// cells every time they are loaded and written into save games. Owned by
// its MapLevel, it lives as long as the level.
//
// The log holds at most one entry per cell layer: logging a layer already
// in the log drops the old entry and appends the new one, which replays to
// the same cells (the newest value wins either way) and keeps a repeatable
// lever from growing the log without end.
//
// The saved form, in a RecordFile:
//   "VER" u8 1, "TILEMOD" u16 count, per edit "X" u16, "Y" u16,
//     "LAYER" u8 (bits 0-3 the layer, bits 4-7 bits 8-11 of the value),
//     "TILE" u8 (bits 0-7 of the value)
// when every value written fits twelve bits, else
//   "VER" u8 2, "TILEMOD" u16 count, per edit "X" u16, "Y" u16,
//     "LAYER" u8 (the layer), "VALUE" u32
// so the 32-bit walls of a switched door survive a save. Reading takes
// version 2 so and any other version as version 1.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "engine/value_array.h"
#include "playfield/level_cell.h"

class RecordFile;

struct TileEdit {
  uint16_t x;      // cell
  uint16_t y;
  uint16_t layer;  // CellLayer; 8..15 are kept though no cell has them
  uint32_t value;  // the whole value: the walls are 32 bits
};

class EditLog : public HeapObject {
 public:
  static constexpr int kMaxSaved = 0xFFFF;  // what the saved count can say

  EditLog() = default;
  EditLog(const EditLog&) = delete;
  EditLog& operator=(const EditLog&) = delete;

  // Appends the edit, first dropping an entry of the same cell and layer.
  void Log(const TileEdit& edit);
  // The log becomes `entries` as if each had been logged in turn onto an
  // empty log. Every entry must lie inside width x height cells with a
  // layer below 16 (the caller checks); linear in the entries.
  void ReplaceAll(const ValueArray<TileEdit>& entries, int32_t width, int32_t height);
  void Clear() { edits_.Clear(); }

  int Count() const { return edits_.Count(); }
  const TileEdit& At(int i) const { return edits_.At(i); }
  const TileEdit* begin() const { return edits_.begin(); }
  const TileEdit* end() const { return edits_.end(); }

  // The saved form of the newest kMaxSaved entries.
  void Write(RecordFile* file) const;
  // Reads a saved list into entries as stored (nothing checked but the
  // file's own bounds), or only reads it over when entries is null. Stops
  // at the first entry the file cannot hold whole.
  static void ReadSaved(RecordFile* file, ValueArray<TileEdit>* entries);

 private:
  int FirstSaved() const { return Count() > kMaxSaved ? Count() - kMaxSaved : 0; }
  uint8_t SavedVersion() const;

  ValueArray<TileEdit> edits_;
};

// The version 1 LAYER and TILE bytes of an edit, and back.
uint8_t ShortLayerByte(const TileEdit& edit);
uint8_t ShortTileByte(const TileEdit& edit);
TileEdit ShortEdit(uint16_t x, uint16_t y, uint8_t layerByte, uint8_t tileByte);
