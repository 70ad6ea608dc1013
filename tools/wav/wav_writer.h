// Host-side WAV writer for the data builder, the tests and the launchers'
// audio capture (not module code): RIFF/WAVE files of PCM 8-bit unsigned,
// PCM 16-bit signed, or IMA ADPCM (4 bits, the module's own codec from
// sound/ima_adpcm.h), one or two channels. Also the chunk-level pieces, so
// tests can build damaged files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bmp/bmp_writer.h"

namespace wav {

// Sound as the writer takes it: frames of `channels` interleaved samples.
struct Sound {
  uint32_t rate = 22050;
  int channels = 1;
  std::vector<int16_t> samples;
  uint32_t Frames() const { return channels > 0 ? uint32_t(samples.size() / size_t(channels)) : 0; }
};

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatIma = 0x11;

// One chunk: a four-letter id and its bytes (the writer adds the pad byte).
struct Chunk {
  std::string id;
  std::vector<uint8_t> bytes;
};

// "RIFF", size, "WAVE", then the chunks in order.
std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks);
// A "fmt " chunk: 16 bytes, or 20 with cbSize 2 and samplesPerBlock when
// samplesPerBlock is not 0.
Chunk FormatChunk(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign,
                  uint16_t samplesPerBlock = 0);

// 16-bit signed PCM.
std::vector<uint8_t> WritePcm16(const Sound& sound);
// 8-bit unsigned PCM: each sample becomes (s >> 8) + 128.
std::vector<uint8_t> WritePcm8(const Sound& sound);

// IMA ADPCM in blocks of blockAlign bytes (for two channels blockAlign - 8
// must be a multiple of 8; at least 4 bytes per channel). The last block is
// cut after the bytes its frames need (whole groups of 8 frames for two
// channels, padded by repeating the last frame). `decoded`, when given,
// receives what a decoder makes of the file, channel samples interleaved.
// Empty when blockAlign does not fit the channels.
std::vector<uint8_t> WriteIma(const Sound& sound, uint16_t blockAlign,
                              std::vector<int16_t>* decoded = nullptr);
// Frames in a whole IMA block of blockAlign bytes.
uint32_t ImaSamplesPerBlock(int channels, uint16_t blockAlign);

// Little-endian patching (damaged-file tests) and writing a file: the same
// helpers as the BMP writer's.
using bmp::Put16;
using bmp::Put32;
using bmp::SaveFile;

}  // namespace wav
