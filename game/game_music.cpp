/*
 * Picks a level's song and passes it to the sound manager, remembering name and order so that a
 * repeated request leaves the playing song alone. PlayRegion ends in Play or Stop, and all three
 * return at once while locked, so the remembered song outlasts the lock.
 */
#include "game/game_music.h"

#include <cstdio>
#include <cstring>

#include "playfield/map.h"
#include "playfield/map_level.h"
#include "sound/vt_sound.h"

namespace {

bool Named(const char* name) { return name != nullptr && name[0] != '\0'; }

// Exact comparison of a name as it would be kept (cut to kNameChars).
bool SameName(const char* kept, const char* name) { return strncmp(kept, name, GameMusic::kNameChars) == 0; }

}  // namespace

MusicChoice RegionMusicOf(const MapLevel* level) {
  if (level == nullptr) return {nullptr, 0};
  if (Named(level->music)) return {level->music, level->musicOrder};
  if (level->map != nullptr && Named(level->map->music)) return {level->map->music, level->map->musicOrder};
  return {nullptr, 0};
}

void GameMusic::Play(const char* name, int32_t order) {
  if (locked_) return;
  if (!Named(name)) return Stop();
  if (name_[0] != '\0' && order == order_ && SameName(name_, name)) return;
  if (gVtSound != nullptr) gVtSound->StopMusic();
  // Names are cut to 255 characters here, and SameName compares no more than that, so a longer
  // name asked for again still counts as playing.
  snprintf(name_, sizeof name_, "%s", name);
  order_ = order;
  if (gVtSound == nullptr) return;
  gVtSound->PlayMusic(name_, kSongVolume);
  gVtSound->SetMusicOrder(order);
}

void GameMusic::Stop() {
  if (locked_) return;
  if (gVtSound != nullptr) gVtSound->StopMusic();
  name_[0] = '\0';
  order_ = 0;
}

void GameMusic::PlayRegion(const MapLevel* level) {
  if (locked_) return;
  const MusicChoice choice = RegionMusicOf(level);
  if (choice.name == nullptr) return Stop();
  Play(choice.name, choice.order);
}
