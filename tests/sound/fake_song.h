// A song for the tests of the kit and the sound manager: the loader takes
// images "SONG" + type byte + order-count byte (anything else, or a load the
// test asked to fail, gives null) and counts loads; a playing song adds a
// constant to every mixed sample, so the mix shows whether it plays.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "sound/sound_song.h"

class FakeSong : public SoundSong {
 public:
  FakeSong(int type, int orders) : SoundSong(type, orders) { ++live; }
  ~FakeSong() override { --live; }
  void Mix(int32_t* sum, uint32_t count) override {
    for (uint32_t i = 0; i < count; ++i) sum[i] += level;
  }
  void Rewind() override {
    SoundSong::Rewind();
    ++rewinds;
  }
  void Silence() override { ++silenced; }

  int32_t level = 100;
  int rewinds = 0;
  int silenced = 0;

  static inline int live = 0;
  static inline int loads = 0;
  static inline int failures = 0;  // loads still to fail

  static void Reset() { live = loads = failures = 0; }
};

inline std::string FakeSongImage(int type = SoundSong::kTypeXm, int orders = 4) {
  return std::string("SONG") + char(type) + char(orders);
}

inline SoundSong* LoadFakeSong(const uint8_t* image, uint32_t size) {
  ++FakeSong::loads;
  if (FakeSong::failures > 0) {
    --FakeSong::failures;
    return nullptr;
  }
  if (size != 6 || memcmp(image, "SONG", 4) != 0) return nullptr;
  return new FakeSong(image[4], image[5]);
}
