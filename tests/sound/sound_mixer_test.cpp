// The mixer's arithmetic: one voice at unity gain against worked values, a
// single effect at each volume, saturation both ways, and the kit's whole mix
// against the plain reference mixer over randomised voices and operations.
#include "sound/sound_mixer.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/sound/kit_fixture.h"
#include "tests/sound/reference_mixer.h"

namespace {

TEST(MixerStep, IsRateTimesTwoToThe32Over22050) {
  struct Case { uint32_t rate; uint64_t step; };
  // The result is rounded down: 2^32 / 22050 is a little over 194783. The rate must be widened
  // before the shift, as 8000 << 32 does not fit 32 bits.
  const Case cases[] = {
      {22050, 1ull << 32}, {44100, 2ull << 32}, {11025, 1ull << 31},
      {8000, (8000ull << 32) / 22050}, {48000, (48000ull << 32) / 22050}, {1, 194783},
  };
  for (const Case& c : cases) EXPECT_EQ(StepForRate(c.rate), c.step) << c.rate;
}

class MixVoiceTest : public KitTest {};

// One voice at gain 4096 (so s itself is added), from position 0.
TEST_F(MixVoiceTest, WorkedValues) {
  struct Case {
    const char* what;
    std::vector<int16_t> frames;
    uint32_t rate;
    bool looping;
    std::vector<int32_t> expected;
    bool freed;
  };
  // At 11025 Hz the position moves by half a frame. {0, 1000} gives 0, 500, 1000, and at 1.5 the
  // last frame blends with silence (one-shot) or with frame 0 (loop), 500 either way. At 44100 Hz
  // the loop of five visits frames 0, 2, 4, then 6 - 5 = 1, so the values run 1, 3, 5, 2. For {0,
  // -1} the half step is -16384 >> 15, which is -1, not 0.
  const Case cases[] = {
      {"halves between frames, silence after a one-shot end", {0, 1000}, 11025, false, {0, 500, 1000, 500, 0, 0}, true},
      {"the loop start follows the loop end", {0, 1000}, 11025, true, {0, 500, 1000, 500, 0, 500, 1000, 500}, false},
      {"two frames a step, one-shot", {1, 2, 3, 4, 5}, 44100, false, {1, 3, 5, 0, 0}, true},
      {"two frames a step, wrapped by the loop length", {1, 2, 3, 4, 5}, 44100, true, {1, 3, 5, 2, 4, 1, 3, 5}, false},
      {"shifts round towards minus infinity", {0, -1}, 11025, false, {0, -1, -1, -1, 0}, true},
      {"a one-frame loop holds its frame", {-7}, 30000, true, {-7, -7, -7, -7}, false},
      {"the last frame of a one-shot is played", {9}, 22050, false, {9, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SoundSample* s = MakeSample(c.frames, c.rate);
    SoundVoice v{};
    v.sample = s;
    v.step = StepForRate(c.rate);
    v.gain = kUnityGain;
    v.looping = c.looping;
    // MixVoice adds to what the buffer holds, so it must start at zero.
    std::vector<int32_t> sum(c.expected.size(), 0);
    MixVoice(&v, sum.data(), uint32_t(sum.size()));
    EXPECT_EQ(sum, c.expected) << c.what;
    // A one-shot that reaches its end gives up its sample pointer; a loop keeps it.
    EXPECT_EQ(v.sample == nullptr, c.freed) << c.what;
  }
}

TEST_F(MixVoiceTest, WholeStepsFromBetweenFramesStillInterpolate) {
  SoundVoice v{};
  v.sample = MakeSample({0, 1000, 2000, 3000});
  v.step = StepForRate(22050);
  v.gain = kUnityGain;
  // Half a frame in, with a step of exactly one frame. Copying frames because the step is whole
  // would give 0, 1000, 2000; the fraction stays at 0.5, so each output lies between two frames,
  // the fourth between 3000 and silence.
  v.position = 1ull << 31;
  std::vector<int32_t> sum(5, 0);
  MixVoice(&v, sum.data(), 5);
  EXPECT_EQ(sum, (std::vector<int32_t>{500, 1500, 2500, 1500, 0}));
}

TEST_F(MixVoiceTest, APausedVoiceNeitherSoundsNorMoves) {
  SoundVoice v{};
  v.sample = MakeSample({100, 200, 300});
  v.step = StepForRate(22050);
  v.gain = kUnityGain;
  v.paused = 1;
  v.position = 1ull << 32;
  std::vector<int32_t> sum(4, 0);
  MixVoice(&v, sum.data(), 4);
  EXPECT_EQ(sum, std::vector<int32_t>(4, 0));
  EXPECT_EQ(v.position, 1ull << 32);
}

TEST_F(MixVoiceTest, GainScalesWithAnArithmeticShift) {
  struct Case { int16_t frame; int32_t gain; int32_t added; };
  // The shift rounds down, so -1 at gain 1 adds -1 while 1 adds 0. Likewise 32767 * 4080 / 4096 is
  // just above 32639 and becomes 32639.
  const Case cases[] = {{-1, 1, -1}, {1, 1, 0}, {-32768, 4080, -32640}, {32767, 4080, 32639}, {-32768, 0, 0}};
  for (const Case& c : cases) {
    SoundVoice v{};
    v.sample = MakeSample({c.frame, c.frame});
    v.step = StepForRate(22050);
    v.gain = c.gain;
    int32_t sum = 0;
    MixVoice(&v, &sum, 1);
    EXPECT_EQ(sum, c.added) << c.frame << " x " << c.gain;
  }
}

class KitMixTest : public KitTest {};

TEST_F(KitMixTest, An22050HzEffectAtVolumeVIsItsFramesTimes16VShifted) {
  std::vector<int16_t> frames(300);
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = int16_t((int(i) * 2654435761u) >> 16);
  SoundSample* s = MakeSample(frames);
  for (int volume : {0, 1, 95, 190, 255}) {
    Play(s, volume);
    // 400 samples outlast the 300 frames, so the tail must be silent and voice 0 is free again for
    // the next volume.
    const std::vector<int16_t> out = Mixed(400);
    for (size_t i = 0; i < out.size(); ++i) {
      const int32_t expected = i < frames.size() ? (frames[i] * 16 * volume) >> 12 : 0;
      ASSERT_EQ(out[i], expected) << "volume " << volume << ", sample " << i;
    }
    EXPECT_FALSE(SoundKit::IsPlaying(0));
  }
}

TEST_F(KitMixTest, TheSumSaturatesBothWays) {
  SoundSample* high = MakeSample(std::vector<int16_t>(64, 32767));
  SoundSample* low = MakeSample(std::vector<int16_t>(64, -32768));
  for (SoundSample* s : {high, low}) {
    // 48 voices at full volume reach 48 * 32639 = 1566672, far outside 16 bits but well within a
    // 32-bit sum, so clipping must come after all voices are added.
    for (int i = 0; i < SoundKit::kChannels; ++i) Play(s);
    const std::vector<int16_t> out = Mixed(64);
    EXPECT_EQ(out, std::vector<int16_t>(64, s == high ? 32767 : -32768));
    for (int i = 0; i < SoundKit::kChannels; ++i) SoundKit::StopSound(i);
  }
}

TEST_F(KitMixTest, AStoppedKitMixesSilence) {
  Play(MakeSample(std::vector<int16_t>(100, 1000)));
  SoundKit::Close();
  EXPECT_EQ(Mixed(5000), std::vector<int16_t>(5000, 0));
}

// The kit and the reference mixer run the same operations between mixed
// segments of random lengths; the outputs must be equal sample for sample.
class RandomisedMix : public KitTest {
 protected:
  struct Model {
    std::vector<refmix::Voice> voices = std::vector<refmix::Voice>(SoundKit::kChannels);
    std::vector<uint32_t> generations = std::vector<uint32_t>(SoundKit::kChannels, 0);
  };

  void SetUp() override {
    KitTest::SetUp();
    for (int i = 0; i < 14; ++i) {
      std::vector<int16_t> frames(Pick(1, 3000));
      int16_t value = 0;
      for (int16_t& f : frames) {
        if (Pick(0, 7) != 0) value = int16_t(Pick(-32768, 32767));  // with short constant runs
        f = value;
      }
      // One rate in three is exact, so whole and half steps come up besides uneven ones.
      const uint32_t exact[] = {22050, 11025, 44100};
      const uint32_t rate = Pick(0, 2) == 0 ? exact[Pick(0, 2)] : uint32_t(Pick(8000, 48000));
      pool_.push_back(MakeSample(frames, rate));
    }
    // Voices keep their generations across kit restarts: learn where they are.
    for (int i = 0; i < SoundKit::kChannels; ++i) {
      // Started paused and stopped at once, just to read the generation out of the handle. The
      // stop must not change it, since Start expects the next handle to be one higher.
      const int handle = SoundKit::PlaySoundEx(i, pool_[0], nullptr, true);
      model_.generations[size_t(i)] = uint32_t(handle) >> 8;
      SoundKit::StopSound(handle);
    }
  }

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

  // The reference's voice for a handle the kit would accept, or null.
  refmix::Voice* Named(int handle) {
    if (handle < 0 || (handle & 0xFF) >= SoundKit::kChannels) return nullptr;
    const uint32_t generation = uint32_t(handle) >> 8;
    // A voice that has ended is still named by its newest handle, so changes to it are expected to
    // succeed; the next start overwrites the whole voice.
    if (generation != 0 && generation != model_.generations[handle & 0xFF]) return nullptr;
    return &model_.voices[handle & 0xFF];
  }

  void Start() {
    const int channel = Pick(0, 3) == 0 ? Pick(-1, SoundKit::kChannels - 1) : SoundKit::kFreeChannel;
    SoundSample* s = pool_[size_t(Pick(0, int(pool_.size()) - 1))];
    const bool paused = Pick(0, 4) == 0;
    int index = channel;
    // The lowest inactive voice is worked out from the model before the kit is asked. If none is
    // left, the kit must refuse with -1 and the model stays as it is.
    if (channel == SoundKit::kFreeChannel) {
      index = -1;
      for (int i = 0; i < SoundKit::kChannels && index < 0; ++i)
        if (!model_.voices[i].active) index = i;
    }
    const int handle = SoundKit::PlaySoundEx(channel, s, nullptr, paused);
    if (index < 0) {
      ASSERT_EQ(handle, -1);
      return;
    }
    ASSERT_EQ(handle & 0xFF, index);
    ASSERT_EQ(uint32_t(handle) >> 8, ++model_.generations[index]);
    refmix::Voice& v = model_.voices[index];
    // Looping is off, but the loop already spans the whole sample, so switching it on later keeps
    // the same end. The gain is 16 * 255 = 4080, full volume.
    v = refmix::Voice{s->data, s->length, 0, s->length, true, false, paused, 0, refmix::Step(s->rate), 16 * 255};
    handles_.push_back(handle);
  }

  // An operation on a handle that may be stale, plain, or nonsense.
  void Change() {
    // handles_ keeps each handle given out by Start, so older ones go stale as their voices
    // restart. Masking with 0xFF below turns a handle into a plain index.
    int handle = handles_.empty() || Pick(0, 9) == 0 ? Pick(-3, 300) : handles_[size_t(Pick(0, int(handles_.size()) - 1))];
    if (Pick(0, 5) == 0 && handle >= 0) handle &= 0xFF;
    refmix::Voice* v = Named(handle);
    switch (Pick(0, 3)) {
      case 0: {
        const int volume = Pick(-20, 300);
        EXPECT_EQ(SoundKit::SetVolume(handle, volume), v != nullptr);
        if (v) v->gain = 16 * (volume < 0 ? 0 : volume > 255 ? 255 : volume);
        break;
      }
      case 1: {
        const bool loop = Pick(0, 1) == 1;
        EXPECT_EQ(SoundKit::SetLoopMode(handle, loop ? kLoopNormal : kLoopOff), v != nullptr);
        if (v) v->looping = loop;
        break;
      }
      case 2: {
        const bool paused = Pick(0, 1) == 1;
        EXPECT_EQ(SoundKit::SetPaused(handle, paused), v != nullptr);
        if (v) v->paused = paused;
        break;
      }
      default:
        EXPECT_EQ(SoundKit::StopSound(handle), v != nullptr);
        if (v) v->active = false;
    }
  }

  std::mt19937 rng_{20240611};
  std::vector<SoundSample*> pool_;
  std::vector<int> handles_;
  Model model_;
};

TEST_F(RandomisedMix, EqualsTheReferenceMixerBitForBit) {
  int ends = 0, clipped = 0;
  for (int round = 0; round < 300; ++round) {
    for (int op = Pick(0, 5); op > 0; --op) {
      if (Pick(0, 2) == 0) Start(); else Change();
      // A failed ASSERT in Start returns from that function alone, so the test has to stop here
      // before model and kit drift further apart.
      ASSERT_FALSE(HasFatalFailure());
    }
    const uint32_t n = uint32_t(Pick(1, 3000));
    std::vector<int16_t> expected(n);
    // Recorded after the operations and before the mix, so ends counts voices that ran out while
    // mixing, not those stopped by Change.
    std::vector<bool> before;
    for (const refmix::Voice& v : model_.voices) before.push_back(v.active);
    refmix::Mix(model_.voices, expected.data(), n);
    const std::vector<int16_t> got = Mixed(n);
    for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(got[i], expected[i]) << "round " << round << ", sample " << i;
    for (int i = 0; i < SoundKit::kChannels; ++i) {
      // A paused voice counts as playing. A one-shot that crossed its end at the last sample of
      // the segment must be off already, as the reference settles each voice after its step.
      ASSERT_EQ(SoundKit::IsPlaying(i), model_.voices[size_t(i)].active) << "voice " << i;
      ends += before[size_t(i)] && !model_.voices[size_t(i)].active;
    }
    for (int16_t s : expected) clipped += s == 32767 || s == -32768;
  }
  // These two guard against a walk that stays equal because it hardly reaches an end or the
  // clipping limits.
  EXPECT_GT(ends, 50) << "one-shot voices ended along the way";
  EXPECT_GT(clipped, 100) << "the sum was clipped along the way";
}

}  // namespace
