/*
 * Builds WAV files in memory, from interleaved 16-bit samples to finished RIFF bytes. The PCM and
 * IMA writers turn the samples into data bytes and a format chunk, WholeFile puts the chunks in
 * order, and Riff adds ids, sizes and padding. For IMA, WriteIma checks the block size and walks
 * the sound block by block, and EncodeBlock codes each one with codec state shared by the whole
 * run.
 */
#include "tools/wav/wav_writer.h"

#include <algorithm>

#include "sound/ima_adpcm.h"

namespace wav {
namespace {

void Append16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Append32(std::vector<uint8_t>& out, uint32_t v) {
  Append16(out, v & 0xFFFF);
  Append16(out, v >> 16);
}

std::vector<uint8_t> WholeFile(const Chunk& format, const std::vector<uint8_t>& data, uint32_t factFrames) {
  std::vector<Chunk> chunks{format};
  if (factFrames != 0) {
    Chunk fact{"fact", {}};
    Append32(fact.bytes, factFrames);
    chunks.push_back(fact);
  }
  chunks.push_back(Chunk{"data", data});
  return Riff(chunks);
}

// The frame's sample of a channel; frames past the end repeat the last one.
int16_t SampleAt(const Sound& sound, uint32_t frame, int channel) {
  // Needs at least one frame, or Frames() - 1 wraps round; WriteIma's loop does not run for an
  // empty sound.
  const uint32_t last = sound.Frames() - 1;
  return sound.samples[size_t(std::min(frame, last)) * size_t(sound.channels) + size_t(channel)];
}

// One block: a header per channel, then frames first + 1 .. first + n - 1
// coded (mono: two a byte; stereo: 8 frames a channel in turns of 4 bytes).
void EncodeBlock(const Sound& sound, uint32_t first, uint32_t n, ima::State* state, std::vector<uint8_t>& out,
                 std::vector<int16_t>* decoded) {
  const int channels = sound.channels;
  for (int c = 0; c < channels; ++c) {
    // Each block restarts from an exact sample, stored in its header, while the step index carries
    // over from the block before.
    state[c].predictor = SampleAt(sound, first, c);
    Append16(out, uint16_t(state[c].predictor));
    out.push_back(uint8_t(state[c].index));
    out.push_back(0);
    if (decoded) decoded->push_back(int16_t(state[c].predictor));
  }
  const uint32_t coded = n - 1;
  const uint32_t perGroup = channels == 1 ? 2 : 8;
  // Rounds up to whole groups: a last block of 20 stereo frames leaves 19 to code, so 3 groups
  // code 24, the last 5 repeating the final frame.
  for (uint32_t g = 0; g < (coded + perGroup - 1) / perGroup; ++g) {
    std::vector<int16_t> made[2];
    for (int c = 0; c < channels; ++c) {
      for (uint32_t j = 0; j < perGroup; j += 2) {
        const uint32_t frame = first + 1 + g * perGroup + j;
        const unsigned low = ima::Encode(state[c], SampleAt(sound, frame, c));
        made[c].push_back(int16_t(state[c].predictor));
        const unsigned high = ima::Encode(state[c], SampleAt(sound, frame + 1, c));
        made[c].push_back(int16_t(state[c].predictor));
        out.push_back(uint8_t(low | high << 4));
      }
    }
    // The bytes take the channels in turn, so the group is gathered per channel and interleaved
    // here; padding frames are included.
    if (decoded) {
      for (uint32_t j = 0; j < perGroup; ++j)
        for (int c = 0; c < channels; ++c) decoded->push_back(made[c][j]);
    }
  }
}

}  // namespace

std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks) {
  std::vector<uint8_t> body{'W', 'A', 'V', 'E'};
  for (const Chunk& c : chunks) {
    body.insert(body.end(), c.id.begin(), c.id.end());
    Append32(body, uint32_t(c.bytes.size()));
    body.insert(body.end(), c.bytes.begin(), c.bytes.end());
    // The pad byte keeps the next chunk on an even offset; it counts in the RIFF size but not in
    // the chunk's own.
    if (c.bytes.size() & 1) body.push_back(0);
  }
  std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
  Append32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Chunk FormatChunk(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign,
                  uint16_t samplesPerBlock) {
  Chunk c{"fmt ", {}};
  Append16(c.bytes, format);
  Append16(c.bytes, channels);
  Append32(c.bytes, rate);
  // 64 bits hold the product before the division: 11025 * 32 / 25 gives 14112 bytes a second.
  const uint64_t perSecond = uint64_t(rate) * blockAlign;
  Append32(c.bytes, uint32_t(samplesPerBlock != 0 ? perSecond / samplesPerBlock : perSecond));
  Append16(c.bytes, blockAlign);
  Append16(c.bytes, bits);
  if (samplesPerBlock != 0) {
    Append16(c.bytes, 2);
    Append16(c.bytes, samplesPerBlock);
  }
  return c;
}

std::vector<uint8_t> WritePcm16(const Sound& sound) {
  std::vector<uint8_t> data;
  for (int16_t s : sound.samples) Append16(data, uint16_t(s));
  const uint16_t align = uint16_t(2 * sound.channels);
  return WholeFile(FormatChunk(kFormatPcm, uint16_t(sound.channels), sound.rate, 16, align), data, 0);
}

std::vector<uint8_t> WritePcm8(const Sound& sound) {
  std::vector<uint8_t> data;
  // -32768 becomes 0, 0 becomes 128 and 32767 becomes 255.
  for (int16_t s : sound.samples) data.push_back(uint8_t((s >> 8) + 128));
  const uint16_t align = uint16_t(sound.channels);
  return WholeFile(FormatChunk(kFormatPcm, uint16_t(sound.channels), sound.rate, 8, align), data, 0);
}

uint32_t ImaSamplesPerBlock(int channels, uint16_t blockAlign) {
  // For two channels and 32 bytes: 1 + (32 - 8) * 2 / 2 = 25, the 1 being the frame in the header.
  // Fewer than 4 bytes a channel would wrap, so WriteIma checks that first.
  return 1 + (uint32_t(blockAlign) - 4u * uint32_t(channels)) * 2 / uint32_t(channels);
}

std::vector<uint8_t> WriteIma(const Sound& sound, uint16_t blockAlign, std::vector<int16_t>* decoded) {
  const int channels = sound.channels;
  if (channels < 1 || channels > 2 || blockAlign < 4 * channels) return {};
  if (channels == 2 && (blockAlign - 8) % 8 != 0) return {};
  const uint32_t perBlock = ImaSamplesPerBlock(channels, blockAlign);
  const uint32_t frames = sound.Frames();
  if (decoded) decoded->clear();
  std::vector<uint8_t> data;
  ima::State state[2];
  for (uint32_t first = 0; first < frames; first += perBlock) {
    EncodeBlock(sound, first, std::min(perBlock, frames - first), state, data, decoded);
  }
  const Chunk format = FormatChunk(kFormatIma, uint16_t(channels), sound.rate, 4, blockAlign, uint16_t(perBlock));
  // The true frame count lets a reader drop the last block's padding.
  return WholeFile(format, data, frames);
}

}  // namespace wav
