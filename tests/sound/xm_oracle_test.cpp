// Our replayer against the reference player (libxmp), one XmBuilder song per
// group of effects and the demo tune: the order, row, speed and BPM of every tick are equal,
// and the audio, after one gain fitted over all the songs, differs from the
// reference's by at most 1% of its energy (-20 dB) in every song.
//
// Deliberate differences from the reference, which the songs avoid or the
// comparison leaves out:
// - the reference ramps a voice's volume over 64 samples after a note starts
//   or its volume jumps; our mixer changes gains at once, so those samples
//   are not compared;
// - a tick lasts (55125 + r) / BPM samples with the remainder carried, so at
//   tempos that do not divide 55125 tick lengths may differ by a sample; the
//   songs use tempos that divide it (positions are compared at every tempo);
// - panning is kept but not mixed: the output is mono;
// - volume slides with an F nibble (A0F, AF0, 5xF, 6Fx) slide on the first
//   tick too in the reference; ours slide after it only, as every other
//   volume slide does;
// - when a tremor ends in its off phase, the reference keeps the note muted
//   until the next tremor; ours is heard again at once;
// - a sample offset (9xx) past the end of a looped sample plays nothing here
//   (as past a one-shot sample in both);
// - auto-vibrato sweeps, and auto-vibrato rates that are not multiples of 8,
//   follow a slightly different wave in the reference;
// - slides past the ends of the period scale clamp at other limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/sound/kit_fixture.h"
#include "tests/support/demo_archive.h"
#include "tools/xm_builder/xm_fixtures.h"

#if VARNOLT_HAVE_LIBXMP
#include "tests/sound/xm_oracle.h"

namespace {

struct Played {
  std::string name;
  std::vector<double> ours, theirs;
};

class XmOracleTest : public KitTest {
 protected:
  // Compares the positions; returns both audio streams.
  Played Play(const xm::Fixture& f) { return Play(f.name, xm::Write(f.module), f.passes); }
  Played Play(const std::string& name, const std::vector<uint8_t>& image, int passes) {
    const xm::Fixture f{name, {}, passes};
    const std::vector<oracle::Tick> theirs = oracle::Reference(image, f.passes, 20000);
    EXPECT_GT(theirs.size(), 10u) << f.name;
    SoundSong* song = LoadXmSong(image.data(), uint32_t(image.size()));
    EXPECT_NE(song, nullptr) << f.name;
    Played p{f.name, {}, {}};
    if (song == nullptr) return p;
    const std::vector<oracle::Tick> ours = oracle::Ours(static_cast<XmSong*>(song), theirs.size() + 1);
    int mismatches = 0;
    for (size_t i = 0; i < theirs.size(); ++i) {
      const oracle::Tick& a = ours[i];
      const oracle::Tick& b = theirs[i];
      const bool same = a.order == b.order && a.row == b.row && a.speed == b.speed && a.bpm == b.bpm;
      if (!same && mismatches++ < 5) {
        ADD_FAILURE() << f.name << " tick " << i << ": ours " << a.order << "/" << a.row << " speed " << a.speed
                      << " bpm " << a.bpm << ", reference " << b.order << "/" << b.row << " speed " << b.speed << " bpm "
                      << b.bpm;
      }
      // Where the reference ramps, neither stream counts.
      const size_t from = a.jump ? oracle::kReferenceRamp : 0;
      const size_t n = std::min(a.samples.size(), b.samples.size());
      for (size_t k = from; k < n; ++k) p.ours.push_back(a.samples[k]), p.theirs.push_back(b.samples[k]);
    }
    SoundKit::FreeSong(song);
    return p;
  }
};

TEST_F(XmOracleTest, PositionsAndAudioFollowTheReferencePlayer) {
  std::vector<Played> played;
  for (const xm::Fixture& f : xm::OracleFixtures()) played.push_back(Play(f));
  played.push_back(Play("demo tune", DemoMember("music/title-ending.xm"), 2));
  played.push_back(Play("battle", DemoMember("music/battle.xm"), 2));
  double cross = 0, energy = 0;
  for (const Played& p : played) {
    for (size_t i = 0; i < p.ours.size(); ++i) cross += p.ours[i] * p.theirs[i], energy += p.ours[i] * p.ours[i];
  }
  ASSERT_GT(energy, 0);
  const double gain = cross / energy;
  for (const Played& p : played) {
    double error = 0, signal = 0;
    int peak = 0;
    for (size_t i = 0; i < p.ours.size(); ++i) {
      const double d = p.theirs[i] - gain * p.ours[i];
      error += d * d;
      signal += p.theirs[i] * p.theirs[i];
      peak = std::max(peak, int(std::fabs(p.ours[i])));
    }
    ASSERT_GT(signal, 0) << p.name;
    const double ratio = error / signal;
    printf("%-10s %7zu samples  error %6.2f%% of the energy (%.1f dB), our peak %d\n", p.name.c_str(), p.ours.size(),
           100 * ratio, 10 * std::log10(ratio + 1e-12), peak);
    EXPECT_LT(ratio, 0.01) << p.name;
    EXPECT_LT(peak, 32767) << p.name << " stays below clipping";
  }
  printf("fitted gain %.4f\n", gain);
}

}  // namespace
#endif
