#include "sound/sound_mixer.h"

#include <cassert>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint64_t kWholeFrame = 1ull << 32;

// The frames a voice plays: the whole sample, or up to its loop end.
struct Span {
  const int16_t* data;
  uint32_t end;
  uint32_t loopStart;
  uint32_t loopLength;
  bool looping;
};

// A loop reaching past the sample is cut at its end; an empty one is no loop.
Span SpanOf(const SoundVoice& voice) {
  const SoundSample& s = *voice.sample;
  Span span{s.data, s.length, 0, 0, false};
  if (voice.looping && s.loopLength > 0 && s.loopStart < s.length) {
    const uint32_t room = s.length - s.loopStart;
    span.looping = true;
    span.loopStart = s.loopStart;
    span.loopLength = s.loopLength < room ? s.loopLength : room;
    span.end = span.loopStart + span.loopLength;
  }
  return span;
}

// Brings an index at or past the end back into the loop, or frees a one-shot
// voice. False when the voice is free.
bool KeepInside(SoundVoice* voice, const Span& span) {
  const uint64_t index = voice->position >> 32;
  if (index < span.end) return true;
  if (!span.looping) {
    voice->sample = nullptr;
    return false;
  }
  const uint64_t wrapped = span.loopStart + (index - span.loopStart) % span.loopLength;
  voice->position = wrapped << 32 | (voice->position & 0xFFFFFFFFu);
  return true;
}

inline int32_t Interpolate(int32_t a, int32_t b, uint64_t position) {
  const int32_t fraction = int32_t(uint32_t(position) >> 17);
  return a + (((b - a) * fraction) >> 15);
}

// How many samples from position on (at most limit) have their next frame
// inside the data, that is index + 1 < end.
uint32_t RunLength(uint64_t position, uint64_t step, uint32_t end, uint32_t limit) {
  if (end < 2) return 0;
  const uint64_t stop = uint64_t(end - 1) << 32;
  if (position >= stop) return 0;
  if (step == 0) return limit;
  const uint64_t n = (stop - position + step - 1) / step;
  return n < limit ? uint32_t(n) : limit;
}

// A 22050 Hz sample from a whole frame never interpolates: s = a.
void MixFrames(const int16_t* frames, int32_t gain, int32_t* sum, uint32_t n) {
  for (uint32_t i = 0; i < n; ++i) sum[i] += (frames[i] * gain) >> 12;
}

// Interpolating frames one at a time. A frame pointer and the fraction
// apart: the fraction's carry moves the pointer.
void MixInterpolated(const int16_t* data, uint64_t* position, uint64_t step, int32_t gain, int32_t* sum,
                     uint32_t n) {
  const int16_t* frame = data + (*position >> 32);
  uint32_t fraction = uint32_t(*position);
  const uint32_t whole = uint32_t(step >> 32);
  const uint32_t part = uint32_t(step);
  for (uint32_t i = 0; i < n; ++i) {
    const int32_t a = frame[0];
    const int32_t s = a + (((frame[1] - a) * int32_t(fraction >> 17)) >> 15);
    sum[i] += (s * gain) >> 12;
    const uint32_t next = fraction + part;
    frame += whole + (next < fraction);
    fraction = next;
  }
  *position = uint64_t(frame - data) << 32 | fraction;
}

#if defined(__SSE2__)
// Frames a and b of a position, as one 32-bit lane (a low, b high).
inline int32_t FramePair(const int16_t* data, uint64_t position) {
  int32_t pair;
  memcpy(&pair, data + (position >> 32), sizeof pair);
  return pair;
}

// Four output samples at a time, the same arithmetic in lanes: the frame
// pairs are fetched one by one, (b - a) x f is one 16-bit multiply-add of
// (a, b) with (-f, f), s x gain another; all exact in 32 bits, since s lies
// between a and b and f, gain < 32768. Returns the samples done (n rounded
// down to a multiple of 4).
uint32_t MixInterpolatedLanes(const int16_t* data, uint64_t* position, uint64_t step, int32_t gain,
                              int32_t* sum, uint32_t n) {
  uint64_t pos = *position;
  __m128i fractions = _mm_setr_epi32(int32_t(pos), int32_t(pos + step), int32_t(pos + 2 * step),
                                     int32_t(pos + 3 * step));
  const __m128i advance = _mm_set1_epi32(int32_t(4 * step));
  const __m128i gains = _mm_set1_epi32(gain);
  const __m128i lowHalf = _mm_set1_epi32(0xFFFF);
  uint32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i pairs = _mm_setr_epi32(FramePair(data, pos), FramePair(data, pos + step),
                                         FramePair(data, pos + 2 * step), FramePair(data, pos + 3 * step));
    const __m128i f = _mm_srli_epi32(fractions, 17);
    const __m128i minusF = _mm_and_si128(_mm_sub_epi32(_mm_setzero_si128(), f), lowHalf);
    const __m128i weights = _mm_or_si128(_mm_slli_epi32(f, 16), minusF);
    const __m128i a = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
    const __m128i s = _mm_add_epi32(a, _mm_srai_epi32(_mm_madd_epi16(pairs, weights), 15));
    __m128i* out = reinterpret_cast<__m128i*>(sum + i);
    _mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), _mm_srai_epi32(_mm_madd_epi16(s, gains), 12)));
    fractions = _mm_add_epi32(fractions, advance);
    pos += 4 * step;
  }
  *position = pos;
  return i;
}
#else
uint32_t MixInterpolatedLanes(const int16_t*, uint64_t*, uint64_t, int32_t, int32_t*, uint32_t) { return 0; }
#endif

void MixRun(SoundVoice* voice, const int16_t* data, int32_t* sum, uint32_t n) {
  const uint64_t step = voice->step;
  const int32_t gain = voice->gain;
  assert(gain >= 0 && gain <= kUnityGain);  // the lanes multiply it as 16 bits
  const bool wholeFrames = step == kWholeFrame && uint32_t(voice->position) == 0;
  if (gain != 0 && wholeFrames) MixFrames(data + (voice->position >> 32), gain, sum, n);
  if (gain == 0 || wholeFrames) {
    voice->position += step * n;
    return;
  }
  const uint32_t done = MixInterpolatedLanes(data, &voice->position, step, gain, sum, n);
  MixInterpolated(data, &voice->position, step, gain, sum + done, n - done);
}

// The last frame before an end: its successor is the loop start, or silence.
void MixEdge(SoundVoice* voice, const Span& span, int32_t* sum) {
  const uint32_t index = uint32_t(voice->position >> 32);
  const int32_t a = span.data[index];
  int32_t b = 0;
  if (index + 1 < span.end) b = span.data[index + 1];
  else if (span.looping) b = span.data[span.loopStart];
  *sum += (Interpolate(a, b, voice->position) * voice->gain) >> 12;
  voice->position += voice->step;
}

}  // namespace

void MixVoice(SoundVoice* voice, int32_t* sum, uint32_t count) {
  if (voice->sample == nullptr || voice->paused) return;
  const Span span = SpanOf(*voice);
  if (!KeepInside(voice, span)) return;
  uint32_t done = 0;
  while (done < count) {
    uint32_t n = RunLength(voice->position, voice->step, span.end, count - done);
    if (n > 0) {
      MixRun(voice, span.data, sum + done, n);
    } else {
      MixEdge(voice, span, sum + done);
      n = 1;
    }
    done += n;
    if (!KeepInside(voice, span)) return;
  }
}

void MixVoices(SoundVoice* voices, int voiceCount, int32_t* sum, uint32_t count) {
  for (int i = 0; i < voiceCount; ++i) MixVoice(&voices[i], sum, count);
}

void SaturateMix(const int32_t* sum, int16_t* out, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t s = sum[i];
    out[i] = int16_t(s < -32768 ? -32768 : s > 32767 ? 32767 : s);
  }
}
