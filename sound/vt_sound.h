// VTSOUND: the game's one sound manager, reached through gVtSound. It starts
// the sound kit lazily at the first non-zero volume, plays effects from WAV
// files cached by name (names compare without regard to case; a file that
// fails to load stays cached as a miss), plays one song at a time with its own
// volume and order, and scales everything by the player's sound and music
// volumes (0..256, 256 = full). Made by the game's start-up, or by the game
// document when none exists; deleting it stops the music and closes the kit.
//
// Volumes from data (action files, settings) may be anything: every volume
// stored and every scaled volume is clamped to 0..256, computed in 64 bits.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "engine/ptr_array.h"
#include "sound/sound_sample.h"
#include "sound/sound_song.h"

// One entry of the effect cache: the name (an owned copy) and the kit
// sample, or null when the file could not be loaded.
class CachedSample : public HeapObject {
 public:
  CachedSample(const char* name, SoundSample* sample);
  CachedSample(const CachedSample&) = delete;
  CachedSample& operator=(const CachedSample&) = delete;
  // Frees the name and the sample; voices playing it stop first.
  ~CachedSample();

  const char* Name() const { return name_; }
  SoundSample* Sample() const { return sample_; }

 private:
  char* name_;
  SoundSample* sample_;
};

using SampleList = PtrArray<CachedSample>;

class VTSOUND : public HeapObject {
 public:
  static constexpr int32_t kFullVolume = 256;

  // Empty cache, no song, kit not started, both volumes 256, no music name.
  VTSOUND();
  VTSOUND(const VTSOUND&) = delete;
  VTSOUND& operator=(const VTSOUND&) = delete;
  // Frees the music name and closes the kit (song and samples freed).
  ~VTSOUND();

  // Before the kit runs: stores the three and starts it when a volume is not
  // 0. While it runs: SetQuality, SetMusicVolume, SetSoundVolume.
  void Configure(int32_t quality, int32_t musicVolume, int32_t soundVolume);

  // The kit channel handle, or -1 when nothing plays: kit stopped, volume
  // scaled to 0 (the file is not even loaded), sample missing, no free voice.
  int PlaySample(const char* name, int32_t volume, int channel, int loop);
  // A handle of a sound that already ended does nothing.
  void StopSound(int channel);

  // Starts the named song at `volume` (0..256) unless it already plays
  // (names compare without regard to case). With the kit stopped the name and
  // volume are kept for when it starts. A song that fails to load keeps its
  // name, so ResumeMusic tries again.
  void PlayMusic(const char* name, int32_t volume);
  // Stops the song and forgets its name: nothing resumes it.
  void StopMusic();
  // Plays the kept song again when none plays and the music volume is not 0.
  void ResumeMusic();
  void SetMusicOrder(int order);
  int GetMusicOrder() const;  // 0 when the kit is stopped or no song plays

  void SetSoundVolume(int32_t volume);
  // Also resumes the kept song and sets the playing song's master volume.
  void SetMusicVolume(int32_t volume);
  // A new quality restarts a running kit (which starts at quality 2 again).
  void SetQuality(int32_t quality);
  // Empties the effect cache; voices playing its samples stop.
  void FreeSamples();

  // min(a x b / 256, 256), at least 0, in 64 bits.
  static int32_t ScaleVolume(int32_t a, int32_t b);
  // A settings level (0..4) as a volume: level x 64, clamped to 0..256.
  static int32_t LevelVolume(int32_t level);

  bool Initialised() const { return initialised_ != 0; }
  uint32_t SoundVolume() const { return soundVolume_; }
  uint32_t MusicVolume() const { return musicVolume_; }
  int32_t Quality() const { return quality_; }
  const char* MusicName() const { return musicName_; }
  uint32_t SongVolume() const { return songVolume_; }
  SoundSong* Song() const { return song_; }
  const SampleList& Samples() const { return samples_; }

 private:
  void EnsureInit();
  void Init();
  void Close();
  CachedSample* GetSample(const char* name);
  void RememberMusic(const char* name, int32_t volume);
  void DropSong();  // the stop inside PlayMusic and Close: the name stays
  void StartSong(SoundSong* song);

  SoundSong* song_ = nullptr;
  SampleList samples_;
  uint32_t initialised_ = 0;
  uint32_t soundVolume_ = kFullVolume;
  uint32_t musicVolume_ = kFullVolume;
  int32_t quality_ = 0;
  char* musicName_ = nullptr;
  uint32_t songVolume_ = kFullVolume;
  // Set the first time a volume asks for the kit: it starts lazily only once.
  uint32_t startedOnce_ = 0;
};

extern VTSOUND* gVtSound;

// Start-up: a new manager, with the module's audio output registered with
// the kit and the XM loader as its song loader; the kit does not start yet.
void CreateSoundManager();
// The game document: a manager configured (2, 256, 256), only when none exists.
void EnsureSoundManager();
// Shutdown: deletes the manager (music stops, the kit closes); the global
// becomes null and the kit has no output.
void DestroySoundManager();
