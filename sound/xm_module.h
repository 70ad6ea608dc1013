// The song model of an XM module as the loader builds it and the replayer
// reads it: the header's values, the order list, patterns of 5-byte cells,
// instruments with their envelopes and up to 16 samples each. Everything
// lives on the engine heap and belongs to the song (FreeXmModule).
//
// Shared, never allocated: a pattern whose cells are null is empty (stored
// with packed size 0, or named by the order list only), and a sample slot
// that holds nothing playable points at kXmInvalidSample.
#pragma once

#include <cstdint>

#include "sound/sound_sample.h"

constexpr int kXmMaxChannels = 32;
constexpr int kXmMaxOrders = 256;
constexpr int kXmMaxPatterns = 256;
constexpr int kXmMaxRows = 256;
constexpr int kXmMaxInstruments = 128;
constexpr int kXmSampleSlots = 16;
constexpr int kXmEnvelopePoints = 12;
constexpr int kXmNotes = 96;
constexpr uint8_t kXmKeyOff = 255;  // note 97 as loaded

struct XmCell {
  uint8_t note;  // 1..96, kXmKeyOff, 0 none (98..254 play nothing)
  uint8_t instrument;  // 1..128, 0 none
  uint8_t volume;      // the volume column byte
  uint8_t effect;
  uint8_t param;
};

struct XmPattern {
  uint32_t rows;        // 1..256
  const XmCell* cells;  // rows x channels, row by row; null: all empty
};

// Envelope types: bit 0 on, bit 1 sustain, bit 2 loop.
constexpr uint8_t kXmEnvelopeOn = 1;
constexpr uint8_t kXmEnvelopeSustain = 2;
constexpr uint8_t kXmEnvelopeLoop = 4;

struct XmEnvelope {
  uint16_t x[kXmEnvelopePoints];  // ticks
  uint16_t y[kXmEnvelopePoints];  // 0..64
  uint8_t count;                  // 0..12; under 2 the envelope is off
  uint8_t sustain, loopStart, loopEnd;  // points below count, else their bit is off
  uint8_t type;
};

// Loop types of a sample (its type byte's low bits).
constexpr uint8_t kXmLoopNone = 0;
constexpr uint8_t kXmLoopForward = 1;
constexpr uint8_t kXmLoopPingPong = 2;

struct XmSample {
  SoundSample* pcm;     // null: silent
  uint32_t length;      // frames
  uint32_t loopStart;   // frames, inside the sample
  uint32_t loopLength;  // frames; loop off: the whole sample
  uint8_t loopType;
  uint8_t volume;       // 0..64
  int8_t finetune;
  uint8_t pan;
  int8_t relativeNote;
  char name[23];
};

// The placeholder of every empty slot, and of samples the kit cannot decode.
extern const XmSample kXmInvalidSample;

struct XmInstrument {
  uint8_t noteMap[kXmNotes];  // sample slot for each note
  uint8_t sampleCount;        // 0..16
  XmEnvelope volume, panning;
  uint8_t vibratoType, vibratoSweep, vibratoDepth, vibratoRate;
  uint32_t fadeout;  // per tick, of 65536 (the file's value doubled)
  const XmSample* samples[kXmSampleSlots];  // never null
};

struct XmModule {
  char name[21];
  uint32_t length;        // orders, 1..256
  uint32_t restart;       // below length
  uint32_t channels;      // 1..32
  uint32_t patternCount;  // stored and order-only patterns
  uint32_t instrumentCount;
  bool linear;
  uint32_t speed;  // 1..31
  uint32_t bpm;    // 32..255
  uint8_t orders[kXmMaxOrders];
  XmPattern* patterns;
  XmInstrument* instruments;
  XmSample** samples;  // every loaded sample, instrument by instrument
  uint32_t sampleCount;
};

// Frees everything the module holds (null fields are skipped) and clears it.
void FreeXmModule(XmModule* module);

// The cell of a pattern; an empty cell for null cells.
inline XmCell XmCellAt(const XmPattern& pattern, uint32_t channels, uint32_t row, uint32_t channel) {
  if (pattern.cells == nullptr) return XmCell{};
  return pattern.cells[row * channels + channel];
}
