/*
 * Turns an XM image in memory into an XmModule: signature, header with order list, patterns,
 * instruments with their samples, then a flat sample list. The reading steps share one Loader and
 * its file position, so they depend on running in file order. A step that fails returns false and
 * its callers pass that straight up, while the Loader keeps the error code. New blocks are hung on
 * the module before they are filled, so LoadXmModule can undo a half-built module with one
 * FreeXmModule call. LoadXmSong wraps the finished module in an XmSong or reports the code to
 * SoundKit.
 */
#include "sound/xm_loader.h"

#include <cstring>

#include "engine/byte_order.h"
#include "engine/heap.h"
#include "sound/sound_kit.h"
#include "sound/sound_file.h"
#include "sound/xm_song.h"

namespace {

constexpr char kMagic[] = "Extended Module: ";
constexpr uint32_t kMagicLength = 17;
constexpr uint32_t kHeaderStart = 60;
constexpr uint32_t kPatternHeader = 9;
constexpr uint32_t kInstrumentHead = 29;     // size, name, type, sample count
constexpr uint32_t kInstrumentFields = 241;  // up to the fade-out
constexpr uint32_t kEmptyPatternRows = 64;
constexpr uint32_t kPadFrames = 8;  // 16 cleared bytes either side
constexpr uint32_t kSampleRate = 8363;

constexpr int kOk = 0;
constexpr int kBad = SoundKit::kErrorBadFile;
constexpr int kNoMemory = SoundKit::kErrorMemory;

// Reads the image through the kit's file layer as a memory file; positions
// are bytes from the image's start.
struct Loader {
  SoundFile* file;
  uint32_t size;  // at most 2^31 - 1, so every position fits the layer's int32
  XmModule* module;
  int error = kOk;

  // The first code wins, so a later failure cannot hide the cause. The constant false lets checks
  // end in "|| Fail(code)".
  bool Fail(int code) {
    if (error == kOk) error = code;
    return false;
  }
  uint32_t Position() const { return uint32_t(SoundFileTell(file)); }
  // Cannot wrap below zero, because SeekTo clamps to size and reads stop at the end of the image.
  uint32_t Left() const { return size - Position(); }
  // Past the end is the end: reads there give nothing.
  void SeekTo(uint64_t position) { SoundFileSeek(file, int32_t(position < size ? position : size), 0); }
  bool Read(void* out, uint32_t n) { return SoundFileRead(out, 1, int32_t(n), file) == int32_t(n) || Fail(kBad); }
  bool U8(uint8_t* v) { return Read(v, 1); }
  bool U16(uint32_t* v) {
    uint8_t b[2];
    if (!Read(b, 2)) return false;
    *v = LoadLE16(b);
    return true;
  }
  bool U32(uint32_t* v) {
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    *v = LoadLE32(b);
    return true;
  }
  // Error 12 unless the heap can hold n more bytes: MemAlloc itself never
  // fails, it ends in a critical error.
  bool Fits(size_t n) { return n < HeapTotal() - HeapAllocated() || Fail(kNoMemory); }
  // The zeroing matters: cells, envelopes and slots that are not filled later must read as 0 or
  // null, and FreeXmModule relies on null to skip what was never built.
  void* Alloc(size_t n) { return Fits(n) ? MemCalloc(1, n) : nullptr; }
};

uint32_t Clamp(uint32_t v, uint32_t low, uint32_t high) { return v < low ? low : v > high ? high : v; }

// ---- header -----------------------------------------------------------------

bool ReadMagic(Loader& l) {
  char magic[kMagicLength];
  uint8_t eof = 0;
  if (!l.Read(magic, kMagicLength)) return false;
  if (memcmp(magic, kMagic, kMagicLength) != 0) return l.Fail(kBad);
  // The name field holds 21 bytes and 20 are read, so the last byte stays 0 from the zeroed module
  // and ends the string.
  if (!l.Read(l.module->name, 20) || !l.U8(&eof)) return false;
  return eof == 0x1A || l.Fail(kBad);
}

struct Header {
  uint32_t size, length, restart, channels, patterns, instruments, flags, speed, bpm;
};

bool ReadHeaderFields(Loader& l, Header* h) {
  l.SeekTo(kHeaderStart);
  // Listed in file order, since the loop below fills them one after another from consecutive
  // 16-bit values.
  uint32_t* const fields[] = {&h->length, &h->restart, &h->channels, &h->patterns,
                              &h->instruments, &h->flags, &h->speed, &h->bpm};
  if (!l.U32(&h->size)) return false;
  for (uint32_t* f : fields) {
    if (!l.U16(f)) return false;
  }
  return l.Read(l.module->orders, kXmMaxOrders);
}

// A length over 256 would read past the order table; a restart past the end
// starts again from the top.
bool ApplyHeader(Loader& l, const Header& h) {
  XmModule& m = *l.module;
  if (h.length == 0 || h.channels < 1 || h.channels > uint32_t(kXmMaxChannels)) return l.Fail(kBad);
  if (h.patterns > uint32_t(kXmMaxPatterns) || h.instruments > uint32_t(kXmMaxInstruments)) return l.Fail(kBad);
  // With length 300 only the 256 entries of the table are played.
  m.length = h.length < uint32_t(kXmMaxOrders) ? h.length : uint32_t(kXmMaxOrders);
  m.restart = h.restart < m.length ? h.restart : 0;
  m.channels = h.channels;
  m.linear = (h.flags & 1) != 0;
  m.speed = Clamp(h.speed, 1, 31);
  m.bpm = Clamp(h.bpm, 32, 255);
  uint32_t used = 0;
  // Finds the highest pattern number in the played orders, plus one. Orders 0, 5, 2 with 3 stored
  // patterns give 6 patterns, of which 3 to 5 exist only by name. An order is one byte, so the
  // result is at most 256.
  for (uint32_t i = 0; i < m.length; ++i) used = m.orders[i] + 1u > used ? m.orders[i] + 1u : used;
  // Never below the stored count, which lets ReadPatterns index the array by stored pattern
  // without another check.
  m.patternCount = used > h.patterns ? used : h.patterns;
  m.patterns = static_cast<XmPattern*>(l.Alloc(m.patternCount * sizeof(XmPattern)));
  return m.patterns != nullptr;
}

// ---- patterns ------------------------------------------------------------------

// A cell's first byte is its mask when bit 7 is set, else its note.
bool UnpackCell(Loader& l, XmCell* cell) {
  uint8_t first = 0;
  if (!l.U8(&first)) return false;
  uint8_t* const fields[] = {&cell->note, &cell->instrument, &cell->volume, &cell->effect, &cell->param};
  // An unmasked cell has all five fields, and its note is already in first, so reading resumes at
  // field 1. A mask of 0x83 means only note and instrument follow; the other fields keep the zeros
  // of the allocation.
  const uint8_t mask = (first & 0x80) != 0 ? first : 0x1F;
  int i = 0;
  if ((first & 0x80) == 0) cell->note = first, i = 1;
  for (; i < 5; ++i) {
    if ((mask & (1 << i)) != 0 && !l.U8(fields[i])) return false;
  }
  if (cell->note == 97) cell->note = kXmKeyOff;
  if (cell->instrument > kXmMaxInstruments) cell->instrument = 0;
  return true;
}

// The cells are read inside a window over the packed bytes, so a cell
// running past them is a short read: bad data.
bool UnpackCells(Loader& l, XmPattern* p, uint32_t packed) {
  // At most 256 rows of 32 channels, 8192 cells, so neither this product nor the byte size below
  // can overflow.
  const uint32_t count = p->rows * l.module->channels;
  // Every cell takes at least one byte, so the cells fit the bytes there are.
  if (count > packed || packed > l.Left()) return l.Fail(kBad);
  XmCell* cells = static_cast<XmCell*>(l.Alloc(count * sizeof(XmCell)));
  if (cells == nullptr) return false;
  p->cells = cells;
  // The end is the position of the last packed byte, hence the minus one: 10 bytes from position
  // 400 end at 409. The count check above rules out packed being 0 here.
  SoundFileSetEnd(l.file, l.Position() + packed - 1);
  bool ok = true;
  for (uint32_t i = 0; i < count && ok; ++i) ok = UnpackCell(l, &cells[i]);
  // The loop stops through ok instead of returning, so the window is lifted after a failed cell
  // too.
  SoundFileSetEnd(l.file, kSoundFileNoEnd);
  return ok;
}

bool ReadPattern(Loader& l, XmPattern* p) {
  // Kept in 64 bits so that adding a 32-bit header length cannot wrap before it is compared with
  // the size.
  const uint64_t start = l.Position();
  uint32_t headerLength = 0, rows = 0, packed = 0;
  uint8_t packing = 0;
  if (!l.U32(&headerLength) || !l.U8(&packing) || !l.U16(&rows) || !l.U16(&packed)) return false;
  if (headerLength < kPatternHeader || rows < 1 || rows > uint32_t(kXmMaxRows)) return l.Fail(kBad);
  if (start + headerLength > l.size) return l.Fail(kBad);
  // A header longer than the 9 bytes read is skipped here by its own stated length.
  l.SeekTo(start + headerLength);
  p->rows = rows;
  if (packed != 0 && !UnpackCells(l, p, packed)) return false;
  // Moves on by the stated size, so packed bytes left over after the last cell do not shift the
  // next pattern.
  l.SeekTo(start + headerLength + packed);
  return true;
}

bool ReadPatterns(Loader& l, uint32_t stored) {
  XmModule& m = *l.module;
  // Each stored pattern needs at least its 9-byte header, so an impossible count is refused before
  // the first one is read.
  if (uint64_t(stored) * kPatternHeader > l.Left()) return l.Fail(kBad);
  for (uint32_t i = 0; i < stored; ++i) {
    if (!ReadPattern(l, &m.patterns[i])) return false;
  }
  for (uint32_t i = stored; i < m.patternCount; ++i) m.patterns[i].rows = kEmptyPatternRows;
  return true;
}

// ---- instruments -----------------------------------------------------------------

bool ReadEnvelopePoints(Loader& l, XmEnvelope* e) {
  for (int i = 0; i < kXmEnvelopePoints; ++i) {
    uint32_t x = 0, y = 0;
    if (!l.U16(&x) || !l.U16(&y)) return false;
    e->x[i] = uint16_t(x);
    e->y[i] = uint16_t(y > 64 ? 64 : y);
  }
  return true;
}

// Points beyond 12 are cut; sustain and loop points past the count switch
// their part off; fewer than 2 points switch the envelope off.
void SettleEnvelope(XmEnvelope* e) {
  // The cut comes first because the tests below compare with the reduced count: 14 points with
  // sustain at 12 become 12 points, and sustain goes off.
  if (e->count > kXmEnvelopePoints) e->count = kXmEnvelopePoints;
  if (e->sustain >= e->count) e->type &= uint8_t(~kXmEnvelopeSustain);
  if (e->loopStart >= e->count || e->loopEnd >= e->count || e->loopStart > e->loopEnd) {
    e->type &= uint8_t(~kXmEnvelopeLoop);
  }
  if (e->count < 2) e->type = 0;
}

bool ReadInstrumentFields(Loader& l, XmInstrument* in) {
  uint32_t sampleHeaderSize = 0, fadeout = 0;
  // File order, which mixes the two envelopes: both counts, then the volume points, the panning
  // points, both types and the vibrato bytes. Regrouping the list would load values into the wrong
  // fields.
  uint8_t* const bytes[] = {&in->volume.count, &in->panning.count, &in->volume.sustain, &in->volume.loopStart,
                            &in->volume.loopEnd, &in->panning.sustain, &in->panning.loopStart,
                            &in->panning.loopEnd, &in->volume.type, &in->panning.type, &in->vibratoType,
                            &in->vibratoSweep, &in->vibratoDepth, &in->vibratoRate};
  if (!l.U32(&sampleHeaderSize) || !l.Read(in->noteMap, kXmNotes)) return false;
  if (!ReadEnvelopePoints(l, &in->volume) || !ReadEnvelopePoints(l, &in->panning)) return false;
  for (uint8_t* b : bytes) {
    if (!l.U8(b)) return false;
  }
  if (!l.U16(&fadeout)) return false;
  in->fadeout = fadeout * 2;
  SettleEnvelope(&in->volume);
  SettleEnvelope(&in->panning);
  return true;
}

struct SampleHeader {
  uint32_t bytes, loopStart, loopLength;
  uint8_t volume, finetune, type, pan, relativeNote, reserved;
  char name[22];
};

bool ReadSampleHeader(Loader& l, SampleHeader* h) {
  uint8_t* const bytes[] = {&h->volume, &h->finetune, &h->type, &h->pan, &h->relativeNote, &h->reserved};
  if (!l.U32(&h->bytes) || !l.U32(&h->loopStart) || !l.U32(&h->loopLength)) return false;
  for (uint8_t* b : bytes) {
    if (!l.U8(b)) return false;
  }
  return l.Read(h->name, sizeof h->name);
}

// 16-bit data and a second channel each double the size, so a type of 0x30 gives 4 bytes a frame.
uint32_t FrameBytes(const SampleHeader& h) { return ((h.type & 0x10) ? 2u : 1u) * ((h.type & 0x20) ? 2u : 1u); }

// The loop inside the sample; loop off covers the whole sample.
void SettleLoop(XmSample* s, const SampleHeader& h) {
  // The header counts bytes, the model frames. A 16-bit mono sample of 1000 bytes with a loop at
  // 400 for 800 bytes becomes 500 frames with a loop at 200, its 400 frames cut to 300.
  const uint32_t unit = FrameBytes(h);
  s->length = h.bytes / unit;
  // Bit 1 is tested first, so a type with both low bits set loops ping-pong.
  s->loopType = (h.type & 2) ? kXmLoopPingPong : (h.type & 1) ? kXmLoopForward : kXmLoopNone;
  s->loopStart = h.loopStart / unit;
  s->loopLength = h.loopLength / unit;
  if (s->loopStart >= s->length) s->loopType = kXmLoopNone;
  if (s->loopLength > s->length - s->loopStart) s->loopLength = s->length - s->loopStart;
  if (s->loopLength == 0) s->loopType = kXmLoopNone;
  // Runs last because it also replaces the values left by a loop start past the end, where the
  // subtraction above wraps.
  if (s->loopType == kXmLoopNone) s->loopStart = 0, s->loopLength = s->length;
}

XmSample* NewSample(Loader& l, const SampleHeader& h) {
  XmSample* s = static_cast<XmSample*>(l.Alloc(sizeof(XmSample)));
  if (s == nullptr) return nullptr;
  SettleLoop(s, h);
  s->volume = h.volume > 64 ? 64 : h.volume;
  s->finetune = int8_t(h.finetune);
  s->pan = h.pan;
  s->relativeNote = int8_t(h.relativeNote);
  memcpy(s->name, h.name, sizeof h.name);
  return s;
}

// Frames the sample's data takes: a ping-pong loop is laid out forwards and
// then backwards over what follows it, so the mixer only ever loops forwards.
uint32_t PlayedFrames(const XmSample& s) {
  // For 500 frames with a loop at 200, a loop of 100 ends unrolled at 400 and the length stays
  // 500, while a loop of 200 needs 600. The loop lies inside the sample, so the sum is at most
  // twice the length and fits 32 bits.
  const uint32_t unrolled = s.loopStart + 2 * s.loopLength;
  return s.loopType == kXmLoopPingPong && unrolled > s.length ? unrolled : s.length;
}

void UnrollPingPong(SoundSample* pcm, const XmSample& s) {
  // Needs the decoded frames in place, and overwrites whatever follows the loop. A loop of frames
  // 2, 3, 4 gets 4, 3, 2 written to 5, 6, 7 and then plays as one forward loop of 6 from frame 2.
  // Only the pcm takes the doubled loop; the XmSample keeps the original one.
  const uint32_t end = s.loopStart + s.loopLength;
  for (uint32_t k = 0; k < s.loopLength; ++k) pcm->data[end + k] = pcm->data[end - 1 - k];
  pcm->loopStart = s.loopStart;
  pcm->loopLength = 2 * s.loopLength;
}

// Delta-coded data of one channel into frames; with `average` the frames are
// averaged with what is there (the second channel).
bool DecodeDeltas(Loader& l, int16_t* out, uint32_t frames, bool sixteenBit, bool average) {
  uint8_t chunk[256];
  const uint32_t unit = sixteenBit ? 2 : 1;
  int32_t previous = 0;
  for (uint32_t done = 0; done < frames;) {
    // The chunk size is even, so a 16-bit delta is never split between two reads.
    const uint32_t n = (frames - done) * unit < sizeof chunk ? (frames - done) : uint32_t(sizeof chunk) / unit;
    if (!l.Read(chunk, n * unit)) return false;
    for (uint32_t i = 0; i < n; ++i, ++done) {
      const int32_t delta = sixteenBit ? int16_t(LoadLE16(chunk + 2 * i)) : int8_t(chunk[i]);
      // The sum wraps at the sample's own width, as delta coding expects: in 8 bits, 127 plus 1
      // gives -128.
      previous = sixteenBit ? int16_t(previous + delta) : int8_t(previous + delta);
      const int32_t frame = sixteenBit ? previous : previous * 256;
      // The sum is formed in 32 bits, so two loud channels do not overflow before halving: 30000
      // and 32000 give 31000.
      out[done] = int16_t(average ? (out[done] + frame) >> 1 : frame);
    }
  }
  return true;
}

// A compressed stream in place of the frames: bytes 4..7 are "OggS".
bool IsOggStream(Loader& l, uint32_t bytes) {
  uint8_t head[8];
  const uint32_t at = l.Position();
  // Reads past l.Read on purpose: a short read here only means no stream and must not record an
  // error. The position is put back either way, since plain deltas start at the same byte.
  const bool ogg = bytes >= 8 && SoundFileRead(head, 1, 8, l.file) == 8 && memcmp(head + 4, "OggS", 4) == 0;
  l.SeekTo(at);
  return ogg;
}

bool ReadSampleData(Loader& l, XmSample* s, const SampleHeader& h) {
  const uint64_t end = uint64_t(l.Position()) + h.bytes;
  // Such a sample keeps its header values and a null pcm, so it is silent but does not fail the
  // module. Length can be 0 with data present, as with a single byte of a 16-bit sample.
  if (s->length == 0 || IsOggStream(l, h.bytes)) {
    l.SeekTo(end);
    return true;
  }
  const uint32_t played = PlayedFrames(*s);
  if (played > kMaxSampleFrames) return l.Fail(kBad);
  // Room for 16-bit frames whatever the source width, plus padding on both sides: 600 frames take
  // 1232 bytes and the struct. This must come before the allocation, which would not return on a
  // full heap.
  if (!l.Fits((size_t(played) + 2 * kPadFrames) * 2 + sizeof(SoundSample))) return false;
  s->pcm = NewPaddedSoundSample(played, kSampleRate, kPadFrames);
  s->pcm->loopStart = s->loopStart;
  s->pcm->loopLength = s->loopLength;
  const bool sixteenBit = (h.type & 0x10) != 0;
  if (!DecodeDeltas(l, s->pcm->data, s->length, sixteenBit, false)) return false;
  // The second channel's deltas follow the whole first channel, so the first pass must finish
  // before this one averages into it, leaving mono.
  if ((h.type & 0x20) != 0 && !DecodeDeltas(l, s->pcm->data, s->length, sixteenBit, true)) return false;
  if (s->loopType == kXmLoopPingPong) UnrollPingPong(s->pcm, *s);
  // Skips bytes that make no whole frame, such as the last of 1001 bytes in 16-bit data.
  l.SeekTo(end);
  return true;
}

bool ReadSamples(Loader& l, XmInstrument* in, uint32_t count) {
  // All headers of an instrument come before the first sample's data, so they are held here until
  // the second loop. The caller has already limited count to the number of slots.
  SampleHeader headers[kXmSampleSlots];
  uint64_t bytes = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ReadSampleHeader(l, &headers[i])) return false;
    bytes += headers[i].bytes;
  }
  if (bytes > l.Left()) return l.Fail(kBad);
  for (uint32_t i = 0; i < count; ++i) {
    XmSample* s = NewSample(l, headers[i]);
    if (s == nullptr) return false;
    // Stored before its data is read, so a failure in there still leaves the sample where
    // FreeXmModule finds it.
    in->samples[i] = s;
    if (!ReadSampleData(l, s, headers[i])) return false;
  }
  return true;
}

bool ReadInstrument(Loader& l, XmInstrument* in) {
  const uint64_t start = l.Position();
  uint32_t headerSize = 0, count = 0;
  char name[22];
  uint8_t type = 0;
  if (!l.U32(&headerSize) || !l.Read(name, sizeof name) || !l.U8(&type) || !l.U16(&count)) return false;
  if (count > uint32_t(kXmSampleSlots) || headerSize < kInstrumentHead) return l.Fail(kBad);
  // The 241 bytes are the 29 of the head, 4 of sample header size, 96 of note map, 96 of envelope
  // points, 14 single bytes and 2 of fade-out. An instrument without samples may stop after the
  // head.
  if (count > 0 && headerSize < kInstrumentFields) return l.Fail(kBad);
  in->sampleCount = uint8_t(count);
  if (count > 0 && !ReadInstrumentFields(l, in)) return false;
  l.SeekTo(start + headerSize);
  if (count > 0 && !ReadSamples(l, in, count)) return false;
  // Runs for instruments without samples too, so the replayer can follow a slot without a null
  // test.
  for (const XmSample*& slot : in->samples) {
    if (slot == nullptr) slot = &kXmInvalidSample;
  }
  return true;
}

bool ReadInstruments(Loader& l, uint32_t count) {
  XmModule& m = *l.module;
  if (uint64_t(count) * kInstrumentHead > l.Left()) return l.Fail(kBad);
  // The extra byte keeps the request above zero when there are no instruments, so null here means
  // only that memory ran out.
  m.instruments = static_cast<XmInstrument*>(l.Alloc(count * sizeof(XmInstrument) + 1));
  if (m.instruments == nullptr) return false;
  m.instrumentCount = count;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ReadInstrument(l, &m.instruments[i])) return false;
  }
  return true;
}

// The song's list of every loaded sample, instrument by instrument.
bool ListSamples(Loader& l) {
  XmModule& m = *l.module;
  uint32_t count = 0;
  for (uint32_t i = 0; i < m.instrumentCount; ++i) count += m.instruments[i].sampleCount;
  m.samples = static_cast<XmSample**>(l.Alloc(count * sizeof(XmSample*) + 1));
  if (m.samples == nullptr) return false;
  for (uint32_t i = 0; i < m.instrumentCount; ++i) {
    for (uint32_t k = 0; k < m.instruments[i].sampleCount; ++k) {
      // The list borrows the pointers; the instrument slots remain the owners. Slots below
      // sampleCount hold real samples by now, so the shared placeholder does not get in.
      m.samples[m.sampleCount++] = const_cast<XmSample*>(m.instruments[i].samples[k]);
    }
  }
  return true;
}

bool Load(Loader& l) {
  Header h{};
  if (!ReadMagic(l) || !ReadHeaderFields(l, &h) || !ApplyHeader(l, h)) return false;
  // The stated header size counts from byte 60, its own four bytes included, and decides where the
  // patterns begin.
  l.SeekTo(uint64_t(kHeaderStart) + h.size);
  return ReadPatterns(l, h.patterns) && ReadInstruments(l, h.instruments) && ListSamples(l);
}

}  // namespace

int LoadXmModule(const uint8_t* image, uint32_t size, XmModule* module) {
  if (size > 0x7FFFFFFF) return kBad;
  SoundFile* file = SoundFileOpen(image, kSoundFileMemory, size);
  if (file == nullptr) return kBad;
  Loader l{file, size, module};
  const bool loaded = Load(l);
  SoundFileClose(file);
  if (loaded) return kOk;
  FreeXmModule(module);
  // Falls back to bad data if a step failed without recording a code, so a failure is not returned
  // as 0.
  return l.error == kOk ? kBad : l.error;
}

SoundSong* LoadXmSong(const uint8_t* image, uint32_t size) {
  XmModule module{};
  const int error = LoadXmModule(image, size, &module);
  if (error != kOk) {
    SoundKit::SetError(error);
    return nullptr;
  }
  // The module is not freed on this path, as its heap blocks now belong to the song.
  return new XmSong(module);
}
