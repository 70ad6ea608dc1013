// Tracker text for XmBuilder: pattern rows as a tracker shows them, and
// instruments as integer recipes. Shared by the test fixtures and the demo
// tunes' compiler (tune_source.h).
//
// A row holds one field per channel, separated by '|'; a field is up to four
// tokens in this order, missing ones empty, any token of dots empty:
//   note        C-4, C#4 (C-0..B-7), === key off
//   instrument  two hex digits, 01..80
//   volume      v00..v40 set, -x +x slide down/up, dx ux fine down/up,
//               sx vibrato speed, Vx vibrato depth, px pan, lx rx pan slide,
//               Mx tone portamento (x one hex digit)
//   effect      a letter and two hex digits: 0..9, A..F, G H K L P R T X
// e.g. "C-4 01 v40 A0F | ... | ===".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/xm_builder/xm_builder.h"

namespace xm {

// Parses one field; false with *error saying what is wrong.
bool ParseCell(const std::string& text, Cell* cell, std::string* error);
// Parses a row of `channels` fields (fewer: the rest empty).
bool ParseRow(const std::string& text, int channels, std::vector<Cell>* cells, std::string* error);
// A pattern from rows of text; a failing row aborts the program (fixtures).
Pattern Rows(int channels, const std::vector<std::string>& rows);

// An instrument as integers: a waveform of `period` frames a cycle repeated
// `cycles` times (C-4 plays 8363 / period cycles a second), its loop, the
// volume envelope and the rest of the instrument's fields.
struct Recipe {
  std::string wave = "triangle";  // sine, square, saw, triangle, noise (tools/wav/wave_shapes.h)
  uint32_t period = 32;
  uint32_t cycles = 16;
  int32_t amplitude = 8000;
  int32_t decay = 0;  // amplitude lost per cycle (a plucked sound)
  bool sixteenBit = true;
  LoopType loop = kForwardLoop;  // over the whole sample
  uint8_t volume = 64;
  int8_t finetune = 0;
  int8_t relativeNote = 0;
  std::vector<std::array<uint16_t, 2>> envelope;  // empty: none
  int sustain = -1, loopStart = -1, loopEnd = -1;  // points; -1 none
  uint16_t fadeout = 0;
  uint8_t vibratoType = 0, vibratoSweep = 0, vibratoDepth = 0, vibratoRate = 0;
};

Instrument MakeInstrument(const Recipe& recipe, const std::string& name);

}  // namespace xm
