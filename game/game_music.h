// GameMusic: the game's control of the song: the name and order it last
// started (empty name: none), the music of the hero's level, and the lock
// that keeps scripted music playing over the region's (set by script action
// 1540, cleared by 1541, a new game and the end of the game). Owned by the
// Game; it drives the one sound manager (gVtSound) and does nothing to the
// sound when there is none.
//
// Names compare exactly here, while the manager ignores case: the game stops
// the manager's song before it starts one, so the same song at another
// order starts again and jumps to that order.
#pragma once

#include <cstdint>

class MapLevel;

// The song a level plays: its own when it names one, else its map's.
struct MusicChoice {
  const char* name;  // null: none
  int32_t order;
};
MusicChoice RegionMusicOf(const MapLevel* level);

class GameMusic {
 public:
  static constexpr int kNameChars = 255;  // longer names are cut
  static constexpr int32_t kSongVolume = 256;

  // Nothing while locked; a null name stops; nothing when that name plays at
  // that order; else the manager's song stops and this one starts at the order.
  void Play(const char* name, int32_t order);
  // Unless locked: the manager's song stops and the name and order are cleared.
  void Stop();
  // Unless locked: the level's music (RegionMusicOf), or Stop when it has none.
  void PlayRegion(const MapLevel* level);

  void SetLocked(bool locked) { locked_ = locked; }
  bool Locked() const { return locked_; }
  const char* Name() const { return name_; }
  int32_t Order() const { return order_; }

 private:
  char name_[kNameChars + 1] = {};
  int32_t order_ = 0;
  bool locked_ = false;
};
