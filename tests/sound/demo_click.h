// The demo's button click ("sfx/switchon.wav" from build/data.zip) as the
// plain reference mixer renders it alone at a gain: what a launcher must
// hear when the game plays it. For the end-to-end and launcher tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sound/wav_reader.h"
#include "tests/sound/reference_mixer.h"
#include "tests/support/demo_archive.h"

// Volume 190 at the demo's sound volume 128 plays at 95: gain 16 x 95.
constexpr int32_t kDemoClickGain = 16 * 95;

inline std::vector<int16_t> ReferenceClick(uint32_t count, int32_t gain = kDemoClickGain) {
  const std::vector<uint8_t> file = DemoMember("sfx/switchon.wav");
  WavLayout layout;
  EXPECT_TRUE(ParseWav(file.data(), uint32_t(file.size()), &layout));
  std::vector<int16_t> frames(layout.frames);
  DecodeWav(layout, frames.data());
  refmix::Voice v;
  v.data = frames.data();
  v.length = layout.frames;
  v.loopLength = 1;
  v.active = true;
  v.step = refmix::Step(layout.rate);
  v.gain = gain;
  std::vector<refmix::Voice> voices{v};
  std::vector<int16_t> out(count);
  refmix::Mix(voices, out.data(), count);
  return out;
}
