#include "sound/xm_player.h"

#include <cstring>

#include "sound/xm_pitch.h"
#include "sound/xm_rules.h"
#include "sound/xm_tables.h"

namespace {

constexpr uint32_t kTickClock = 55125;  // 22050 x 2.5: samples x BPM per tick
constexpr int32_t kFullFade = 65536;
constexpr int32_t kFullEnvelope = 64;
constexpr int32_t kCentreEnvelope = 32;

int32_t EnvelopeValue(const XmEnvelope& e, int32_t position) {
  int32_t i = 0;
  while (i + 1 < e.count && position >= e.x[i + 1]) ++i;
  if (i + 1 >= e.count || position <= e.x[i]) return e.y[i];
  const int32_t span = e.x[i + 1] - e.x[i];
  if (span <= 0) return e.y[i + 1];
  return e.y[i] + (e.y[i + 1] - e.y[i]) * (position - e.x[i]) / span;
}

// One tick of an envelope: the value at the position, then the position
// moves on, held at the sustain point until key off, looping, and stopping
// at the last point.
int32_t StepEnvelope(const XmEnvelope& e, XmEnvelopeState* s, bool keyOff, int32_t off) {
  if ((e.type & kXmEnvelopeOn) == 0) return off;
  s->value = EnvelopeValue(e, s->position);
  const bool held = (e.type & kXmEnvelopeSustain) != 0 && !keyOff && s->position == e.x[e.sustain];
  if (held) return s->value;
  ++s->position;
  if ((e.type & kXmEnvelopeLoop) != 0 && s->position >= e.x[e.loopEnd]) s->position = e.x[e.loopStart];
  if (s->position > e.x[e.count - 1]) s->position = e.x[e.count - 1];
  return s->value;
}

int32_t AutoVibratoWave(uint8_t type, uint8_t position) {
  switch (type) {
    case 1: return position > 127 ? 64 : -64;
    case 2: return (((position >> 1) + 64) & 127) - 64;
    case 3: return ((-(position >> 1) + 64) & 127) - 64;
    default: return kXmAutoVibratoTable[position];
  }
}

// Auto-vibrato: a wave of the instrument's depth, reached over `sweep` ticks;
// its wave runs on across notes.
int32_t AutoVibrato(XmChannel& ch) {
  const XmInstrument* in = ch.instrument;
  if (in == nullptr || in->vibratoDepth == 0) return 0;
  const int32_t full = in->vibratoDepth << 8;
  if (ch.autoVibratoSweep > 0 && !ch.keyOff) {
    ch.autoVibratoAmount += ch.autoVibratoSweep;
    if (ch.autoVibratoAmount >= full) ch.autoVibratoAmount = full, ch.autoVibratoSweep = 0;
  }
  const int32_t wave = AutoVibratoWave(in->vibratoType, uint8_t(ch.autoVibratoPosition));
  ch.autoVibratoPosition = (ch.autoVibratoPosition + in->vibratoRate) & 255;
  return wave * ch.autoVibratoAmount >> 10;  // x 16: fine period units
}

void UpdateFade(XmChannel& ch) {
  if (!ch.keyOff) return;
  ch.fade -= ch.fadeStep;
  if (ch.fade < 0) ch.fade = 0;
}

// Gain and step of the channel's voice for the tick.
void UpdateVoice(XmChannel& ch, bool linear, int32_t globalVolume, int32_t master) {
  UpdateFade(ch);
  int32_t envelope = kFullEnvelope;
  if (ch.instrument != nullptr) {
    envelope = StepEnvelope(ch.instrument->volume, &ch.volumeEnvelope, ch.keyOff, kFullEnvelope);
    StepEnvelope(ch.instrument->panning, &ch.panEnvelope, ch.keyOff, kCentreEnvelope);
  }
  const int32_t vibrato = AutoVibrato(ch) * (linear ? 1 : kXmAmigaUnit);
  if (ch.voice.sample == nullptr) return;
  const int64_t gain = int64_t(ch.outVolume) * envelope * globalVolume * ch.fade * master;
  ch.voice.gain = int32_t(gain >> 31);
  ch.voice.step = XmFineStep(linear, XmClampPeriod(linear, ch.outPeriod) * 16 + vibrato);
}

// Unless their wave says otherwise, vibrato and tremolo start again with
// every note.
void RestartWaves(XmChannel& ch) {
  if ((ch.vibratoWave & 4) == 0) ch.vibratoPosition = 0;
  if ((ch.tremoloWave & 4) == 0) ch.tremoloPosition = 0;
}

const XmInstrument* InstrumentOf(const XmModule& m, uint8_t number) {
  return number >= 1 && number <= m.instrumentCount ? &m.instruments[number - 1] : nullptr;
}

bool NoteDelayed(const XmCell& cell) { return cell.effect == 0xE && (cell.param >> 4) == 0xD && (cell.param & 15) != 0; }

}  // namespace

uint32_t XmTickSamples(uint32_t bpm, uint32_t* remainder) {
  if (bpm == 0) return 0;
  const uint32_t total = kTickClock + *remainder;
  *remainder = total % bpm;
  return total / bpm;
}

XmPlayer::XmPlayer(const XmModule* module, XmChannel* channels) : module_(module), channels_(channels) {}

void XmPlayer::Rewind() {
  Silence();
  memset(channels_, 0, module_->channels * sizeof(XmChannel));
  order_ = row_ = tick_ = 0;
  speed_ = int32_t(module_->speed);
  bpm_ = int32_t(module_->bpm);
  globalVolume_ = 64;
  jumpTo_ = nextOrder_ = -1;
  breakRow_ = patternDelay_ = delayRepeats_ = 0;
  breakFlag_ = jumpFlag_ = 0;
  samplesLeft_ = remainder_ = 0;
  played_ = XmPosition{};
}

void XmPlayer::JumpToOrder(int32_t order) {
  if (order < 0 || order >= int32_t(module_->length)) return;
  jumpTo_ = order;
  order_ = order;
}

void XmPlayer::Silence() {
  for (uint32_t i = 0; i < module_->channels; ++i) channels_[i].voice.sample = nullptr;
}

void XmPlayer::Mix(int32_t* sum, uint32_t count, int32_t masterVolume) {
  while (count > 0) {
    if (samplesLeft_ == 0) {
      Tick(masterVolume);
      samplesLeft_ = XmTickSamples(uint32_t(bpm_), &remainder_);
    }
    const uint32_t n = count < samplesLeft_ ? count : samplesLeft_;
    for (uint32_t i = 0; i < module_->channels; ++i) MixVoice(&channels_[i].voice, sum, n);
    sum += n;
    count -= n;
    samplesLeft_ -= n;
  }
}

void XmPlayer::Tick(int32_t masterVolume) {
  if (jumpTo_ >= 0) {
    order_ = jumpTo_;
    row_ = tick_ = 0;
    jumpTo_ = nextOrder_ = -1;
    breakRow_ = patternDelay_ = delayRepeats_ = 0;
    breakFlag_ = jumpFlag_ = 0;
  }
  for (uint32_t i = 0; i < module_->channels; ++i) channels_[i].outVolume = channels_[i].volume;
  if (tick_ == 0 && delayRepeats_ == 0) {
    StartRow();
  } else {
    for (uint32_t i = 0; i < module_->channels; ++i) {
      XmRules::VolumeColumnTick(*this, channels_[i]);
      XmRules::EffectTick(*this, channels_[i]);
    }
  }
  for (uint32_t i = 0; i < module_->channels; ++i) {
    UpdateVoice(channels_[i], module_->linear, globalVolume_, masterVolume);
  }
  played_ = XmPosition{order_, row_, tick_, speed_, bpm_, played_.ticks + 1};
  EndTick();
}

void XmPlayer::StartRow() {
  const XmPattern& pattern = Pattern();
  for (uint32_t i = 0; i < module_->channels; ++i) {
    XmRules::StartCell(*this, channels_[i], XmCellAt(pattern, module_->channels, uint32_t(row_), i));
  }
}

void XmPlayer::EndTick() {
  if (++tick_ < speed_) return;
  tick_ = 0;
  NextRow();
}

// Pattern delay repeats the row; a pattern loop jumps inside the pattern
// (and, as trackers do, its row is where the next pattern starts when the
// pattern then ends); a break or jump, or the pattern's end, goes on to the
// next order.
void XmPlayer::NextRow() {
  ++row_;
  if (patternDelay_ > 0) delayRepeats_ = patternDelay_, patternDelay_ = 0;
  if (delayRepeats_ > 0 && --delayRepeats_ > 0) --row_;
  if (breakFlag_) breakFlag_ = 0, row_ = breakRow_;
  if (row_ >= int32_t(Pattern().rows) || jumpFlag_) NextOrder();
}

void XmPlayer::NextOrder() {
  row_ = breakRow_;
  breakRow_ = 0;
  order_ = jumpFlag_ && nextOrder_ >= 0 ? nextOrder_ : order_ + 1;
  jumpFlag_ = 0;
  nextOrder_ = -1;
  if (order_ >= int32_t(module_->length)) order_ = int32_t(module_->restart);
  if (row_ >= int32_t(Pattern().rows)) row_ = 0;
}

// ---- notes -------------------------------------------------------------------

void XmRules::SetPeriod(XmChannel& ch, int32_t period) { ch.period = ch.outPeriod = period; }

void XmRules::ResetVolumes(XmChannel& ch) {
  ch.volume = ch.outVolume = ch.sampleVolume;
  ch.pan = ch.samplePan;
}

void XmRules::TriggerInstrument(XmChannel& ch) {
  RestartWaves(ch);
  ch.retrigCount = 0;
  ch.tremorPosition = 0;
  ch.tremorMuted = 0;
  ch.keyOff = 0;
  ch.volumeEnvelope = XmEnvelopeState{0, kFullEnvelope};
  ch.panEnvelope = XmEnvelopeState{0, kCentreEnvelope};
  ch.fade = kFullFade;
  const XmInstrument* in = ch.instrument;
  if (in == nullptr) return;
  ch.fadeStep = int32_t(in->fadeout);
  ch.autoVibratoSweep = in->vibratoSweep > 0 ? (in->vibratoDepth << 8) / in->vibratoSweep : 0;
  ch.autoVibratoAmount = in->vibratoSweep > 0 ? 0 : in->vibratoDepth << 8;
}

// Without a volume envelope a key off silences the note at once; with one
// the envelope leaves its sustain and the fade-out begins.
void XmRules::KeyOff(XmChannel& ch) {
  ch.keyOff = 1;
  if (ch.instrument == nullptr || (ch.instrument->volume.type & kXmEnvelopeOn) == 0) ch.volume = ch.outVolume = 0;
}

void XmRules::StartVoice(XmChannel& ch, uint32_t offset) {
  const XmSample* s = ch.sample;
  ch.voice.sample = nullptr;
  if (s == nullptr || s->pcm == nullptr || offset >= s->length) return;
  ch.voice.sample = s->pcm;
  ch.voice.position = uint64_t(offset) << 32;
  ch.voice.looping = s->loopType != kXmLoopNone;
  ch.voice.paused = 0;
}

// A note of the channel's instrument: its sample by the note map, its pitch,
// the sample started (at the 9xx offset when the cell has one).
void XmRules::TriggerNote(XmPlayer& p, XmChannel& ch, uint8_t note, const XmCell& cell) {
  const XmInstrument* in = InstrumentOf(*p.module_, ch.instrumentNumber);
  ch.instrument = in;
  ch.note = note;
  const uint8_t slot = in != nullptr ? in->noteMap[note - 1] : 0;
  ch.sample = in != nullptr && slot < in->sampleCount ? in->samples[slot] : nullptr;
  if (ch.sample == nullptr) {
    ch.voice.sample = nullptr;
    return;
  }
  const XmSample& s = *ch.sample;
  ch.relativeNote = s.relativeNote;
  ch.sampleVolume = s.volume;
  ch.samplePan = s.pan;
  const bool setFinetune = cell.effect == 0xE && (cell.param >> 4) == 5;
  ch.finetune = setFinetune ? (cell.param & 15) * 16 - 128 : s.finetune;
  const int32_t n = note - 1 + ch.relativeNote;
  if (n >= 0 && n < 120) SetPeriod(ch, XmPeriod(Linear(p), n, ch.finetune));
  RestartWaves(ch);
  uint32_t offset = 0;
  if (cell.effect == 9) {
    if (cell.param != 0) ch.offset = cell.param;
    offset = uint32_t(ch.offset) << 8;
  }
  StartVoice(ch, offset);
}

// Tone portamento slides towards the note without starting it.
void XmRules::PreparePorta(XmPlayer& p, XmChannel& ch, const XmCell& cell) {
  if (cell.note == kXmKeyOff) {
    KeyOff(ch);
  } else if (cell.note >= 1 && cell.note <= kXmNotes) {
    const int32_t n = cell.note - 1 + ch.relativeNote;
    if (n >= 0 && n < 120) ch.targetPeriod = XmPeriod(Linear(p), n, ch.finetune);
  }
  if (cell.instrument != 0) {
    ResetVolumes(ch);
    if (cell.note != kXmKeyOff) TriggerInstrument(ch);
  }
}

// The note and instrument of a cell: a tone portamento slides towards the
// note, K00 releases it, an instrument alone restarts the volumes and
// envelopes, a note starts (with its instrument's volumes when one is given).
void XmRules::StartNote(XmPlayer& p, XmChannel& ch, const XmCell& cell) {
  const uint8_t note = cell.note <= kXmNotes || cell.note == kXmKeyOff ? cell.note : 0;
  if (cell.instrument != 0) ch.instrumentNumber = cell.instrument;
  if (cell.volume >= 0xF0 || cell.effect == 3 || cell.effect == 5) {
    if (cell.volume >= 0xF0 && (cell.volume & 15) != 0) ch.tonePortaSpeed = (cell.volume & 15) << 6;
    if (cell.effect == 3 && cell.param != 0) ch.tonePortaSpeed = cell.param << 2;
    PreparePorta(p, ch, cell);
  } else if (cell.effect == 20 && cell.param == 0) {
    KeyOff(ch);
    if (cell.instrument != 0) ResetVolumes(ch);
  } else if (note == 0) {
    if (cell.instrument != 0) ResetVolumes(ch), TriggerInstrument(ch);
  } else {
    if (note == kXmKeyOff) KeyOff(ch);
    else TriggerNote(p, ch, note, cell);
    if (cell.instrument != 0) {
      ResetVolumes(ch);
      if (note != kXmKeyOff) TriggerInstrument(ch);
    }
  }
}

// A cell at the start of its row (or at its delay tick).
void XmRules::StartCell(XmPlayer& p, XmChannel& ch, const XmCell& cell) {
  const bool arpeggioEnded = ch.cell.effect == 0 && ch.cell.param != 0;
  const bool vibratoEnded = (ch.cell.effect == 4 || ch.cell.effect == 6) && cell.effect != 4 && cell.effect != 6;
  if (arpeggioEnded || vibratoEnded) ch.outPeriod = ch.period;
  ch.cell = cell;
  if (NoteDelayed(cell) && Tick(p) == 0) {
    ch.delayed = cell;
    return;
  }
  StartNote(p, ch, cell);
  VolumeColumnTick0(p, ch);
  EffectTick0(p, ch);
}
