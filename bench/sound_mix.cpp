// The kit's mixer against the plain reference mixer of the tests on the same
// work: 48 looping effect voices at mixed rates (8000..48000 Hz) and volumes,
// one 2048-sample block per iteration (the block the output path asks for;
// it lasts 2048 / 22050 s = 92.9 ms). Samples of 0.3..1.3 s, so loops wrap
// inside blocks and the data does not stay in the first cache level.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/bound_module.h"
#include "sound/sound_kit.h"
#include "tests/sound/reference_mixer.h"

namespace {

constexpr int kVoices = 48;
constexpr uint32_t kBlock = 2048;

struct Voices {
  std::vector<SoundSample*> samples;
  std::vector<int> volumes;
};

Voices MakeVoices() {
  Voices v;
  uint32_t seed = 99;
  auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < kVoices; ++i) {
    const uint32_t rate = 8000 + next() % 40001;
    const uint32_t frames = rate * 3 / 10 + next() % rate;
    SoundSample* s = NewSoundSample(frames, rate);
    for (uint32_t f = 0; f < frames; ++f) s->data[f] = int16_t(next() >> 16);
    v.samples.push_back(s);
    v.volumes.push_back(int(next() % 256));
  }
  return v;
}

void BM_KitMix48Voices(benchmark::State& state) {
  host::BoundModule module(64u << 20);
  SoundKit::Init(22050, kVoices, 0);
  const Voices v = MakeVoices();
  for (int i = 0; i < kVoices; ++i) {
    const int h = SoundKit::PlaySoundEx(i, v.samples[size_t(i)], nullptr, true);
    SoundKit::SetLoopMode(h, kLoopNormal);
    SoundKit::SetVolume(h, v.volumes[size_t(i)]);
    SoundKit::SetPaused(h, false);
  }
  std::vector<int16_t> out(kBlock);
  for (auto _ : state) {
    SoundKit::Mix(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  SoundKit::Close();
  for (SoundSample* s : v.samples) SoundKit::SampleFree(s);
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_KitMix48Voices);

void BM_ReferenceMix48Voices(benchmark::State& state) {
  host::BoundModule module(64u << 20);
  const Voices v = MakeVoices();
  std::vector<refmix::Voice> voices;
  for (int i = 0; i < kVoices; ++i) {
    const SoundSample* s = v.samples[size_t(i)];
    voices.push_back({s->data, s->length, 0, s->length, true, true, false, 0, refmix::Step(s->rate),
                      16 * v.volumes[size_t(i)]});
  }
  std::vector<int16_t> out(kBlock);
  for (auto _ : state) {
    refmix::Mix(voices, out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  for (SoundSample* s : v.samples) FreeSoundSample(s);
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(BM_ReferenceMix48Voices);

}  // namespace

BENCHMARK_MAIN();
