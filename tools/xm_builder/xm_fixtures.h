// Songs built with XmBuilder for the tests, the fuzz seeds and the
// benchmark: one small song per group of effects (played by our replayer and
// by the reference player side by side), a 16-channel stress song, and a song
// with every kind of sample data.
#pragma once

#include <string>
#include <vector>

#include "tools/xm_builder/xm_builder.h"

namespace xm {

struct Fixture {
  std::string name;
  Module module;
  int passes = 1;  // times through the order list the comparison plays
};

std::vector<Fixture> OracleFixtures();
// 16 channels of notes, slides, vibrato and envelopes on every row.
Module StressSong();
// 8- and 16-bit, looped, ping-pong, one-shot, two-channel and empty samples.
Module SampleKindsSong();

}  // namespace xm
