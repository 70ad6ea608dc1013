// XmBuilder: host-side writer of XM modules (not module code) for the
// tests, the fuzz seeds and the data builder. A Module describes a song the
// way a tracker shows it (orders, patterns of cells, instruments with their
// envelopes, auto-vibrato and samples); Write packs it the way trackers do
// (a mask byte where it saves bytes, empty patterns stored as packed size 0,
// sample data delta-coded). The Damage fields write what a broken or hostile
// file would hold, so the loader's refusals can be tested field by field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace xm {

constexpr uint8_t kKeyOff = 97;

// Effect numbers as stored (0..9, A..F = 10..15, then the letters after F).
enum Effect : uint8_t {
  kArpeggio = 0x0, kPortaUp = 0x1, kPortaDown = 0x2, kTonePorta = 0x3, kVibrato = 0x4,
  kTonePortaVolSlide = 0x5, kVibratoVolSlide = 0x6, kTremolo = 0x7, kPan = 0x8,
  kSampleOffset = 0x9, kVolSlide = 0xA, kJump = 0xB, kSetVolume = 0xC, kBreak = 0xD,
  kExtended = 0xE, kSpeed = 0xF, kGlobalVolume = 16, kGlobalVolSlide = 17, kKeyOffAt = 20,
  kEnvelopePos = 21, kPanSlide = 25, kMultiRetrig = 27, kTremor = 29, kExtraFine = 33,
};

struct Cell {
  uint8_t note = 0;        // 1..96, kKeyOff, 0 none
  uint8_t instrument = 0;  // 1..128, 0 none
  uint8_t volume = 0;      // the volume column byte
  uint8_t effect = 0;
  uint8_t param = 0;
  bool Empty() const { return (note | instrument | volume | effect | param) == 0; }
};

struct Pattern {
  int rows = 64;
  std::vector<Cell> cells;  // rows x channels, row by row; short = empty cells
  // Damage:
  uint32_t headerLength = 9;
  int packedSizeDelta = 0;   // added to the packed size written
  bool rawCells = false;     // every cell as 5 bytes, no masks
  bool forceData = false;    // an empty pattern still stores its cells
};

struct Envelope {
  std::vector<std::array<uint16_t, 2>> points;  // {tick, value 0..64}
  uint8_t sustain = 0, loopStart = 0, loopEnd = 0;
  uint8_t type = 0;  // bit 0 on, bit 1 sustain, bit 2 loop
  int pointCountOverride = -1;  // Damage: the count written
};

enum LoopType : uint8_t { kNoLoop = 0, kForwardLoop = 1, kPingPongLoop = 2 };

struct Sample {
  std::vector<int16_t> frames;  // 8-bit samples keep the high byte
  std::vector<int16_t> right;   // two-channel samples: the second channel
  bool sixteenBit = false;
  uint32_t loopStart = 0, loopLength = 0;  // frames
  LoopType loop = kNoLoop;
  uint8_t volume = 64;
  int8_t finetune = 0;
  uint8_t pan = 128;
  int8_t relativeNote = 0;
  std::string name;
  std::vector<uint8_t> rawData;  // Damage: stored instead of the frames when not empty
  int64_t lengthOverride = -1;   // Damage: the byte length written
};

struct Instrument {
  std::string name;
  std::vector<Sample> samples;
  std::array<uint8_t, 96> noteMap{};  // sample index for each note
  Envelope volume, panning;
  uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
  uint16_t fadeout = 0;
  // Damage:
  int64_t headerSize = -1;        // -1: 263 with samples, 29 without
  int sampleCountOverride = -1;
};

struct Module {
  std::string name = "xm builder song";
  std::string tracker = "Varnolt XmBuilder";
  std::vector<uint8_t> orders = {0};
  uint16_t restart = 0;
  uint16_t channels = 4;
  bool linear = true;
  uint16_t speed = 6, bpm = 125;
  std::vector<Pattern> patterns;
  std::vector<Instrument> instruments;
  // Damage:
  uint32_t headerSize = 276;
  int songLengthOverride = -1, patternCountOverride = -1, instrumentCountOverride = -1;
  int channelOverride = -1;
};

// The cell at (row, channel), growing the pattern's cells as needed.
Cell& At(Pattern& pattern, int channels, int row, int channel);
// A sample of `frames` frames of a looped square-ish wave (tests and seeds).
Sample Wave(uint32_t frames, int16_t amplitude, uint32_t period, bool sixteenBit);

std::vector<uint8_t> Write(const Module& module);

}  // namespace xm
