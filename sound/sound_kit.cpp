/*
 * Keeps one module-wide state, gKit, and turns its effect voices and its linked list of playing
 * songs into one 16-bit stream. Starting a sound fills a voice and returns a handle, which later
 * calls resolve back to the voice through VoiceOf; songs join the list in PlaySong and leave it
 * through Unlink. Mix adds voices, then songs, into a shared 32-bit sum, block by block. Init must
 * succeed before a sound can start or Mix gives more than silence.
 */
#include "sound/sound_kit.h"

#include <cstring>

#include "sound/sound_port.h"
#include "sound/wav_reader.h"

namespace {

// A generation has the 23 bits above the 8 index bits, so the largest handle, for voice 47, is
// 0x7FFFFF2F.
constexpr uint32_t kMaxGeneration = 0x7FFFFF;  // handles stay positive
// Volume 255 gives gain 4080, just under the kUnityGain limit that MixRun asserts.
constexpr int32_t kEffectGainPerVolume = 16;
constexpr uint8_t kCentrePan = 128;

// Zero-initialised: a stopped kit with no voices, songs, loader or output.
struct KitState {
  int32_t running;
  int32_t channels;  // voices in use, 0 while stopped
  int32_t mixer;
  int32_t bufferMs;
  int32_t error;
  SoundVoice voices[SoundKit::kChannels];
  SoundSong* playing;  // the songs being mixed, in the order they started
  SongLoader loader;
  SoundOutput* output;
  // One static accumulator spares Mix an 8 KB stack buffer, but two Mix calls must not overlap.
  int32_t sum[SoundKit::kMixBlock];
};

KitState gKit;

int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

// The voice a handle names, or null.
SoundVoice* VoiceOf(int handle) {
  if (handle < 0) return nullptr;
  // Undoes StartVoice's packing: handle 773 is 3 << 8 | 5, so voice 5, generation 3.
  const int index = handle & 0xFF;
  const uint32_t generation = uint32_t(handle) >> 8;
  // A stopped kit has 0 channels, so this refuses every handle.
  if (index >= gKit.channels) return nullptr;
  SoundVoice* voice = &gKit.voices[index];
  // Generation 0 marks a plain index. A voice keeps its generation after its sound ends, so an old
  // handle still resolves until the next start; callers that care must also test sample.
  if (generation != 0 && generation != voice->generation) return nullptr;
  return voice;
}

// A paused voice keeps its sample and therefore counts as taken.
int LowestFreeVoice() {
  for (int i = 0; i < gKit.channels; ++i) {
    if (gKit.voices[i].sample == nullptr) return i;
  }
  return -1;
}

// Only the samples are cleared. The generations survive a Close and Init, so the next start of a
// voice still outdates handles from before.
void StopVoices() {
  for (SoundVoice& voice : gKit.voices) voice.sample = nullptr;
}

// A new start of the voice; its generation moves on (from 1, wrapping).
int StartVoice(int index, const SoundSample* sample, bool paused) {
  SoundVoice& voice = gKit.voices[index];
  // Read before the reset below wipes it. 0 becomes 1 and 0x7FFFFF wraps to 1; 0 is never
  // produced, as it would read as a plain index.
  const uint32_t generation = voice.generation % kMaxGeneration + 1;
  voice = SoundVoice{};
  voice.sample = sample;
  // An 11025 Hz sample gets 2^31, half a frame per output sample.
  voice.step = StepForRate(sample->rate);
  voice.volume = sample->volume;
  voice.gain = kEffectGainPerVolume * sample->volume;
  voice.looping = sample->loopMode == kLoopNormal;
  voice.paused = paused ? 1 : 0;
  voice.pan = kCentrePan;
  voice.generation = generation;
  return index | int(generation << 8);
}

// The image segment a memory load names, or false.
bool MemorySegment(const void* nameOrData, uint32_t mode, int offset, int length) {
  // Refusing negative offsets and lengths here keeps the callers' casts to uint32_t from turning
  // them into huge sizes.
  return (mode & SoundKit::kLoadMemory) != 0 && nameOrData != nullptr && offset >= 0 && length > 0;
}

}  // namespace

// ---- set-up -------------------------------------------------------------------

bool SoundKit::SetMixer(int mixer) {
  gKit.mixer = mixer;
  return true;
}

bool SoundKit::SetBufferSize(int milliseconds) {
  gKit.bufferMs = milliseconds;
  return true;
}

int SoundKit::Mixer() { return gKit.mixer; }
int SoundKit::BufferSize() { return gKit.bufferMs; }

bool SoundKit::Init(int rate, int channels, uint32_t) {
  // Checked before anything is touched, so a bad argument leaves a running kit playing.
  if (rate != int(kMixRate) || channels < 1 || channels > kChannels) {
    gKit.error = kErrorBadArgument;
    return false;
  }
  // Closing first pairs the output's earlier Init with a Close before it is opened again.
  if (gKit.running) Close();
  if (gKit.output != nullptr && gKit.output->Init() != 1) {
    gKit.error = kErrorNoOutput;
    return false;
  }
  SoundKitLock lock;
  StopVoices();
  gKit.playing = nullptr;
  gKit.channels = channels;
  gKit.error = kErrorNone;
  gKit.running = 1;
  return true;
}

void SoundKit::Close() {
  // Remembered because running is cleared before the output is closed, and an output is closed
  // only if the kit was running.
  const bool wasRunning = gKit.running != 0;
  {
    SoundKitLock lock;
    gKit.running = 0;
    StopVoices();
    gKit.channels = 0;
  }
  StopAllSongs();
  if (wasRunning && gKit.output != nullptr) gKit.output->Close();
}

bool SoundKit::Running() { return gKit.running != 0; }
int SoundKit::GetError() { return gKit.error; }
void SoundKit::SetError(int error) { gKit.error = error; }
void SoundKit::SetOutput(SoundOutput* output) { gKit.output = output; }

// ---- samples ------------------------------------------------------------------

SoundSample* SoundKit::SampleLoad(int, const void* nameOrData, uint32_t mode, int offset, int length) {
  SoundSample* sample = nullptr;
  if (MemorySegment(nameOrData, mode, offset, length)) {
    sample = LoadWavSample(static_cast<const uint8_t*>(nameOrData) + offset, uint32_t(length));
  }
  // Only a failure writes the error; a successful load leaves an earlier code in place.
  if (sample == nullptr) gKit.error = kErrorBadFile;
  return sample;
}

void SoundKit::SampleFree(SoundSample* sample) {
  if (sample == nullptr) return;
  {
    // Voices must let go of the sample before it is freed, or the next mix would read released
    // memory.
    SoundKitLock lock;
    for (SoundVoice& voice : gKit.voices) {
      if (voice.sample == sample) voice.sample = nullptr;
    }
  }
  FreeSoundSample(sample);
}

// ---- channels -----------------------------------------------------------------

int SoundKit::PlaySoundEx(int channel, SoundSample* sample, void*, bool paused) {
  SoundKitLock lock;
  if (!gKit.running || sample == nullptr) return -1;
  // Here channel is a bare index, not a handle: 773 would be refused. Naming a busy voice cuts its
  // sound and outdates its old handle.
  int index = -1;
  if (channel == kFreeChannel) index = LowestFreeVoice();
  else if (channel >= 0 && channel < gKit.channels) index = channel;
  return index < 0 ? -1 : StartVoice(index, sample, paused);
}

bool SoundKit::SetLoopMode(int channel, uint32_t mode) {
  SoundKitLock lock;
  SoundVoice* voice = VoiceOf(channel);
  if (voice == nullptr || (mode != kLoopOff && mode != kLoopNormal)) return false;
  // SpanOf reads this flag at each MixVoice call, so a change takes effect from the next mixed
  // block.
  voice->looping = mode == kLoopNormal;
  return true;
}

bool SoundKit::SetVolume(int channel, int volume) {
  SoundKitLock lock;
  SoundVoice* voice = VoiceOf(channel);
  if (voice == nullptr) return false;
  // The clamp must come before the cast: 300 becomes 255, where the cast alone would give 44.
  voice->volume = uint8_t(Clamp(volume, 0, kMaxVolume));
  voice->gain = kEffectGainPerVolume * voice->volume;
  return true;
}

bool SoundKit::SetPaused(int channel, bool paused) {
  SoundKitLock lock;
  SoundVoice* voice = VoiceOf(channel);
  if (voice == nullptr) return false;
  voice->paused = paused ? 1 : 0;
  return true;
}

bool SoundKit::StopSound(int channel) {
  SoundKitLock lock;
  SoundVoice* voice = VoiceOf(channel);
  if (voice == nullptr) return false;
  // Clearing the sample is what frees the voice; stopping one that has already ended also returns
  // true.
  voice->sample = nullptr;
  return true;
}

bool SoundKit::IsPlaying(int channel) {
  SoundKitLock lock;  // the mixer frees a voice whose sound ended
  const SoundVoice* voice = VoiceOf(channel);
  return voice != nullptr && voice->sample != nullptr;
}

int SoundKit::GetVolume(int channel) {
  SoundKitLock lock;
  const SoundVoice* voice = VoiceOf(channel);
  return voice == nullptr ? -1 : voice->volume;
}

// ---- songs --------------------------------------------------------------------

void SoundKit::SetSongLoader(SongLoader loader) { gKit.loader = loader; }

SoundSong* SoundKit::LoadSongEx(const void* nameOrData, int offset, int length, uint32_t mode,
                                const int*, int) {
  if (!MemorySegment(nameOrData, mode, offset, length) || gKit.loader == nullptr) {
    gKit.error = kErrorBadFile;
    return nullptr;
  }
  // Cleared first so that a code the loader sets through SetError can be told from an old one; the
  // general code below is used only when the loader set none.
  gKit.error = kErrorNone;
  SoundSong* song = gKit.loader(static_cast<const uint8_t*>(nameOrData) + offset, uint32_t(length));
  if (song == nullptr && gKit.error == kErrorNone) gKit.error = kErrorBadFile;
  return song;
}

bool SoundKit::FreeSong(SoundSong* song) {
  if (song == nullptr) return false;
  SoundKitLock lock;
  // Unlinking and deleting under one lock keeps the mixer from following a link to a deleted song.
  Unlink(song);
  delete song;
  return true;
}

int SoundKit::GetType(const SoundSong* song) { return song == nullptr ? SoundSong::kTypeNone : song->type_; }

bool SoundKit::SetMasterVolume(SoundSong* song, int volume) {
  if (song == nullptr) return false;
  SoundKitLock lock;
  song->masterVolume_ = Clamp(volume, 0, SoundSong::kFullVolume);
  return true;
}

bool SoundKit::SetPanSeparation(SoundSong* song, float separation) {
  if (song == nullptr) return false;
  song->panSeparation_ = separation < 0.0f ? 0.0f : separation > 1.0f ? 1.0f : separation;
  return true;
}

bool SoundKit::PlaySong(SoundSong* song) {
  if (song == nullptr) return false;
  SoundKitLock lock;
  song->Rewind();
  // A song already flagged is only rewound and keeps its place. Appending the last song again
  // would link it to itself and the mixer would loop forever.
  if (song->playing_) return true;
  song->playing_ = 1;
  song->nextPlaying_ = nullptr;
  // tail addresses a link rather than a song, so an empty list needs no special case.
  SoundSong** tail = &gKit.playing;
  while (*tail != nullptr) tail = &(*tail)->nextPlaying_;
  *tail = song;
  return true;
}

bool SoundKit::StopSong(SoundSong* song) {
  if (song == nullptr) return false;
  SoundKitLock lock;
  Unlink(song);
  return true;
}

void SoundKit::StopAllSongs() {
  // The loop ends only because listed songs have playing_ set: Unlink returns early without it and
  // the head would never move.
  SoundKitLock lock;
  while (gKit.playing != nullptr) Unlink(gKit.playing);
}

bool SoundKit::SetOrder(SoundSong* song, int order) {
  if (song == nullptr) return false;
  SoundKitLock lock;
  song->JumpToOrder(order);
  return true;
}

// The player moves the order while it mixes.
int SoundKit::GetOrder(const SoundSong* song) {
  if (song == nullptr) return -1;
  SoundKitLock lock;
  return song->order_;
}

bool SoundKit::IsSongPlaying(const SoundSong* song) {
  if (song == nullptr) return false;
  SoundKitLock lock;
  return song->playing_ != 0;
}

// Takes a playing song off the list and silences it; others are left alone.
void SoundKit::Unlink(SoundSong* song) {
  if (!song->playing_) return;
  // link addresses the pointer that leads to the song: removing B from A, B, C makes A point to C,
  // and removing the head rewrites gKit.playing.
  for (SoundSong** link = &gKit.playing; *link != nullptr; link = &(*link)->nextPlaying_) {
    if (*link == song) {
      *link = song->nextPlaying_;
      break;
    }
  }
  // Resetting flag and link lets PlaySong append the song again.
  song->playing_ = 0;
  song->nextPlaying_ = nullptr;
  song->Silence();
}

// ---- output -------------------------------------------------------------------

void SoundKit::MixSongs(int32_t* sum, uint32_t count) {
  for (SoundSong* song = gKit.playing; song != nullptr; song = song->nextPlaying_) song->Mix(sum, count);
}

void SoundKit::Mix(int16_t* out, uint32_t count) {
  while (count > 0) {
    // A request for 5000 samples runs as 2048, 2048 and 904.
    const uint32_t n = count < kMixBlock ? count : kMixBlock;
    if (!gKit.running) {
      memset(out, 0, n * sizeof(int16_t));
    } else {
      // Voices and songs add to the sum, so the previous block's values must go first.
      memset(gKit.sum, 0, n * sizeof(int32_t));
      MixVoices(gKit.voices, gKit.channels, gKit.sum, n);
      MixSongs(gKit.sum, n);
      // Clamping waits until everything is added: 30000 + 10000 - 20000 gives 20000, while
      // clamping after the second term would give 12767.
      SaturateMix(gKit.sum, out, n);
    }
    out += n;
    count -= n;
  }
}
