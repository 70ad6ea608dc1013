// SoundSong: a piece of music the kit plays. The kit keeps what every song
// shares (its type, master volume 0..256, current order, whether it plays)
// and calls the virtual operations under its lock; the module player derives
// its songs from this class and registers a loader that makes them from file
// images (SoundKit::SetSongLoader). The caller of SoundKit::LoadSongEx owns
// the song until SoundKit::FreeSong.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class SoundSong : public HeapObject {
 public:
  // The kit's song types. Type 4 skips the master volume; types 1 and 2 get a
  // pan separation (which the mono mixer keeps but never applies).
  static constexpr int kTypeNone = 0;
  static constexpr int kTypeMod = 1;
  static constexpr int kTypeS3m = 2;
  static constexpr int kTypeXm = 3;
  static constexpr int kTypeIt = 4;
  static constexpr int kFullVolume = 256;

  // orderCount: length of the order list, at least 1.
  SoundSong(int type, int orderCount);
  SoundSong(const SoundSong&) = delete;
  SoundSong& operator=(const SoundSong&) = delete;
  virtual ~SoundSong();

  // Virtual operations, in this order. Each runs under the kit's lock.
  // Adds count output samples to sum (the mixer's arithmetic) while playing.
  virtual void Mix(int32_t* sum, uint32_t count);
  // Playing starts: order 0, the song's own speed and tempo.
  virtual void Rewind();
  // The next tick plays order `order`; outside 0..orderCount - 1 nothing.
  virtual void JumpToOrder(int order);
  // Playing stops: the song's channels fall silent.
  virtual void Silence();

  int Type() const { return type_; }
  int OrderCount() const { return orderCount_; }
  int Order() const { return order_; }
  bool Playing() const { return playing_ != 0; }
  int MasterVolume() const { return masterVolume_; }
  float PanSeparation() const { return panSeparation_; }

 protected:
  void SetCurrentOrder(int order) { order_ = order; }

 private:
  friend class SoundKit;

  int32_t type_;
  int32_t orderCount_;
  int32_t order_ = 0;
  int32_t masterVolume_ = kFullVolume;
  float panSeparation_ = 1.0f;
  int32_t playing_ = 0;
  SoundSong* nextPlaying_ = nullptr;  // the kit's list of playing songs
};

// Makes a song from a whole file image; null when the image is not one.
using SongLoader = SoundSong* (*)(const uint8_t* image, uint32_t size);
