// One channel of the XM replayer: what the row and effect rules read and
// change, and the mixer voice it drives. Plain data, owned by XmPlayer.
// Volumes 0..64, pan 0..255 (kept, not mixed: the output is mono), fade
// 0..65536, periods on the song's scale (sound/xm_pitch.h).
#pragma once

#include <cstdint>

#include "sound/sound_mixer.h"
#include "sound/xm_module.h"

struct XmEnvelopeState {
  int32_t position;  // ticks
  int32_t value;     // 0..64 (volume) or 0..64 (pan, 32 = centre)
};

struct XmChannel {
  SoundVoice voice;
  const XmInstrument* instrument;  // of the last note; null: none
  const XmSample* sample;          // of the last note; null: none
  uint8_t instrumentNumber;        // the last one given, 1..128
  uint8_t note;                    // the last note played, 1..96
  int32_t relativeNote;
  int32_t finetune;
  int32_t sampleVolume, samplePan;  // of the last note's sample
  int32_t period;      // with slides
  int32_t outPeriod;   // with vibrato and arpeggio
  int32_t targetPeriod;
  int32_t volume;      // 0..64
  int32_t outVolume;   // with tremolo and tremor
  int32_t pan;
  uint8_t keyOff;
  int32_t fade;
  int32_t fadeStep;
  XmEnvelopeState volumeEnvelope, panEnvelope;
  int32_t autoVibratoPosition, autoVibratoAmount, autoVibratoSweep;

  // The row's cell, and the one a note delay holds back.
  XmCell cell;
  XmCell delayed;

  // Effect memories.
  uint8_t porta, finePortaUp, finePortaDown;
  int32_t tonePortaSpeed;
  uint8_t vibratoSpeed, vibratoDepth, vibratoPosition, vibratoWave;
  uint8_t tremoloSpeed, tremoloDepth, tremoloPosition, tremoloWave;
  uint8_t volumeSlide, fineVolumeUp, fineVolumeDown, globalVolumeSlide, panSlide;
  uint8_t retrigParam, retrigCount, tremorParam, tremorPosition, tremorMuted;
  uint8_t offset;
  uint8_t glissando;
  uint8_t loopRow, loopCount;
};
