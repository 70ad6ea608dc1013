/*
 * Turns a WAV image in memory into mono 16-bit frames in two passes. ParseWav walks the chunks,
 * checks the format and counts the frames without allocating; DecodeWav then trusts that layout
 * and does no size checks of its own beyond the counted frames and bytes. The layout points into
 * the image, so the image must stay alive until decoding ends.
 */
#include "sound/wav_reader.h"

#include <cstring>

#include "engine/host_addr.h"
#include "sound/ima_adpcm.h"

namespace {

struct Chunk {
  const uint8_t* bytes = nullptr;
  uint32_t size = 0;
};

// The first "fmt " and "data" chunks. Each chunk must lie inside the image;
// odd sizes are followed by a pad byte, which the image may leave out at its end.
struct Chunks {
  Chunk format;
  Chunk data;
  bool Complete() const { return format.bytes != nullptr && data.bytes != nullptr; }
};

bool IsTag(const uint8_t* p, const char* tag) { return memcmp(p, tag, 4) == 0; }

bool FindChunks(const uint8_t* image, uint32_t size, Chunks* out) {
  if (size < 12 || !IsTag(image, "RIFF") || !IsTag(image + 8, "WAVE")) return false;
  uint32_t at = 12;
  // at never passes size, so the unsigned difference cannot wrap. The walk stops once both chunks
  // are found, and whatever follows them is not looked at.
  while (size - at >= 8 && !out->Complete()) {
    const uint8_t* header = image + at;
    const uint32_t n = LoadLE32(header + 4);
    at += 8;
    // Comparing with the bytes left avoids at + n, which could wrap. An overlong chunk of any kind
    // refuses the whole file.
    if (n > size - at) return false;
    const Chunk chunk{image + at, n};
    if (IsTag(header, "fmt ") && out->format.bytes == nullptr) out->format = chunk;
    if (IsTag(header, "data") && out->data.bytes == nullptr) out->data = chunk;
    // A 5-byte chunk takes 6 bytes. If the pad byte is absent at the end of the image, the walk
    // ends but what was found still counts.
    const uint64_t padded = uint64_t(n) + (n & 1);
    if (padded > size - at) break;
    at += uint32_t(padded);
  }
  return out->Complete();
}

// IMA: a header of 4 bytes per channel, then nibbles; two channels take
// turns in groups of 4 bytes (8 frames).
uint32_t ImaHeaderBytes(const WavLayout& w) { return 4u * w.channels; }

// The header holds one frame and each later byte two nibbles: 256 bytes mono give 1 + 252 x 2 =
// 505. blockAlign must be at least the header size or the subtraction wraps; ReadImaBlocks checks
// that first.
uint32_t ImaMostFrames(const WavLayout& w) {
  return 1 + (uint32_t(w.blockAlign) - ImaHeaderBytes(w)) * 2 / w.channels;
}

bool ReadImaBlocks(const Chunk& format, WavLayout* w) {
  const uint32_t header = ImaHeaderBytes(*w);
  if (w->bits != 4 || w->blockAlign < header) return false;
  // StereoNibble reads whole 8-byte groups, 4 bytes for each channel.
  if (w->channels == 2 && (w->blockAlign - header) % 8 != 0) return false;
  const uint32_t most = ImaMostFrames(*w);
  // The count at offset 18 is read only when the chunk reaches that far; otherwise a full block is
  // assumed. The limit of most keeps nibble reads inside the block.
  const uint32_t perBlock = format.size >= 20 ? LoadLE16(format.bytes + 18) : most;
  if (perBlock < 1 || perBlock > most) return false;
  w->samplesPerBlock = perBlock;
  return true;
}

bool ReadFormat(const Chunk& format, WavLayout* w) {
  // The fields read below end at byte 16.
  if (format.size < 16) return false;
  const uint8_t* f = format.bytes;
  w->format = uint16_t(LoadLE16(f));
  w->channels = uint16_t(LoadLE16(f + 2));
  w->rate = LoadLE32(f + 4);
  w->blockAlign = uint16_t(LoadLE16(f + 12));
  w->bits = uint16_t(LoadLE16(f + 14));
  if (w->channels < 1 || w->channels > 2) return false;
  if (w->rate < kMinWavRate || w->rate > kMaxWavRate) return false;
  if (w->format == kWavPcm) return w->bits == 8 || w->bits == 16;
  if (w->format == kWavImaAdpcm) return ReadImaBlocks(format, w);
  return false;
}

// Frames in an IMA block of `bytes` bytes: a short last block gives what its
// whole nibble groups hold.
uint32_t ImaFramesIn(const WavLayout& w, uint32_t bytes) {
  const uint32_t header = ImaHeaderBytes(w);
  if (bytes < header) return 0;
  const uint32_t body = bytes - header;
  // A mono byte holds 2 frames. In stereo, 8 bytes hold 8 frames, so a 30-byte block has a body of
  // 22, of which 16 count, giving 17 frames with the header's.
  const uint32_t coded = w.channels == 1 ? body * 2 : body / 8 * 8;
  return coded + 1 < w.samplesPerBlock ? coded + 1 : w.samplesPerBlock;
}

uint64_t FramesOf(const WavLayout& w) {
  // A partial last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
  if (w.format == kWavPcm) return w.dataBytes / (uint32_t(w.channels) * w.bits / 8);
  const uint64_t whole = w.dataBytes / w.blockAlign;
  // Kept in 64 bits because IMA can give more frames than data bytes; ParseWav applies the limit
  // before narrowing.
  return whole * w.samplesPerBlock + ImaFramesIn(w, w.dataBytes % w.blockAlign);
}

inline int16_t Mono(int32_t left, int32_t right) { return int16_t((left + right) >> 1); }
// 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
inline int32_t Unsigned8(uint8_t u) { return (int32_t(u) - 128) * 256; }
inline int32_t Signed16(const uint8_t* p) { return int16_t(LoadLE16(p)); }

void DecodePcm8(const WavLayout& w, int16_t* out) {
  const uint8_t* p = w.data;
  for (uint32_t f = 0; f < w.frames; ++f) {
    out[f] = w.channels == 1 ? int16_t(Unsigned8(p[f])) : Mono(Unsigned8(p[2 * f]), Unsigned8(p[2 * f + 1]));
  }
}

void DecodePcm16(const WavLayout& w, int16_t* out) {
  const uint8_t* p = w.data;
  for (uint32_t f = 0; f < w.frames; ++f) {
    out[f] = w.channels == 1 ? int16_t(Signed16(p + 2 * f)) : Mono(Signed16(p + 4 * f), Signed16(p + 4 * f + 2));
  }
}

// Frame k (from 0) after the header frame: its nibble, low nibble first.
inline unsigned MonoNibble(const uint8_t* body, uint32_t k) {
  const uint8_t byte = body[k / 2];
  return (k & 1) ? byte >> 4 : byte & 15u;
}
inline unsigned StereoNibble(const uint8_t* body, uint32_t k, uint32_t channel) {
  // For k = 9 on channel 1 this is byte 8 + 4 + 0 = 12, and the odd k takes its high nibble.
  const uint8_t byte = body[k / 8 * 8 + channel * 4 + k % 8 / 2];
  return (k & 1) ? byte >> 4 : byte & 15u;
}

// Decodes the first `frames` frames of one block.
void DecodeImaBlock(const WavLayout& w, const uint8_t* block, uint32_t frames, int16_t* out) {
  ima::State state[2];
  for (uint32_t c = 0; c < w.channels; ++c) {
    state[c].predictor = int16_t(LoadLE16(block + 4 * c));
    // The index byte comes from the file and may hold any value, so it is clamped before decoding
    // uses it.
    state[c].index = ima::ClampIndex(block[4 * c + 2]);
  }
  const uint8_t* body = block + ImaHeaderBytes(w);
  if (w.channels == 1) {
    // The header's predictor is itself frame 0, so frame f uses nibble f - 1. This write needs
    // frames to be at least 1.
    out[0] = int16_t(state[0].predictor);
    for (uint32_t f = 1; f < frames; ++f) out[f] = ima::Decode(state[0], MonoNibble(body, f - 1));
    return;
  }
  out[0] = Mono(state[0].predictor, state[1].predictor);
  for (uint32_t f = 1; f < frames; ++f) {
    const int32_t left = ima::Decode(state[0], StereoNibble(body, f - 1, 0));
    out[f] = Mono(left, ima::Decode(state[1], StereoNibble(body, f - 1, 1)));
  }
}

void DecodeIma(const WavLayout& w, int16_t* out) {
  uint32_t done = 0;
  // Blocks are counted just as FramesOf counted them, so a tail too short for a header is not
  // reached: done already equals w.frames.
  for (uint32_t at = 0; done < w.frames && at < w.dataBytes; at += w.blockAlign) {
    const uint32_t bytes = w.dataBytes - at < w.blockAlign ? w.dataBytes - at : w.blockAlign;
    uint32_t frames = ImaFramesIn(w, bytes);
    if (frames > w.frames - done) frames = w.frames - done;
    DecodeImaBlock(w, w.data + at, frames, out + done);
    done += frames;
  }
}

}  // namespace

bool ParseWav(const uint8_t* image, uint32_t size, WavLayout* layout) {
  if (image == nullptr) return false;
  Chunks chunks;
  WavLayout w;
  if (!FindChunks(image, size, &chunks) || !ReadFormat(chunks.format, &w)) return false;
  w.data = chunks.data.bytes;
  w.dataBytes = chunks.data.size;
  const uint64_t frames = FramesOf(w);
  if (frames == 0 || frames > kMaxWavFrames) return false;
  // The caller's layout is written only once everything has passed; a refused image leaves it as
  // it was.
  w.frames = uint32_t(frames);
  *layout = w;
  return true;
}

void DecodeWav(const WavLayout& layout, int16_t* out) {
  if (layout.format == kWavImaAdpcm) DecodeIma(layout, out);
  else if (layout.bits == 8) DecodePcm8(layout, out);
  else DecodePcm16(layout, out);
}

SoundSample* LoadWavSample(const uint8_t* image, uint32_t size) {
  WavLayout layout;
  if (!ParseWav(image, size, &layout)) return nullptr;
  // kMaxWavFrames is below kMaxSampleFrames and the count is at least 1, so the frame count passes
  // NewSoundSample's range check.
  SoundSample* sample = NewSoundSample(layout.frames, layout.rate);
  DecodeWav(layout, sample->data);
  return sample;
}
