// The effect rules of the replayer, as tables of small handlers: one for
// the first tick of a row, one for the ticks after it, by effect number
// (0..F, then G = 16 .. X = 33), and one for the extended effects Ex by x.
#include <cstdint>

#include "sound/xm_pitch.h"
#include "sound/xm_rules.h"
#include "sound/xm_tables.h"

namespace {

using Handler = void (*)(XmPlayer&, XmChannel&, uint8_t param);

constexpr int kEffects = 36;
constexpr int32_t kMaxVolume = 64;

uint8_t Hi(uint8_t v) { return v >> 4; }
uint8_t Lo(uint8_t v) { return v & 15; }
void Remember(uint8_t* memory, uint8_t param) {
  if (param != 0) *memory = param;
}
void SetVolume(XmChannel& ch, int32_t v) { ch.volume = ch.outVolume = XmClamp(v, 0, kMaxVolume); }
void SetPan(XmChannel& ch, int32_t pan) { ch.pan = XmClamp(pan, 0, 255); }

// Slides the period; the note scale's units (x 16 on the Amiga scale).
void Slide(XmPlayer& p, XmChannel& ch, int32_t units) {
  const bool linear = XmRules::Linear(p);
  XmRules::SetPeriod(ch, XmClampPeriod(linear, ch.period + units * (linear ? 1 : kXmAmigaUnit)));
}

// ---- first tick ----------------------------------------------------------------

void Nothing(XmPlayer&, XmChannel&, uint8_t) {}
// 1xx and 2xx share one memory.
void PortaMemory(XmPlayer&, XmChannel& ch, uint8_t v) { Remember(&ch.porta, v); }
// On the row's first tick the vibrato is heard where it stands; it moves on
// in the ticks after.
void VibratoMemory(XmPlayer& p, XmChannel& ch, uint8_t v) {
  if (Hi(v) != 0) ch.vibratoSpeed = uint8_t(Hi(v) * 4);
  if (Lo(v) != 0) ch.vibratoDepth = Lo(v);
  XmRules::VibratoAt(p, ch);
}
void VolumeSlideMemory(XmPlayer&, XmChannel& ch, uint8_t v) { Remember(&ch.volumeSlide, v); }
void VibratoSlideMemory(XmPlayer& p, XmChannel& ch, uint8_t v) {
  VolumeSlideMemory(p, ch, v);
  XmRules::VibratoAt(p, ch);
}
void TremoloAt(XmChannel& ch);
void TremoloMemory(XmPlayer&, XmChannel& ch, uint8_t v) {
  if (Hi(v) != 0) ch.tremoloSpeed = uint8_t(Hi(v) * 4);
  if (Lo(v) != 0) ch.tremoloDepth = Lo(v);
  TremoloAt(ch);
}
void Pan(XmPlayer&, XmChannel& ch, uint8_t v) { ch.pan = v; }
void Jump(XmPlayer& p, XmChannel&, uint8_t v) { XmRules::Jump(p, v); }
void Volume(XmPlayer&, XmChannel& ch, uint8_t v) { SetVolume(ch, v); }
void Break(XmPlayer& p, XmChannel&, uint8_t v) {
  const int32_t row = Hi(v) * 10 + Lo(v);
  XmRules::Break(p, row > 63 ? 0 : row);
}
void Speed(XmPlayer& p, XmChannel&, uint8_t v) {
  if (v >= 32) XmRules::SetBpm(p, v);
  else if (v > 0) XmRules::SetSpeed(p, v);
}
void GlobalVolume(XmPlayer& p, XmChannel&, uint8_t v) { XmRules::GlobalVolume(p) = v > 64 ? 64 : v; }
void GlobalSlideMemory(XmPlayer&, XmChannel& ch, uint8_t v) { Remember(&ch.globalVolumeSlide, v); }
void EnvelopePosition(XmPlayer&, XmChannel& ch, uint8_t v) {
  ch.volumeEnvelope.position = v;
  ch.panEnvelope.position = v;
}
void PanSlideMemory(XmPlayer&, XmChannel& ch, uint8_t v) { Remember(&ch.panSlide, v); }
void MultiRetrig(XmPlayer& p, XmChannel& ch, uint8_t);
// Multi retrig counts down every tick, its first tick too unless a note
// starts there (which starts the count); at 0 the note starts again and the
// count begins anew at the speed of that moment.
void RetrigMemory(XmPlayer& p, XmChannel& ch, uint8_t v) {
  if (Hi(v) != 0) ch.retrigParam = uint8_t((ch.retrigParam & 0x0F) | (v & 0xF0));
  if (Lo(v) != 0) ch.retrigParam = uint8_t((ch.retrigParam & 0xF0) | Lo(v));
  if (ch.cell.note != 0) ch.retrigCount = Lo(ch.retrigParam);
  else MultiRetrig(p, ch, v);
}
// On the row's first tick the tremor stays in the phase it was in.
void TremorMemory(XmPlayer&, XmChannel& ch, uint8_t v) {
  Remember(&ch.tremorParam, v);
  if (ch.tremorMuted) ch.outVolume = 0;
}
// X1x and X2x keep no memory: x = 0 slides nothing.
void ExtraFine(XmPlayer& p, XmChannel& ch, uint8_t v) {
  if (Hi(v) == 1) Slide(p, ch, -Lo(v));
  if (Hi(v) == 2) Slide(p, ch, Lo(v));
}

// Extended effects on the first tick, by x of Exy.
void FinePortaUp(XmPlayer& p, XmChannel& ch, uint8_t x) {
  Remember(&ch.finePortaUp, x);
  Slide(p, ch, -4 * ch.finePortaUp);
}
void FinePortaDown(XmPlayer& p, XmChannel& ch, uint8_t x) {
  Remember(&ch.finePortaDown, x);
  Slide(p, ch, 4 * ch.finePortaDown);
}
void Glissando(XmPlayer&, XmChannel& ch, uint8_t x) { ch.glissando = x != 0; }
void VibratoWave(XmPlayer&, XmChannel& ch, uint8_t x) { ch.vibratoWave = x; }
void TremoloWave(XmPlayer&, XmChannel& ch, uint8_t x) { ch.tremoloWave = x; }
void PatternLoop(XmPlayer& p, XmChannel& ch, uint8_t x) {
  if (x == 0) {
    ch.loopRow = uint8_t(XmRules::Row(p));
  } else if (ch.loopCount == 0) {
    ch.loopCount = x;
    XmRules::LoopTo(p, ch.loopRow);
  } else if (--ch.loopCount != 0) {
    XmRules::LoopTo(p, ch.loopRow);
  }
}
void FineVolumeUp(XmPlayer&, XmChannel& ch, uint8_t x) {
  Remember(&ch.fineVolumeUp, x);
  SetVolume(ch, ch.volume + ch.fineVolumeUp);
}
void FineVolumeDown(XmPlayer&, XmChannel& ch, uint8_t x) {
  Remember(&ch.fineVolumeDown, x);
  SetVolume(ch, ch.volume - ch.fineVolumeDown);
}
void NoteCutNow(XmPlayer&, XmChannel& ch, uint8_t x) {
  if (x == 0) SetVolume(ch, 0);
}
void PatternDelay(XmPlayer& p, XmChannel&, uint8_t x) { XmRules::DelayPattern(p, x); }
// E90 retriggers once, on the first tick of a row without a note.
void RetrigNow(XmPlayer&, XmChannel& ch, uint8_t x) {
  if (x == 0 && ch.cell.note == 0) XmRules::StartVoice(ch, 0);
}

constexpr Handler kExtendedTick0[16] = {
    Nothing, FinePortaUp, FinePortaDown, Glissando, VibratoWave, Nothing, PatternLoop, TremoloWave,
    Nothing, RetrigNow, FineVolumeUp, FineVolumeDown, NoteCutNow, Nothing, PatternDelay, Nothing,
};
void Extended(XmPlayer& p, XmChannel& ch, uint8_t v) { kExtendedTick0[Hi(v)](p, ch, Lo(v)); }

constexpr Handler kTick0[kEffects] = {
    Nothing, PortaMemory, PortaMemory, Nothing, VibratoMemory, VolumeSlideMemory,  // 0-5
    VibratoSlideMemory, TremoloMemory, Pan, Nothing, VolumeSlideMemory, Jump,            // 6-B
    Volume, Break, Extended, Speed, GlobalVolume, GlobalSlideMemory,                     // C-H
    Nothing, Nothing, Nothing, EnvelopePosition, Nothing, Nothing,                       // I-N (K at tick 0: the row)
    Nothing, PanSlideMemory, Nothing, RetrigMemory, Nothing, TremorMemory,               // O-T
    Nothing, Nothing, Nothing, ExtraFine, Nothing, Nothing,                              // U-Z
};

// ---- later ticks -----------------------------------------------------------------

void Arpeggio(XmPlayer& p, XmChannel& ch, uint8_t v) {
  if (v == 0) return;
  const int32_t step = XmRules::Tick(p) % 3;
  const int32_t semitones = step == 0 ? 0 : step == 1 ? Hi(v) : Lo(v);
  ch.outPeriod = XmPeriodUp(XmRules::Linear(p), ch.period, semitones);
}
void PortaUp(XmPlayer& p, XmChannel& ch, uint8_t) { Slide(p, ch, -4 * ch.porta); }
void PortaDown(XmPlayer& p, XmChannel& ch, uint8_t) { Slide(p, ch, 4 * ch.porta); }
void TonePorta(XmPlayer& p, XmChannel& ch, uint8_t) { XmRules::TonePorta(p, ch); }
void Vibrato(XmPlayer& p, XmChannel& ch, uint8_t) { XmRules::Vibrato(p, ch); }
void VolumeSlide(XmPlayer&, XmChannel& ch, uint8_t) { XmRules::VolumeSlide(ch, ch.volumeSlide); }
void TonePortaSlide(XmPlayer& p, XmChannel& ch, uint8_t v) {
  XmRules::TonePorta(p, ch);
  VolumeSlide(p, ch, v);
}
void VibratoSlide(XmPlayer& p, XmChannel& ch, uint8_t v) {
  XmRules::Vibrato(p, ch);
  VolumeSlide(p, ch, v);
}

int32_t Wave(uint8_t wave, uint8_t position) {
  const uint8_t index = (position >> 2) & 31;
  switch (wave & 3) {
    case 0: return kXmVibratoTable[index];
    case 1: return (position & 0x80) ? 255 - index * 8 : index * 8;
    default: return 255;
  }
}

void TremoloAt(XmChannel& ch) {
  const int32_t d = Wave(ch.tremoloWave, ch.tremoloPosition) * ch.tremoloDepth >> 6;
  ch.outVolume = XmClamp((ch.tremoloPosition & 0x80) ? ch.volume - d : ch.volume + d, 0, kMaxVolume);
}
void Tremolo(XmPlayer&, XmChannel& ch, uint8_t) {
  TremoloAt(ch);
  ch.tremoloPosition = uint8_t(ch.tremoloPosition + ch.tremoloSpeed);
}

void GlobalSlide(XmPlayer& p, XmChannel& ch, uint8_t) {
  const uint8_t v = ch.globalVolumeSlide;
  int32_t& g = XmRules::GlobalVolume(p);
  g = XmClamp(Hi(v) != 0 ? g + Hi(v) : g - Lo(v), 0, kMaxVolume);
}
void KeyOffAt(XmPlayer& p, XmChannel& ch, uint8_t v) {
  if (XmRules::Tick(p) == v) XmRules::KeyOff(ch);
}
void PanSlide(XmPlayer&, XmChannel& ch, uint8_t) {
  const uint8_t v = ch.panSlide;
  SetPan(ch, Hi(v) != 0 ? ch.pan + Hi(v) : ch.pan - Lo(v));
}

// The note starts again from its beginning, its volume changed by the rule.
int32_t RetrigVolume(int32_t v, uint8_t rule) {
  constexpr int8_t kAdd[16] = {0, -1, -2, -4, -8, -16, 0, 0, 0, 1, 2, 4, 8, 16, 0, 0};
  switch (rule) {
    case 6: return (v >> 1) + (v >> 3) + (v >> 4);
    case 7: return v >> 1;
    case 14: return v + (v >> 1);
    case 15: return v * 2;
    default: return v + kAdd[rule];
  }
}
void Retrigger(XmChannel& ch) {
  SetVolume(ch, RetrigVolume(ch.volume, Hi(ch.retrigParam)));
  XmRules::StartVoice(ch, 0);
}
void MultiRetrig(XmPlayer&, XmChannel& ch, uint8_t) {
  if (ch.retrigCount > 1) {
    --ch.retrigCount;
    return;
  }
  ch.retrigCount = Lo(ch.retrigParam);
  Retrigger(ch);
}
// Tremor counts down the ticks of its on and off phases (x + 1 and y + 1
// ticks); bit 7 of its position is the on phase.
void Tremor(XmPlayer&, XmChannel& ch, uint8_t) {
  uint8_t on = ch.tremorPosition & 0x80;
  int32_t left = (ch.tremorPosition & 0x7F) - 1;
  if (left < 0) {
    left = on ? Lo(ch.tremorParam) : Hi(ch.tremorParam);
    on ^= 0x80;
  }
  ch.tremorPosition = uint8_t(on | left);
  ch.tremorMuted = on == 0;
  if (ch.tremorMuted) ch.outVolume = 0;
}

// Extended effects after the first tick.
void Retrig(XmPlayer& p, XmChannel& ch, uint8_t x) {
  if (x != 0 && XmRules::Tick(p) % x == 0) {
    XmRules::StartVoice(ch, 0);
    XmRules::TriggerInstrument(ch);
  }
}
void NoteCut(XmPlayer& p, XmChannel& ch, uint8_t x) {
  if (XmRules::Tick(p) == x) SetVolume(ch, 0);
}
void NoteDelay(XmPlayer& p, XmChannel& ch, uint8_t x) {
  if (XmRules::Tick(p) == x) XmRules::StartCell(p, ch, ch.delayed);
}
constexpr Handler kExtendedTick[16] = {
    Nothing, Nothing, Nothing, Nothing, Nothing, Nothing, Nothing, Nothing,
    Nothing, Retrig, Nothing, Nothing, NoteCut, NoteDelay, Nothing, Nothing,
};
void ExtendedTick(XmPlayer& p, XmChannel& ch, uint8_t v) { kExtendedTick[Hi(v)](p, ch, Lo(v)); }

constexpr Handler kTick[kEffects] = {
    Arpeggio, PortaUp, PortaDown, TonePorta, Vibrato, TonePortaSlide,     // 0-5
    VibratoSlide, Tremolo, Nothing, Nothing, VolumeSlide, Nothing,       // 6-B
    Nothing, Nothing, ExtendedTick, Nothing, Nothing, GlobalSlide,       // C-H
    Nothing, Nothing, KeyOffAt, Nothing, Nothing, Nothing,               // I-N
    Nothing, PanSlide, Nothing, MultiRetrig, Nothing, Tremor,            // O-T
    Nothing, Nothing, Nothing, Nothing, Nothing, Nothing,                // U-Z
};

// ---- the volume column ---------------------------------------------------------------

void ColumnTick0(XmChannel& ch, uint8_t v) {
  const uint8_t x = Lo(v);
  switch (Hi(v)) {
    case 1: case 2: case 3: case 4: SetVolume(ch, v - 0x10); break;
    case 5: if (v == 0x50) SetVolume(ch, 64); break;
    case 8: SetVolume(ch, ch.volume - x); break;
    case 9: SetVolume(ch, ch.volume + x); break;
    case 0xA: ch.vibratoSpeed = uint8_t(x * 4); break;
    case 0xB: if (x != 0) ch.vibratoDepth = x; break;
    case 0xC: ch.pan = uint8_t(x << 4); break;
    default: break;
  }
}

}  // namespace

// The volume column's vibrato (speed or depth) is heard on its first tick
// where it stands, like the effect's.
void XmRules::VolumeColumnTick0(XmPlayer& p, XmChannel& ch) {
  ColumnTick0(ch, ch.cell.volume);
  if (Hi(ch.cell.volume) == 0xA || Hi(ch.cell.volume) == 0xB) VibratoAt(p, ch);
}

void XmRules::VolumeColumnTick(XmPlayer& p, XmChannel& ch) {
  const uint8_t v = ch.cell.volume, x = Lo(v);
  switch (Hi(v)) {
    case 6: SetVolume(ch, ch.volume - x); break;
    case 7: SetVolume(ch, ch.volume + x); break;
    case 0xA: case 0xB: Vibrato(p, ch); break;
    case 0xD: SetPan(ch, ch.pan - x); break;
    case 0xE: SetPan(ch, ch.pan + x); break;
    case 0xF: TonePorta(p, ch); break;
    default: break;
  }
}

void XmRules::EffectTick0(XmPlayer& p, XmChannel& ch) {
  if (ch.cell.effect < kEffects) kTick0[ch.cell.effect](p, ch, ch.cell.param);
}

void XmRules::EffectTick(XmPlayer& p, XmChannel& ch) {
  if (ch.cell.effect < kEffects) kTick[ch.cell.effect](p, ch, ch.cell.param);
}

void XmRules::VolumeSlide(XmChannel& ch, uint8_t v) {
  SetVolume(ch, Hi(v) != 0 ? ch.volume + Hi(v) : ch.volume - Lo(v));
}

// Towards the target by the speed, never past it; with glissando the pitch
// heard moves in whole semitones (linear scale).
void XmRules::TonePorta(XmPlayer& p, XmChannel& ch) {
  if (ch.targetPeriod == 0) return;
  const int32_t speed = ch.tonePortaSpeed * (Linear(p) ? 1 : kXmAmigaUnit);
  int32_t period = ch.period;
  if (period < ch.targetPeriod) period = period + speed > ch.targetPeriod ? ch.targetPeriod : period + speed;
  else if (period > ch.targetPeriod) period = period - speed < ch.targetPeriod ? ch.targetPeriod : period - speed;
  SetPeriod(ch, period);
  if (ch.glissando && Linear(p)) {
    const int32_t base = ch.targetPeriod;
    const int32_t semis = (period - base + (period >= base ? kXmSemitone / 2 : -kXmSemitone / 2)) / kXmSemitone;
    ch.outPeriod = base + semis * kXmSemitone;
  }
}

// The wave times the depth, in 1/16 semitones (4 linear units).
void XmRules::VibratoAt(XmPlayer& p, XmChannel& ch) {
  const int32_t d = (Wave(ch.vibratoWave, ch.vibratoPosition) * ch.vibratoDepth >> 7) * 4 * (Linear(p) ? 1 : kXmAmigaUnit);
  ch.outPeriod = (ch.vibratoPosition & 0x80) ? ch.period - d : ch.period + d;
}

void XmRules::Vibrato(XmPlayer& p, XmChannel& ch) {
  VibratoAt(p, ch);
  ch.vibratoPosition = uint8_t(ch.vibratoPosition + ch.vibratoSpeed);
}
