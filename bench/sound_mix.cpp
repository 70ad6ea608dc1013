// The kit's mixer against the plain reference mixer of the tests on the same
// work: 48 looping effect voices at mixed rates (8000..48000 Hz) and volumes,
// one 2048-sample block per iteration (the block the output path asks for;
// it lasts 2048 / 22050 s = 92.9 ms). Samples of 0.3..1.3 s, so loops wrap
// inside blocks and the data does not stay in the first cache level.
//
// Then the XM replayer against libxmp (mono, 22050 Hz, linear interpolation,
// no DSP, as the tests' reference) on the same songs, one 2048-sample block
// per iteration: the demo tune (4 channels) and the 16-channel XmBuilder
// stress song; and the whole load, the 48 voices with the demo tune.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/bound_module.h"
#include "sound/sound_kit.h"
#include "sound/xm_loader.h"
#include "tests/data/data_archive.h"
#include "tests/sound/reference_mixer.h"
#include "tools/xm_builder/xm_fixtures.h"

#if VARNOLT_HAVE_LIBXMP
#include <xmp.h>
#endif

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

// Every voice looping at its volume.
void StartVoices(const Voices& v) {
  for (size_t i = 0; i < v.samples.size(); ++i) {
    const int h = SoundKit::PlaySoundEx(int(i), v.samples[i], nullptr, true);
    SoundKit::SetLoopMode(h, kLoopNormal);
    SoundKit::SetVolume(h, v.volumes[i]);
    SoundKit::SetPaused(h, false);
  }
}

// One block a round through the kit, then the kit closed and the samples freed.
void MixKitBlocks(benchmark::State& state, const Voices& v) {
  std::vector<int16_t> out(kBlock);
  for (auto _ : state) {
    SoundKit::Mix(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  SoundKit::Close();
  for (SoundSample* s : v.samples) SoundKit::SampleFree(s);
  state.SetItemsProcessed(state.iterations() * kBlock);
}

void BM_KitMix48Voices(benchmark::State& state) {
  host::BoundModule module(64u << 20);
  SoundKit::Init(22050, kVoices, 0);
  const Voices v = MakeVoices();
  StartVoices(v);
  MixKitBlocks(state, v);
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

std::vector<uint8_t> DemoTune() {
  datatest::DataArchive demo;
  std::string why;
  if (!demo.Open(datatest::ReadFileBytes(VARNOLT_DATA_ZIP), &why)) return {};
  return demo.ReadOrEmpty("music/title-ending.xm");
}

const std::vector<uint8_t>& Song(int which) {
  static const std::vector<uint8_t> demo = DemoTune();
  static const std::vector<uint8_t> stress = xm::Write(xm::StressSong());
  return which == 0 ? demo : stress;
}

// Our replayer through the kit, with `effects` looping voices beside it.
void MixSong(benchmark::State& state, int which, bool effects) {
  host::BoundModule module(64u << 20);
  SoundKit::Init(22050, kVoices, 0);
  SoundKit::SetSongLoader(LoadXmSong);
  const std::vector<uint8_t>& image = Song(which);
  SoundSong* song = SoundKit::LoadSongEx(image.data(), 0, int(image.size()), SoundKit::kLoadMemory, nullptr, 0);
  if (song == nullptr) {
    state.SkipWithError("the song did not load");
    return;
  }
  SoundKit::PlaySong(song);
  Voices v;
  if (effects) v = MakeVoices();
  StartVoices(v);
  MixKitBlocks(state, v);
  SoundKit::FreeSong(song);
}

void BM_XmDemoTune(benchmark::State& state) { MixSong(state, 0, false); }
void BM_XmStressSong(benchmark::State& state) { MixSong(state, 1, false); }
void BM_FullLoad48VoicesAndTune(benchmark::State& state) { MixSong(state, 0, true); }
BENCHMARK(BM_XmDemoTune);
BENCHMARK(BM_XmStressSong);
BENCHMARK(BM_FullLoad48VoicesAndTune);

#if VARNOLT_HAVE_LIBXMP
void MixLibxmp(benchmark::State& state, int which) {
  const std::vector<uint8_t>& image = Song(which);
  xmp_context ctx = xmp_create_context();
  if (xmp_load_module_from_memory(ctx, image.data(), long(image.size())) != 0) {
    state.SkipWithError("libxmp did not load the song");
    xmp_free_context(ctx);
    return;
  }
  xmp_start_player(ctx, 22050, XMP_FORMAT_MONO);
  xmp_set_player(ctx, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
  xmp_set_player(ctx, XMP_PLAYER_DSP, 0);
  std::vector<int16_t> out(kBlock);
  for (auto _ : state) {
    xmp_play_buffer(ctx, out.data(), int(kBlock * sizeof(int16_t)), 0);
    benchmark::DoNotOptimize(out.data());
  }
  xmp_end_player(ctx);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
  state.SetItemsProcessed(state.iterations() * kBlock);
}
void BM_LibxmpDemoTune(benchmark::State& state) { MixLibxmp(state, 0); }
void BM_LibxmpStressSong(benchmark::State& state) { MixLibxmp(state, 1); }
BENCHMARK(BM_LibxmpDemoTune);
BENCHMARK(BM_LibxmpStressSong);
#endif

}  // namespace

BENCHMARK_MAIN();
