// .sfx sources: sound effects synthesised with integers only, so the same
// source gives the same .wav bytes on every machine. Lines (text data look,
// ';' comments): `rate = Hz`, `encoding = pcm8 | pcm16 | ima`, `block = bytes`
// (IMA block size), `level = percent` (peak), `tone = waveform, ms, from Hz
// [, to Hz]` played one after another (sine, square, triangle, saw, noise,
// silence; the pitch slides linearly), and `envelope = ms, percent, ...`, the
// level over the whole effect, linear between points. data/README.md lists
// them with examples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/wav/wav_writer.h"

namespace databuild {

struct SoundEffect {
  wav::Sound sound;  // mono, before encoding
  std::string encoding = "pcm16";
  uint16_t block = 256;
};

// Throws BuildError naming `where` and the line.
SoundEffect SynthesiseSoundEffect(const std::string& text, const std::string& where);
// The .wav file of the effect, in its encoding.
std::vector<uint8_t> EncodeSoundEffect(const SoundEffect& effect);

}  // namespace databuild
