// Plays an XM image through our replayer and through libxmp, the reference
// player (mono, 22050 Hz, linear interpolation, no DSP), tick by tick: the
// position each reports and the samples of each tick. Test and benchmark
// code only: the module never links libxmp.
#pragma once

#include <xmp.h>

#include <cstdint>
#include <vector>

#include "sound/sound_kit.h"
#include "sound/xm_loader.h"
#include "sound/xm_song.h"

namespace oracle {

struct Tick {
  int order, row, frame, speed, bpm;
  std::vector<int16_t> samples;
  bool jump = false;  // ours: a voice started, or its gain jumped, on this tick
};

// The reference ramps a voice's volume over its first 64 samples after a
// start or a jump (to avoid clicks); our mixer changes gains at once.
constexpr size_t kReferenceRamp = 64;
constexpr int32_t kGainJump = 512;

// libxmp's ticks until `passes` times through the song (or maxTicks).
inline std::vector<Tick> Reference(const std::vector<uint8_t>& image, int passes, size_t maxTicks) {
  std::vector<Tick> ticks;
  xmp_context ctx = xmp_create_context();
  if (xmp_load_module_from_memory(ctx, image.data(), long(image.size())) != 0) {
    xmp_free_context(ctx);
    return ticks;
  }
  xmp_start_player(ctx, 22050, XMP_FORMAT_MONO);
  xmp_set_player(ctx, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
  xmp_set_player(ctx, XMP_PLAYER_DSP, 0);
  while (ticks.size() < maxTicks && xmp_play_frame(ctx) == 0) {
    xmp_frame_info fi;
    xmp_get_frame_info(ctx, &fi);
    if (fi.loop_count >= passes) break;
    const int16_t* b = static_cast<const int16_t*>(fi.buffer);
    ticks.push_back({fi.pos, fi.row, fi.frame, fi.speed, fi.bpm,
                     std::vector<int16_t>(b, b + fi.buffer_size / 2)});
  }
  xmp_end_player(ctx);
  xmp_release_module(ctx);
  xmp_free_context(ctx);
  return ticks;
}

// Our ticks, as many as `count`: the song mixed alone through the kit's
// mixer arithmetic, one tick at a time.
inline std::vector<Tick> Ours(XmSong* song, size_t count) {
  std::vector<Tick> ticks;
  song->Rewind();
  std::vector<int32_t> sum(1);
  std::vector<int16_t> out;
  uint32_t seen = 0;
  const int channels = int(song->Module().channels);
  std::vector<SoundVoice> before(static_cast<size_t>(channels));
  while (ticks.size() < count) {
    for (int c = 0; c < channels; ++c) before[size_t(c)] = song->Player().Channel(c).voice;
    sum[0] = 0;
    song->Mix(sum.data(), 1);
    const XmPosition& p = song->Player().Position();
    if (p.ticks != seen) {
      seen = p.ticks;
      bool jump = false;
      for (int c = 0; c < channels; ++c) {
        const SoundVoice& a = before[size_t(c)];
        const SoundVoice& b = song->Player().Channel(c).voice;
        const bool started = b.sample != nullptr && (b.sample != a.sample || b.position < a.position);
        const int32_t was = a.sample != nullptr ? a.gain : 0, is = b.sample != nullptr ? b.gain : 0;
        jump |= started || was - is >= kGainJump || is - was >= kGainJump;
      }
      ticks.push_back({p.order, p.row, p.tick, p.speed, p.bpm, {}, jump});
    }
    const int32_t s = sum[0];
    ticks.back().samples.push_back(int16_t(s < -32768 ? -32768 : s > 32767 ? 32767 : s));
  }
  // the last tick is complete only when the next one has started
  return ticks;
}

}  // namespace oracle
