/*
 * Serialises a Module into the bytes of an XM file. Write appends the header, then each pattern,
 * then each instrument with its samples to one growing buffer, so the order of the calls is the
 * order of the file. Parts with a stored header size write their fields, then call SizeFrom to pad
 * or cut themselves to that size. Override fields replace stored counts and lengths without
 * changing the data, which lets a caller make files that contradict themselves.
 */
#include "tools/xm_builder/xm_builder.h"

#include <algorithm>

namespace xm {
namespace {

using Bytes = std::vector<uint8_t>;

void U8(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)); }
void U16(Bytes& b, uint32_t v) {
  U8(b, v);
  U8(b, v >> 8);
}
void U32(Bytes& b, uint32_t v) {
  U16(b, v);
  U16(b, v >> 16);
}
void Text(Bytes& b, const std::string& s, size_t width) {
  for (size_t i = 0; i < width; ++i) U8(b, i < s.size() ? uint8_t(s[i]) : 0);
}
// Pads or cuts b so that it holds `size` bytes from `start` on.
void SizeFrom(Bytes& b, size_t start, int64_t size) { b.resize(start + size_t(std::max<int64_t>(size, 0)), 0); }

// One cell: the five bytes, or a mask and the fields that are set.
void PackCell(Bytes& b, const Cell& c, bool raw) {
  const uint8_t fields[5] = {c.note, c.instrument, c.volume, c.effect, c.param};
  // Bit 7 marks a packed cell and bits 0 to 4 name the fields that follow: note 49 with instrument
  // 1 becomes 0x83, 49, 1, and an empty cell is 0x80 alone.
  uint8_t mask = 0x80;
  for (int i = 0; i < 5; ++i) mask |= fields[i] != 0 ? uint8_t(1 << i) : 0;
  // With all five fields set, the mask would only add a sixth byte.
  if (raw || mask == 0x9F) {
    for (uint8_t f : fields) U8(b, f);
    return;
  }
  U8(b, mask);
  for (uint8_t f : fields) {
    if (f != 0) U8(b, f);
  }
}

Bytes PatternData(const Pattern& p, int channels) {
  const size_t cells = size_t(std::max(p.rows, 0)) * size_t(channels);
  bool empty = true;
  for (size_t i = 0; i < std::min(cells, p.cells.size()); ++i) empty &= p.cells[i].Empty();
  Bytes data;
  // An XM pattern with no packed data reads as empty, so nothing is stored unless forceData asks
  // for the cells.
  if (empty && !p.forceData) return data;
  for (size_t i = 0; i < cells; ++i) PackCell(data, i < p.cells.size() ? p.cells[i] : Cell{}, p.rawCells);
  return data;
}

void WritePattern(Bytes& b, const Pattern& p, int channels) {
  const Bytes data = PatternData(p, channels);
  const size_t start = b.size();
  U32(b, p.headerLength);
  U8(b, 0);
  U16(b, uint32_t(p.rows));
  U16(b, uint32_t(int(data.size()) + p.packedSizeDelta));
  SizeFrom(b, start, p.headerLength);
  b.insert(b.end(), data.begin(), data.end());
}

void WriteEnvelopePoints(Bytes& b, const Envelope& e) {
  for (size_t i = 0; i < 12; ++i) {
    U16(b, i < e.points.size() ? e.points[i][0] : 0);
    U16(b, i < e.points.size() ? e.points[i][1] : 0);
  }
}

int PointCount(const Envelope& e) {
  return e.pointCountOverride >= 0 ? e.pointCountOverride : int(std::min<size_t>(e.points.size(), 12));
}

uint8_t SampleType(const Sample& s) {
  return uint8_t(s.loop | (s.sixteenBit ? 0x10 : 0) | (s.right.empty() ? 0 : 0x20));
}

// Delta coding, channel by channel: 8-bit keeps each frame's high byte.
void Deltas(Bytes& b, const std::vector<int16_t>& frames, bool sixteenBit) {
  int16_t previous = 0;
  for (int16_t f : frames) {
    const int16_t v = sixteenBit ? f : int16_t(int8_t(f >> 8));
    // The difference wraps at 16 bits: from -30000 to 30000 is stored as -5536, and a reader
    // adding with the same wrap gets 30000 back.
    const int16_t delta = int16_t(v - previous);
    previous = v;
    if (sixteenBit) U16(b, uint16_t(delta));
    else U8(b, uint8_t(delta));
  }
}

Bytes SampleData(const Sample& s) {
  if (!s.rawData.empty()) return s.rawData;
  Bytes data;
  Deltas(data, s.frames, s.sixteenBit);
  if (!s.right.empty()) Deltas(data, s.right, s.sixteenBit);
  return data;
}

void WriteSampleHeader(Bytes& b, const Sample& s, uint32_t bytes) {
  // Loop points are counted in frames but stored in bytes: 512 frames of 16-bit stereo become
  // 2048.
  const uint32_t unit = (s.sixteenBit ? 2 : 1) * (s.right.empty() ? 1 : 2);
  U32(b, s.lengthOverride >= 0 ? uint32_t(s.lengthOverride) : bytes);
  U32(b, s.loopStart * unit);
  U32(b, s.loopLength * unit);
  U8(b, s.volume);
  U8(b, uint8_t(s.finetune));
  U8(b, SampleType(s));
  U8(b, s.pan);
  U8(b, uint8_t(s.relativeNote));
  U8(b, 0);
  Text(b, s.name, 22);
}

void WriteInstrumentFields(Bytes& b, const Instrument& in) {
  U32(b, 40);
  for (uint8_t n : in.noteMap) U8(b, n);
  WriteEnvelopePoints(b, in.volume);
  WriteEnvelopePoints(b, in.panning);
  U8(b, uint32_t(PointCount(in.volume)));
  U8(b, uint32_t(PointCount(in.panning)));
  for (const Envelope* e : {&in.volume, &in.panning}) {
    U8(b, e->sustain);
    U8(b, e->loopStart);
    U8(b, e->loopEnd);
  }
  U8(b, in.volume.type);
  U8(b, in.panning.type);
  U8(b, in.vibratoType);
  U8(b, in.vibratoSweep);
  U8(b, in.vibratoDepth);
  U8(b, in.vibratoRate);
  U16(b, in.fadeout);
}

void WriteInstrument(Bytes& b, const Instrument& in) {
  const size_t start = b.size();
  const bool hasSamples = !in.samples.empty();
  // Without samples, the size, name, zero byte and count make 29 bytes; with them, SizeFrom fills
  // up to 263 with zeros.
  const int64_t headerSize = in.headerSize >= 0 ? in.headerSize : hasSamples ? 263 : 29;
  U32(b, uint32_t(headerSize));
  Text(b, in.name, 22);
  U8(b, 0);
  U16(b, uint32_t(in.sampleCountOverride >= 0 ? in.sampleCountOverride : int(in.samples.size())));
  if (hasSamples) WriteInstrumentFields(b, in);
  SizeFrom(b, start, headerSize);
  // All the data is made first, because each header needs its byte count and the headers stand
  // together before the first sample's data.
  std::vector<Bytes> data;
  for (const Sample& s : in.samples) data.push_back(SampleData(s));
  for (size_t i = 0; i < in.samples.size(); ++i) WriteSampleHeader(b, in.samples[i], uint32_t(data[i].size()));
  for (const Bytes& d : data) b.insert(b.end(), d.begin(), d.end());
}

void WriteHeader(Bytes& b, const Module& m) {
  Text(b, "Extended Module: ", 17);
  Text(b, m.name, 20);
  U8(b, 0x1A);
  Text(b, m.tracker, 20);
  U16(b, 0x0104);
  U32(b, m.headerSize);
  U16(b, uint32_t(m.songLengthOverride >= 0 ? m.songLengthOverride : int(m.orders.size())));
  U16(b, m.restart);
  U16(b, uint32_t(m.channelOverride >= 0 ? m.channelOverride : m.channels));
  U16(b, uint32_t(m.patternCountOverride >= 0 ? m.patternCountOverride : int(m.patterns.size())));
  U16(b, uint32_t(m.instrumentCountOverride >= 0 ? m.instrumentCountOverride : int(m.instruments.size())));
  U16(b, m.linear ? 1 : 0);
  U16(b, m.speed);
  U16(b, m.bpm);
  for (size_t i = 0; i < 256; ++i) U8(b, i < m.orders.size() ? m.orders[i] : 0);
  // The fields before the header size take 17 + 20 + 1 + 20 + 2 = 60 bytes; the size counts from
  // there.
  SizeFrom(b, 60, m.headerSize);
}

}  // namespace

Cell& At(Pattern& pattern, int channels, int row, int channel) {
  const size_t index = size_t(row) * size_t(channels) + size_t(channel);
  // A reference from an earlier call may dangle once this resize moves the cells.
  if (pattern.cells.size() <= index) pattern.cells.resize(index + 1);
  return pattern.cells[index];
}

Sample Wave(uint32_t frames, int16_t amplitude, uint32_t period, bool sixteenBit) {
  Sample s;
  s.sixteenBit = sixteenBit;
  for (uint32_t i = 0; i < frames; ++i) {
    const uint32_t phase = i % period;
    // A triangle starting at its lowest: amplitude 8000 and period 32 give -8000 at phase 0, 0 at
    // 8, 8000 at 16 and 0 at 24.
    const int32_t ramp = int32_t(phase * 4 * uint32_t(amplitude) / period);
    const int32_t v = phase < period / 2 ? ramp - amplitude : 3 * amplitude - ramp;
    s.frames.push_back(int16_t(v));
  }
  s.loop = kForwardLoop;
  s.loopStart = 0;
  s.loopLength = frames;
  return s;
}

std::vector<uint8_t> Write(const Module& m) {
  Bytes b;
  WriteHeader(b, m);
  // Patterns are laid out with the real channel count, even when channelOverride stores another.
  for (const Pattern& p : m.patterns) WritePattern(b, p, m.channels);
  for (const Instrument& in : m.instruments) WriteInstrument(b, in);
  return b;
}

}  // namespace xm
