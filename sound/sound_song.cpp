/*
 * Gives songs plain defaults: Mix and Silence do nothing, while Rewind and JumpToOrder only move
 * order_.
 */
#include "sound/sound_song.h"

// A count below 1 becomes 1, so order 0 is in range.
SoundSong::SoundSong(int type, int orderCount) : type_(type), orderCount_(orderCount < 1 ? 1 : orderCount) {}

SoundSong::~SoundSong() = default;

void SoundSong::Mix(int32_t*, uint32_t) {}

void SoundSong::Rewind() { order_ = 0; }

void SoundSong::JumpToOrder(int order) {
  if (order >= 0 && order < orderCount_) order_ = order;
}

void SoundSong::Silence() {}
