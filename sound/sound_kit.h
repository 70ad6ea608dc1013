// SoundKit: our sound kit, driven through the operations the sound manager
// calls (the classic kit's calls without their prefixes, same arguments and
// results). It owns the 48 effect voices and the list of playing songs, and
// mixes both into the 22050 Hz mono output (sound/sound_mixer.h has the exact
// arithmetic). All state is the module's; samples and songs live on the
// engine heap and belong to whoever loaded them.
//
// Channel handles: PlaySoundEx returns index | generation << 8, where the
// generation counts the starts of that voice (from 1). A handle whose
// generation is no longer the voice's, a negative value or an index past the
// voices does nothing; a plain index 0..47 names the voice whatever it plays.
// So a handle kept after its sound ended cannot cut the next sound.
//
// Every change of voices and songs, and every question about what the mixer
// moves (voices, orders), runs under the kit's lock (SoundKitLock); Mix runs
// under the caller's.
#pragma once

#include <cstdint>

#include "sound/sound_mixer.h"
#include "sound/sound_output.h"
#include "sound/sound_sample.h"
#include "sound/sound_song.h"

class SoundKit {
 public:
  static constexpr int kChannels = 48;
  static constexpr int kFreeChannel = -1;  // PlaySoundEx: the lowest free voice
  static constexpr int kFreeSample = -2;   // SampleLoad: a new sample
  static constexpr uint32_t kLoadMemory = 0x8000;  // the image is in memory
  static constexpr int kMixerQualityMono = 9;
  static constexpr uint32_t kMixBlock = 2048;  // samples mixed at a time
  static constexpr int kMaxVolume = 255;

  // GetError's codes.
  static constexpr int kErrorNone = 0;
  static constexpr int kErrorNoOutput = 3;
  static constexpr int kErrorBadArgument = 8;
  static constexpr int kErrorBadFile = 11;
  static constexpr int kErrorMemory = 12;

  // ---- set-up ---------------------------------------------------------------
  // Recorded only: the mixer is always mono and mixes on request.
  static bool SetMixer(int mixer);
  static bool SetBufferSize(int milliseconds);
  static int Mixer();
  static int BufferSize();
  // Starts the kit: rate must be 22050, channels 1..48. A running kit is
  // closed first. False (with the error set) when it cannot start.
  static bool Init(int rate, int channels, uint32_t flags);
  // Stops every voice and song and closes the output; nothing is freed.
  static void Close();
  static bool Running();
  static int GetError();
  static void SetError(int error);  // for the song loader
  // The output Init opens and Close closes; null for none.
  static void SetOutput(SoundOutput* output);

  // ---- samples ---------------------------------------------------------------
  // A WAV image in memory (mode has kLoadMemory) of length bytes at
  // nameOrData + offset, as a new sample; every load makes a new sample
  // whatever the index. Null for anything else (error 11).
  static SoundSample* SampleLoad(int index, const void* nameOrData, uint32_t mode, int offset,
                                 int length);
  // Stops the voices that play the sample, then frees it. Null is ignored.
  static void SampleFree(SoundSample* sample);

  // ---- channels ----------------------------------------------------------------
  // kFreeChannel takes the lowest free voice, 0..47 restarts that voice; the
  // voice starts at the sample's volume and loop mode. -1 when the kit is
  // stopped, the sample is null, no voice is free or the index is bad.
  static int PlaySoundEx(int channel, SoundSample* sample, void* dsp, bool paused);
  // kLoopOff or kLoopNormal (over the sample's loop, the whole WAV sample).
  static bool SetLoopMode(int channel, uint32_t mode);
  // Clamped to 0..255; the voice's gain is 16 x volume.
  static bool SetVolume(int channel, int volume);
  static bool SetPaused(int channel, bool paused);
  static bool StopSound(int channel);
  static bool IsPlaying(int channel);
  static int GetVolume(int channel);  // -1 for a handle that names no voice

  // ---- songs -------------------------------------------------------------------
  // The module player's loader; until one is registered LoadSongEx gives null.
  static void SetSongLoader(SongLoader loader);
  // A song from an image in memory (mode has kLoadMemory) of length bytes at
  // nameOrData + offset, or null. The sample list is not used.
  static SoundSong* LoadSongEx(const void* nameOrData, int offset, int length, uint32_t mode,
                               const int* sampleList, int sampleListCount);
  // Stops and deletes the song. False for null.
  static bool FreeSong(SoundSong* song);
  static int GetType(const SoundSong* song);  // kTypeNone for null
  static bool SetMasterVolume(SoundSong* song, int volume);  // clamped to 0..256
  static bool SetPanSeparation(SoundSong* song, float separation);  // kept, 0..1
  // Starts the song from order 0 (again, when it plays).
  static bool PlaySong(SoundSong* song);
  static bool StopSong(SoundSong* song);
  static void StopAllSongs();
  static bool SetOrder(SoundSong* song, int order);
  static int GetOrder(const SoundSong* song);  // -1 for null
  static bool IsSongPlaying(const SoundSong* song);

  // ---- output -------------------------------------------------------------------
  // The next count output samples: every voice and playing song, saturated;
  // silence while the kit is stopped. Allocates nothing, takes no lock.
  static void Mix(int16_t* out, uint32_t count);

 private:
  static void Unlink(SoundSong* song);
  static void MixSongs(int32_t* sum, uint32_t count);
};
