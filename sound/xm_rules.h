// The replayer's note and effect rules, shared by xm_player.cpp (rows,
// notes, envelopes, voices) and xm_effects.cpp (the effect tables). Private
// to the replayer.
#pragma once

#include <cstdint>

#include "sound/xm_player.h"

// XmPlayer names this struct its friend, so the effect code reaches the player's private state
// through these static functions and holds none of its own.
struct XmRules {
  // ---- notes (xm_player.cpp) ----
  static void StartCell(XmPlayer& p, XmChannel& ch, const XmCell& cell);
  static void StartNote(XmPlayer& p, XmChannel& ch, const XmCell& cell);
  static void TriggerNote(XmPlayer& p, XmChannel& ch, uint8_t note, const XmCell& cell);
  static void StartVoice(XmChannel& ch, uint32_t offset);
  static void ResetVolumes(XmChannel& ch);
  static void TriggerInstrument(XmChannel& ch);
  static void KeyOff(XmChannel& ch);
  static void PreparePorta(XmPlayer& p, XmChannel& ch, const XmCell& cell);
  static void SetPeriod(XmChannel& ch, int32_t period);
  static bool Linear(const XmPlayer& p) { return p.module_->linear; }

  // ---- effects (xm_effects.cpp) ----
  static void VolumeColumnTick0(XmPlayer& p, XmChannel& ch);
  static void VolumeColumnTick(XmPlayer& p, XmChannel& ch);
  static void EffectTick0(XmPlayer& p, XmChannel& ch);
  static void EffectTick(XmPlayer& p, XmChannel& ch);
  static void TonePorta(XmPlayer& p, XmChannel& ch);
  static void Vibrato(XmPlayer& p, XmChannel& ch);
  static void VibratoAt(XmPlayer& p, XmChannel& ch);
  static void VolumeSlide(XmChannel& ch, uint8_t param);

  // Player state the effects change.
  static int32_t Tick(const XmPlayer& p) { return p.tick_; }
  // EndTick compares the tick with the speed after the effects ran, so a new speed already decides
  // when the current row ends.
  static void SetSpeed(XmPlayer& p, int32_t speed) { p.speed_ = speed; }
  // Mix computes the tick's length after running it, so a new BPM already applies to the current
  // tick.
  static void SetBpm(XmPlayer& p, int32_t bpm) { p.bpm_ = bpm; }
  static int32_t& GlobalVolume(XmPlayer& p) { return p.globalVolume_; }
  // Clears the break row, so a Break called later in the same row keeps this order and sets its
  // row, while one called earlier loses its row.
  static void Jump(XmPlayer& p, int32_t order) {
    p.nextOrder_ = order;
    p.breakRow_ = 0;
    p.jumpFlag_ = 1;
  }
  // Leaves nextOrder_ alone: without a Jump it is -1 and NextOrder goes to the following order.
  static void Break(XmPlayer& p, int32_t row) {
    p.breakRow_ = row;
    p.jumpFlag_ = 1;
  }
  // Sets no jumpFlag_, so NextRow stays in the pattern.
  static void LoopTo(XmPlayer& p, int32_t row) {
    p.breakRow_ = row;
    p.breakFlag_ = 1;
  }
  static int32_t Row(const XmPlayer& p) { return p.row_; }
  // The extra one is used up by NextRow's first decrement: 2 rows store 3, and the row plays three
  // times in all. Calls during the repeats are ignored, so a delay can't renew itself.
  static void DelayPattern(XmPlayer& p, int32_t rows) {
    if (p.delayRepeats_ == 0) p.patternDelay_ = rows + 1;
  }
};

inline int32_t XmClamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }
