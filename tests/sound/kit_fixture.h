// Fixture for the sound kit: the module bound to a small launcher, the heap
// laid over its regions, the kit started at 22050 Hz with 48 voices; samples
// made from frames in the test. Everything is freed and the kit closed after
// each test, and the heap must then hold exactly what it held before.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/heap.h"
#include "sound/sound_kit.h"
#include "tests/support/module_fixture.h"

class KitTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    HeapInit();
    baseline_ = HeapAllocated();
    ASSERT_TRUE(SoundKit::Init(22050, SoundKit::kChannels, 0));
  }

  void TearDown() override {
    SoundKit::Close();
    for (SoundSample* s : samples_) SoundKit::SampleFree(s);
    samples_.clear();
    EXPECT_EQ(HeapAllocated(), baseline_) << "every sample and song is given back";
    EXPECT_EQ(HeapVerify(), 0);
  }

  // A sample freed by the fixture.
  SoundSample* MakeSample(const std::vector<int16_t>& frames, uint32_t rate = 22050) {
    SoundSample* s = NewSoundSample(uint32_t(frames.size()), rate);
    for (size_t i = 0; i < frames.size(); ++i) s->data[i] = frames[i];
    samples_.push_back(s);
    return s;
  }
  // Frees a sample made by MakeSample before the end of the test.
  void FreeSample(SoundSample* s) {
    for (size_t i = 0; i < samples_.size(); ++i) {
      if (samples_[i] == s) samples_.erase(samples_.begin() + long(i));
    }
    SoundKit::SampleFree(s);
  }

  // Starts a voice playing at `volume`.
  static int Play(SoundSample* s, int volume = 255, int channel = SoundKit::kFreeChannel) {
    const int h = SoundKit::PlaySoundEx(channel, s, nullptr, true);
    SoundKit::SetVolume(h, volume);
    SoundKit::SetPaused(h, false);
    return h;
  }

  static std::vector<int16_t> Mixed(uint32_t count) {
    std::vector<int16_t> out(count, 0x5555);
    SoundKit::Mix(out.data(), count);
    return out;
  }

  uint32_t baseline_ = 0;
  std::vector<SoundSample*> samples_;
};
