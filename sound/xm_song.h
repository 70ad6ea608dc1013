// XmSong: an XM module as the kit plays it. Owns the loaded XmModule and
// its channel records; the kit calls the SoundSong operations under its
// lock, and the replayer (sound/xm_player.h) does the work. Made by the
// kit's song loader (LoadXmSong), freed by SoundKit::FreeSong.
#pragma once

#include <cstdint>

#include "sound/sound_song.h"
#include "sound/xm_module.h"
#include "sound/xm_player.h"

class XmSong : public SoundSong {
 public:
  // Takes over everything module holds.
  explicit XmSong(const XmModule& module);
  ~XmSong() override;

  void Mix(int32_t* sum, uint32_t count) override;
  void Rewind() override;
  void JumpToOrder(int order) override;
  void Silence() override;

  const XmModule& Module() const { return module_; }
  const XmPlayer& Player() const { return player_; }

 private:
  XmModule module_;
  XmChannel* channels_;
  XmPlayer player_;
};
