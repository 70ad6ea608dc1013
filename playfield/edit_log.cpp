/*
 * Keeps cell edits with one entry per cell layer and converts them to and from two saved layouts.
 * Log replaces a single entry by linear search, while ReplaceAll reaches the same result for a
 * whole list through a bit table. Write picks one layout for the entire list, and ReadSaved
 * chooses by the version byte it reads first, so each write helper has a read helper that mirrors
 * its fields.
 */
#include "playfield/edit_log.h"

#include "engine/heap.h"
#include "game/record_file.h"

namespace {

constexpr uint32_t kLayerKeys = 16;  // layers a saved entry can name

bool SameCellLayer(const TileEdit& a, const TileEdit& b) {
  return a.x == b.x && a.y == b.y && a.layer == b.layer;
}

// Entries are written with the value's bits 8-11 in LAYER's top half.
void WriteShort(RecordFile* file, const TileEdit& e) {
  file->WriteU16("X", e.x);
  file->WriteU16("Y", e.y);
  file->WriteByte("LAYER", ShortLayerByte(e));
  file->WriteByte("TILE", ShortTileByte(e));
}

void WriteWide(RecordFile* file, const TileEdit& e) {
  file->WriteU16("X", e.x);
  file->WriteU16("Y", e.y);
  file->WriteByte("LAYER", uint8_t(e.layer));
  file->WriteU32("VALUE", e.value);
}

TileEdit ReadShort(RecordFile* file) {
  uint16_t x = 0, y = 0;
  uint8_t layer = 0, tile = 0;
  file->ReadU16("X", &x);
  file->ReadU16("Y", &y);
  file->ReadByte("LAYER", &layer);
  file->ReadByte("TILE", &tile);
  return ShortEdit(x, y, layer, tile);
}

// The layer is stored as one byte but held in 16 bits, so it is read into a local and widened.
TileEdit ReadWide(RecordFile* file) {
  TileEdit e = {};
  uint8_t layer = 0;
  file->ReadU16("X", &e.x);
  file->ReadU16("Y", &e.y);
  file->ReadByte("LAYER", &layer);
  file->ReadU32("VALUE", &e.value);
  e.layer = layer;
  return e;
}

}  // namespace

// Layer 2 with value 0x345 gives 0x32 here and 0x45 from ShortTileByte; ShortEdit joins them back
// into layer 2, value 0x345. Value bits above 11 are lost, which is why SavedVersion checks the
// range first.
uint8_t ShortLayerByte(const TileEdit& edit) {
  return uint8_t((edit.layer & 15) | ((edit.value >> 8) & 15) << 4);
}

uint8_t ShortTileByte(const TileEdit& edit) { return uint8_t(edit.value); }

TileEdit ShortEdit(uint16_t x, uint16_t y, uint8_t layerByte, uint8_t tileByte) {
  return TileEdit{x, y, uint16_t(layerByte & 15), uint32_t(tileByte) | uint32_t(layerByte >> 4) << 8};
}

// ---- the log ----------------------------------------------------------------

void EditLog::Log(const TileEdit& edit) {
  for (int i = 0; i < edits_.Count(); ++i) {
    if (SameCellLayer(edits_.At(i), edit)) {
      edits_.RemoveAt(i);
      // One match is enough, since the log never holds two entries for a cell layer.
      break;
    }
  }
  edits_.Add(edit);
}

// Logging one by one keeps the last entry of each cell layer, in the order
// of those last entries: found here by one pass from the newest, marking
// each cell layer in a bit table the first time it is seen.
void EditLog::ReplaceAll(const ValueArray<TileEdit>& entries, int32_t width, int32_t height) {
  edits_.Clear();
  if (entries.Count() == 0 || width <= 0 || height <= 0) return;
  const uint32_t keys = uint32_t(width) * uint32_t(height) * kLayerKeys;
  uint8_t* seen = static_cast<uint8_t*>(MemCalloc((keys + 7) / 8, 1));
  ValueArray<int32_t> kept;
  for (int i = entries.Count() - 1; i >= 0; --i) {
    const TileEdit& e = entries.At(i);
    // Each cell takes 16 consecutive bits, one per layer. At width 10, x 3, y 2, layer 1 gives (20
    // + 3) x 16 + 1 = 369, which is bit 1 of byte 46. A coordinate or layer out of range would hit
    // another cell's bit or run past the table.
    const uint32_t key = (uint32_t(e.y) * uint32_t(width) + e.x) * kLayerKeys + e.layer;
    if (seen[key / 8] & (1u << (key % 8))) continue;
    seen[key / 8] |= uint8_t(1u << (key % 8));
    kept.Add(i);
  }
  MemFree(seen);
  // kept runs newest first, so it is walked backwards to restore log order: entries A, B, A keep
  // indices 2, 1 and are added as B, A.
  for (int k = kept.Count() - 1; k >= 0; --k) edits_.Add(entries.At(kept.At(k)));
}

// ---- the saved form ---------------------------------------------------------

uint8_t EditLog::SavedVersion() const {
  // Only entries that will be written count; one wide value among them makes the whole list wide.
  for (int i = FirstSaved(); i < Count(); ++i) {
    if (edits_.At(i).value > kShortEditValueMax) return kSavedEditsWide;
  }
  return kSavedEditsShort;
}

void EditLog::Write(RecordFile* file) const {
  const int first = FirstSaved();
  const uint8_t version = SavedVersion();
  file->WriteByte("VER", version);
  // FirstSaved keeps this within 16 bits: of 65540 entries the oldest 5 are skipped and 65535
  // written.
  file->WriteCount("TILEMOD", uint16_t(Count() - first));
  for (int i = first; i < Count(); ++i) {
    if (version == kSavedEditsWide) WriteWide(file, edits_.At(i));
    else WriteShort(file, edits_.At(i));
  }
}

void EditLog::ReadSaved(RecordFile* file, ValueArray<TileEdit>* entries) {
  uint8_t version = 0;
  uint16_t count = 0;
  file->ReadByte("VER", &version);
  file->ReadCount("TILEMOD", &count);
  for (uint16_t i = 0; i < count && !file->Failed(); ++i) {
    const TileEdit e = version == kSavedEditsWide ? ReadWide(file) : ReadShort(file);
    // An entry cut off by a failed read is dropped, not added half filled.
    if (!file->Failed() && entries != nullptr) entries->Add(e);
  }
}
