/*
 * Turns tracker text into pattern cells and integer recipes into instruments. ParseRow splits a
 * row at '|' and hands each field to ParseCell, which clears the cell and passes its tokens by
 * position to the four token parsers; dots make a parser leave its value alone, so the cleared
 * cell supplies the empty value. Errors travel up as false with a text, and Rows ends the program
 * on one. MakeInstrument works apart from the parsing, computing each frame with WaveSample, whose
 * noise state it holds between calls.
 */
#include "tools/xm_builder/tracker_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/wav/wave_shapes.h"

namespace xm {
namespace {

bool IsDots(const std::string& t) { return !t.empty() && t.find_first_not_of('.') == std::string::npos; }

// Reads digits from `from` to the end and needs at least one. It has no overflow check: callers
// test the token's length first.
bool Hex(const std::string& t, size_t from, int* value) {
  if (from >= t.size()) return false;
  int v = 0;
  for (size_t i = from; i < t.size(); ++i) {
    const char c = t[i];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = v * 16 + d;
  }
  *value = v;
  return true;
}

bool Fail(std::string* error, const std::string& what, const std::string& token) {
  *error = what + " \"" + token + "\"";
  return false;
}

bool ParseNote(const std::string& t, uint8_t* note, std::string* error) {
  if (IsDots(t)) return true;
  if (t == "===") {
    *note = kKeyOff;
    return true;
  }
  static const char kNames[] = "C-C#D-D#E-F-F#G-G#A-A#B-";
  for (int i = 0; i < 12 && t.size() == 3; ++i) {
    // Notes count from 1 at C-0: "C#4" matches at i = 1 and gives 4 * 12 + 1 + 1 = 50.
    if (t[0] == kNames[2 * i] && t[1] == kNames[2 * i + 1] && t[2] >= '0' && t[2] <= '7') {
      *note = uint8_t((t[2] - '0') * 12 + i + 1);
      return true;
    }
  }
  return Fail(error, "bad note", t);
}

bool ParseInstrument(const std::string& t, uint8_t* instrument, std::string* error) {
  if (IsDots(t)) return true;
  int v = 0;
  if (t.size() != 2 || !Hex(t, 0, &v) || v < 1 || v > 128) return Fail(error, "bad instrument", t);
  *instrument = uint8_t(v);
  return true;
}

bool ParseVolume(const std::string& t, uint8_t* volume, std::string* error) {
  if (IsDots(t)) return true;
  int v = 0;
  // Case matters: 'v' sets the volume, so v40 gives 0x50, while 'V' is one of the kinds below.
  if (t[0] == 'v') {
    if (t.size() != 3 || !Hex(t, 1, &v) || v > 0x40) return Fail(error, "bad volume", t);
    *volume = uint8_t(0x10 + v);
    return true;
  }
  static const std::string kKinds = "-+dusVplrM";
  // The place in kKinds picks the high digit: 'd' is at 2, so d3 gives 0x60 + 0x20 + 3 = 0x83.
  const size_t kind = kKinds.find(t[0]);
  if (kind == std::string::npos || t.size() != 2 || !Hex(t, 1, &v)) return Fail(error, "bad volume column", t);
  *volume = uint8_t(0x60 + 16 * kind + size_t(v));
  return true;
}

bool ParseEffect(const std::string& t, uint8_t* effect, uint8_t* param, std::string* error) {
  if (IsDots(t)) return true;
  // The effect number is the letter's place here, so K is 20; letters that kKnown lacks must stay
  // to keep the later numbers right.
  static const std::string kLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWX";
  static const std::string kKnown = "0123456789ABCDEFGHKLPRTX";
  int v = 0;
  if (t.size() != 3 || kKnown.find(t[0]) == std::string::npos || !Hex(t, 1, &v)) return Fail(error, "bad effect", t);
  *effect = uint8_t(kLetters.find(t[0]));
  *param = uint8_t(v);
  return true;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline yields no part after a closing separator, so the empty last field is added here.
  if (!text.empty() && text.back() == separator) parts.push_back("");
  return parts;
}

// One frame of the recipe's wave: a new noise value at each cycle.
int16_t WaveSample(const Recipe& r, uint32_t i, uint32_t* seed, int32_t* noise) {
  // Period 32 and i = 8 give 0x40000000, a quarter cycle. The shift needs 64 bits, and period must
  // not be 0.
  const uint32_t phase = uint32_t((uint64_t(i % r.period) << 32) / r.period);
  if (i % r.period == 0) *noise = int32_t((*seed = *seed * 1103515245u + 12345u) >> 16 & 0xFFFF) - 32768;
  // Amplitude 8000 with decay 1000 gives 6000 in the third cycle and stays at 0 from the ninth.
  const int64_t amplitude = std::max<int64_t>(0, r.amplitude - int64_t(r.decay) * (i / r.period));
  return int16_t(int64_t(wav::Wave(r.wave, phase, *noise)) * amplitude / 32767);
}

}  // namespace

bool ParseCell(const std::string& text, Cell* cell, std::string* error) {
  std::istringstream in(text);
  std::vector<std::string> tokens;
  for (std::string t; in >> t;) tokens.push_back(t);
  if (tokens.size() > 4) return Fail(error, "too many fields in", text);
  *cell = Cell{};
  if (tokens.size() > 0 && !ParseNote(tokens[0], &cell->note, error)) return false;
  if (tokens.size() > 1 && !ParseInstrument(tokens[1], &cell->instrument, error)) return false;
  if (tokens.size() > 2 && !ParseVolume(tokens[2], &cell->volume, error)) return false;
  return tokens.size() <= 3 || ParseEffect(tokens[3], &cell->effect, &cell->param, error);
}

bool ParseRow(const std::string& text, int channels, std::vector<Cell>* cells, std::string* error) {
  const std::vector<std::string> fields = Split(text, '|');
  if (int(fields.size()) > channels) {
    *error = "row has " + std::to_string(fields.size()) + " channels, the song " + std::to_string(channels);
    return false;
  }
  for (int c = 0; c < channels; ++c) {
    Cell cell;
    if (c < int(fields.size()) && !ParseCell(fields[size_t(c)], &cell, error)) return false;
    cells->push_back(cell);
  }
  return true;
}

Pattern Rows(int channels, const std::vector<std::string>& rows) {
  Pattern p;
  p.rows = int(rows.size());
  for (const std::string& row : rows) {
    std::string error;
    if (!ParseRow(row, channels, &p.cells, &error)) {
      fprintf(stderr, "fixture row \"%s\": %s\n", row.c_str(), error.c_str());
      abort();
    }
  }
  return p;
}

Instrument MakeInstrument(const Recipe& r, const std::string& name) {
  Sample s;
  s.name = name;
  s.sixteenBit = r.sixteenBit;
  uint32_t seed = 12345;
  int32_t noise = 0;
  // Whole cycles only, so the phase meets itself where a loop over the sample joins; the fixed
  // seed makes the same noise each time.
  for (uint32_t i = 0; i < r.period * r.cycles; ++i) s.frames.push_back(WaveSample(r, i, &seed, &noise));
  s.loop = r.loop;
  s.loopLength = r.loop == kNoLoop ? 0 : uint32_t(s.frames.size());
  s.volume = r.volume;
  s.finetune = r.finetune;
  s.relativeNote = r.relativeNote;
  Instrument in;
  in.name = name;
  in.samples.push_back(s);
  in.volume.points = r.envelope;
  // Type bits: 1 turns the envelope on, 2 the sustain point, 4 the loop. A recipe with loopStart
  // must give loopEnd too, since -1 would be stored as 255.
  if (!r.envelope.empty()) in.volume.type = 1;
  if (r.sustain >= 0) in.volume.type |= 2, in.volume.sustain = uint8_t(r.sustain);
  if (r.loopStart >= 0) in.volume.type |= 4, in.volume.loopStart = uint8_t(r.loopStart), in.volume.loopEnd = uint8_t(r.loopEnd);
  in.fadeout = r.fadeout;
  in.vibratoType = r.vibratoType;
  in.vibratoSweep = r.vibratoSweep;
  in.vibratoDepth = r.vibratoDepth;
  in.vibratoRate = r.vibratoRate;
  return in;
}

}  // namespace xm
