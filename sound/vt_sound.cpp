/*
 * Keeps the player's volumes, an effect cache and one song, and turns requests for them into sound
 * kit calls. Effects go from name to cache entry to a kit voice; music goes from a remembered name
 * to a loaded song in song_. While initialised_ is 0, effects are refused and music is only
 * remembered, and Init then starts it through ResumeMusic. The remembered name and volume outlive
 * the song itself, which is how music returns after a restart.
 */
#include "sound/vt_sound.h"

#include "engine/critical_error.h"
#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/string_util.h"
#include "sound/audio_output.h"
#include "sound/sound_kit.h"
#include "sound/xm_loader.h"

VTSOUND* gVtSound = nullptr;

namespace {

// The kit's mixer and rate by quality; the kit always starts with entry 2.
struct Quality {
  int mixer;
  int rate;
};
constexpr Quality kQualities[] = {{8, 11025}, {8, 22050}, {9, 22050}, {0, 22050}};
constexpr int32_t kStartQuality = 2;
constexpr int kBufferMs = 75;

constexpr uint32_t kSampleMode = 0x8130;  // from memory, 16-bit, mono, signed
constexpr uint32_t kSongMode = 0x8002;    // from memory
constexpr float kPanSeparation = 0.85f;
constexpr int32_t kLevelStep = 64;

int32_t ClampVolume(int64_t v) {
  return int32_t(v < 0 ? 0 : v > VTSOUND::kFullVolume ? VTSOUND::kFullVolume : v);
}

// The whole file from the file system, or false.
bool LoadWhole(const char* name, void** image, uint32_t* size) {
  return name != nullptr && gFileSystem != nullptr && gFileSystem->LoadFile(name, image, size) == 0;
}

SoundSample* LoadSample(const char* name) {
  void* image = nullptr;
  uint32_t size = 0;
  if (!LoadWhole(name, &image, &size)) return nullptr;
  SoundSample* sample = SoundKit::SampleLoad(SoundKit::kFreeSample, image, kSampleMode, 0, int32_t(size));
  // The image goes whether or not the load worked, so the sample must not point into it.
  MemFree(image);
  return sample;
}

SoundSong* LoadSong(const char* name) {
  void* image = nullptr;
  uint32_t size = 0;
  if (!LoadWhole(name, &image, &size)) return nullptr;
  SoundSong* song = SoundKit::LoadSongEx(image, 0, int32_t(size), kSongMode, nullptr, 0);
  MemFree(image);
  return song;
}

}  // namespace

// ---- the effect cache -------------------------------------------------------------

CachedSample::CachedSample(const char* name, SoundSample* sample) : name_(DupString(name)), sample_(sample) {}

CachedSample::~CachedSample() {
  MemFree(name_);
  SoundKit::SampleFree(sample_);
}

// ---- the manager --------------------------------------------------------------------

VTSOUND::VTSOUND() = default;

VTSOUND::~VTSOUND() {
  MemFree(musicName_);
  musicName_ = nullptr;
  Close();
}

// The division comes before the clamp and drops fractions: 200 x 128 gives 100, but 1 x 128 gives
// 0, which PlaySample treats as silence.
int32_t VTSOUND::ScaleVolume(int32_t a, int32_t b) { return ClampVolume(int64_t(a) * b / 256); }

int32_t VTSOUND::LevelVolume(int32_t level) { return ClampVolume(int64_t(level) * kLevelStep); }

void VTSOUND::Configure(int32_t quality, int32_t musicVolume, int32_t soundVolume) {
  // The fields are set directly because each volume setter calls EnsureInit. On a new manager,
  // asking for volumes 0 and 0 through the setters would start the kit while soundVolume_ was
  // still 256.
  if (!initialised_) {
    quality_ = quality;
    musicVolume_ = uint32_t(ClampVolume(musicVolume));
    soundVolume_ = uint32_t(ClampVolume(soundVolume));
  } else {
    SetQuality(quality);
    SetMusicVolume(musicVolume);
    SetSoundVolume(soundVolume);
  }
  EnsureInit();
}

// The kit starts lazily once: at the first time a volume is not 0.
void VTSOUND::EnsureInit() {
  // Once startedOnce_ is set this never calls Init again; after that only SetQuality does, on a
  // running kit.
  if (initialised_ || (soundVolume_ == 0 && musicVolume_ == 0)) return;
  const bool first = startedOnce_ == 0;
  startedOnce_ = 1;
  if (first) Init();
}

void VTSOUND::Init() {
  quality_ = kStartQuality;
  SoundKit::SetMixer(kQualities[kStartQuality].mixer);
  SoundKit::SetBufferSize(kBufferMs);
  if (!SoundKit::Init(kQualities[kStartQuality].rate, SoundKit::kChannels, 0)) {
    CriticalError(kErrorSoundStart, "VTSOUND:Init", "Init Error!");
  }
  // Must be set before ResumeMusic, since PlayMusic only stores the name while this is 0.
  initialised_ = 1;
  ResumeMusic();
}

// The song is freed and the samples too; the music name stays for ResumeMusic.
void VTSOUND::Close() {
  initialised_ = 0;
  // The song and the samples are handed back while the kit is still open, so SoundKit::Close comes
  // last.
  DropSong();
  samples_.Clear();
  SoundKit::Close();
}

void VTSOUND::SetQuality(int32_t quality) {
  if (quality == quality_) return;
  if (!initialised_) {
    quality_ = quality;
    return;
  }
  // Close empties the effect cache, so effects load again at their next play, while the kept music
  // name lets Init load the song anew.
  Close();
  quality_ = quality;
  Init();
}

void VTSOUND::SetSoundVolume(int32_t volume) {
  soundVolume_ = uint32_t(ClampVolume(volume));
  EnsureInit();
}

void VTSOUND::SetMusicVolume(int32_t volume) {
  // Stored before EnsureInit, because a kit that starts there resumes the music at this volume.
  // Volume 0 does not stop a playing song; it only sets its master volume to 0.
  musicVolume_ = uint32_t(ClampVolume(volume));
  EnsureInit();
  if (!initialised_) return;
  ResumeMusic();
  if (song_ != nullptr) SoundKit::SetMasterVolume(song_, ScaleVolume(int32_t(musicVolume_), int32_t(songVolume_)));
}

void VTSOUND::FreeSamples() { samples_.Clear(); }

// ---- effects ------------------------------------------------------------------------

CachedSample* VTSOUND::GetSample(const char* name) {
  for (int i = 0; i < samples_.Count(); ++i) {
    if (EqualNoCase(samples_.At(i)->Name(), name)) return samples_.At(i);
  }
  // A failed load is stored with a null sample, so the file is not tried again until the cache is
  // cleared. The list keeps the entry; callers only borrow it.
  CachedSample* entry = new CachedSample(name, LoadSample(name));
  samples_.Add(entry);
  return entry;
}

int VTSOUND::PlaySample(const char* name, int32_t volume, int channel, int loop) {
  if (!initialised_ || name == nullptr) return -1;
  const int32_t scaled = ScaleVolume(volume, int32_t(soundVolume_));
  if (scaled == 0) return -1;
  // The voice starts paused so that its loop mode and volume are in place before any of it is
  // heard; SetPaused then lets it run.
  const int handle = SoundKit::PlaySoundEx(channel, GetSample(name)->Sample(), nullptr, true);
  if (handle < 0) return -1;
  if (loop != 0) SoundKit::SetLoopMode(handle, kLoopNormal);
  SoundKit::SetVolume(handle, scaled);
  SoundKit::SetPaused(handle, false);
  return handle;
}

void VTSOUND::StopSound(int channel) { SoundKit::StopSound(channel); }

// ---- music --------------------------------------------------------------------------

// ResumeMusic passes the stored name itself, which then stays as it is.
void VTSOUND::RememberMusic(const char* name, int32_t volume) {
  if (name != musicName_) {
    // The copy is made before the old name is freed, so a name that points into the old string can
    // still be read.
    char* copy = DupString(name);
    MemFree(musicName_);
    musicName_ = copy;
  }
  songVolume_ = uint32_t(ClampVolume(volume));
}

void VTSOUND::DropSong() {
  if (song_ == nullptr) return;
  SoundKit::StopAllSongs();
  SoundKit::FreeSong(song_);
  song_ = nullptr;
}

// Song volume 128 with music volume 192 gives a master volume of 96.
void VTSOUND::StartSong(SoundSong* song) {
  song_ = song;
  const int type = SoundKit::GetType(song);
  if (type != SoundSong::kTypeIt) SoundKit::SetMasterVolume(song, ScaleVolume(int32_t(songVolume_), int32_t(musicVolume_)));
  if (type == SoundSong::kTypeMod || type == SoundSong::kTypeS3m) SoundKit::SetPanSeparation(song, kPanSeparation);
  SoundKit::PlaySong(song);
}

void VTSOUND::PlayMusic(const char* name, int32_t volume) {
  if (name == nullptr) return;
  if (!initialised_) {
    RememberMusic(name, volume);
    return;
  }
  // A request for the song already playing returns here, so its new volume is not taken over.
  if (song_ != nullptr && EqualNoCase(musicName_, name)) return;
  // The old song goes before the new one loads, so the two are not held at once. The name is
  // stored before loading, which keeps it when the load fails.
  DropSong();
  RememberMusic(name, volume);
  SoundSong* song = LoadSong(musicName_);
  if (song != nullptr) StartSong(song);
}

// Also works while the kit is stopped: there is no song to drop, but the remembered name goes, so
// a later start plays nothing.
void VTSOUND::StopMusic() {
  DropSong();
  MemFree(musicName_);
  musicName_ = nullptr;
}

void VTSOUND::ResumeMusic() {
  if (song_ == nullptr && musicName_ != nullptr && musicVolume_ != 0) PlayMusic(musicName_, int32_t(songVolume_));
}

void VTSOUND::SetMusicOrder(int order) {
  if (song_ != nullptr) SoundKit::SetOrder(song_, order);
}

int VTSOUND::GetMusicOrder() const {
  if (!initialised_ || song_ == nullptr) return 0;
  return SoundKit::GetOrder(song_);
}

// ---- the one instance ---------------------------------------------------------------

// The kit reaches the launcher through the module's output from now on.
void CreateSoundManager() {
  SoundKit::SetOutput(&AudioOutput());
  SoundKit::SetSongLoader(LoadXmSong);
  gVtSound = new VTSOUND;
}

void EnsureSoundManager() {
  if (gVtSound != nullptr) return;
  CreateSoundManager();
  // Both volumes are full, so on this new manager Configure starts the kit at once.
  gVtSound->Configure(2, VTSOUND::kFullVolume, VTSOUND::kFullVolume);
}

void DestroySoundManager() {
  // The destructor closes the kit, so the output is taken away only afterwards. Deleting a null
  // manager does nothing.
  delete gVtSound;
  gVtSound = nullptr;
  SoundKit::SetOutput(nullptr);
}
