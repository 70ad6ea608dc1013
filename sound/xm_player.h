// The XM replayer: plays an XmModule's orders, rows and ticks through one
// mixer voice per channel. Owned by its XmSong, called under the kit's lock.
//
// Time: a row lasts `speed` ticks (1..31); a tick lasts (55125 + r) / BPM
// output samples, the remainder r carried to the next tick (441 at BPM 125).
// Mix runs a tick whenever the last one is used up and mixes every voice in
// segments that end at tick boundaries, so voice gains and steps change only
// there. A channel's gain is (volume x envelope x global volume x fade x
// master) >> 31 (volumes 0..64, fade 0..65536, master 0..256): 2048 at most,
// half the mixer's unity. Steps come from the pitch tables (sound/xm_pitch.h).
//
// The rules follow the published format's effects; the song never ends: past
// the last order (or a jump past it) it goes on at the restart order.
#pragma once

#include <cstdint>

#include "sound/xm_channel.h"
#include "sound/xm_module.h"

// Where the replayer is: the tick it played last.
struct XmPosition {
  int32_t order, row, tick, speed, bpm;
  uint32_t ticks;  // ticks played since the song started
};

// Output samples in the next tick at `bpm`; *remainder carries.
uint32_t XmTickSamples(uint32_t bpm, uint32_t* remainder);

class XmPlayer {
 public:
  // channels: module.channels records, zeroed, owned by the caller.
  XmPlayer(const XmModule* module, XmChannel* channels);

  // Order 0, the module's speed and BPM, global volume 64, every channel
  // silent; the next Mix starts with a tick.
  void Rewind();
  // The next tick plays row 0 of the order; speed, BPM and notes ring on.
  void JumpToOrder(int32_t order);
  void Silence();
  // Adds count samples of every channel to sum.
  void Mix(int32_t* sum, uint32_t count, int32_t masterVolume);

  const XmPosition& Position() const { return played_; }
  int32_t Order() const { return order_; }
  int32_t GlobalVolume() const { return globalVolume_; }
  const XmChannel& Channel(int32_t i) const { return channels_[i]; }

 private:
  friend struct XmRules;

  void Tick(int32_t masterVolume);
  void StartRow();
  void EndTick();
  void NextRow();
  void NextOrder();
  const XmPattern& Pattern() const { return module_->patterns[module_->orders[order_]]; }

  const XmModule* module_;
  XmChannel* channels_;
  int32_t order_ = 0, row_ = 0, tick_ = 0;
  int32_t speed_ = 6, bpm_ = 125;
  int32_t globalVolume_ = 64;
  int32_t jumpTo_ = -1;          // an order asked for by JumpToOrder
  int32_t nextOrder_ = -1;       // an order asked for by a jump
  int32_t breakRow_ = 0;
  uint8_t breakFlag_ = 0, jumpFlag_ = 0;
  int32_t patternDelay_ = 0, delayRepeats_ = 0;
  uint32_t samplesLeft_ = 0, remainder_ = 0;
  XmPosition played_{};
};
