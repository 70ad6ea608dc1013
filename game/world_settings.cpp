// The player's settings file, "Story\settings.ini": section SETTINGS, one
// integer key a setting. It is the player's own file in the pool, read from
// there first; keys missing take the defaults of the table.
#include <cstdio>

#include "engine/ini_file.h"
#include "game/pool_files.h"
#include "game/world.h"

namespace {

constexpr const char* kSettingsRead = "Story\\settings.ini";
constexpr const char* kSettingsWritten = "Story/settings.ini";  // the same pool entry
constexpr const char* kSection = "SETTINGS";

struct SettingKey {
  const char* key;
  int32_t WorldSettings::*field;
  int32_t fallback;
};

// In the order the file is written (GfxQuality before Brightness).
constexpr SettingKey kSettingKeys[] = {
    {"MusicVol", &WorldSettings::musicVolume, 2},
    {"SoundVol", &WorldSettings::soundVolume, 2},
    {"SndQuality", &WorldSettings::soundQuality, 2},
    {"GfxQuality", &WorldSettings::graphicsQuality, 1},
    {"Brightness", &WorldSettings::brightness, 0},
    {"WeatherFx", &WorldSettings::weatherEffects, 1},
    {"AutoHeal", &WorldSettings::autoHealing, 1},
    {"AutoEquip", &WorldSettings::autoEquipping, 1},
};

}  // namespace

void World::LoadSettings() {
  IniFile* ini = new IniFile;
  LoadPlayerIni(ini, kSettingsRead);
  for (const SettingKey& k : kSettingKeys) settings_.*k.field = ini->GetInt(k.fallback, k.key, kSection);
  delete ini;
}

int World::SaveSettings() {
  char text[512];
  size_t n = size_t(snprintf(text, sizeof text, "[%s]\n", kSection));
  for (const SettingKey& k : kSettingKeys) {
    n += size_t(snprintf(text + n, sizeof text - n, "%s = %d\n", k.key, int(settings_.*k.field)));
  }
  return SavePoolText(kSettingsWritten, text, uint32_t(n));
}
