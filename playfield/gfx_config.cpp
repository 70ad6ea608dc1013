/*
 * Loads fonts, bitmap name lists and a screen layout into the World from ini files. LoadGfxConfig
 * drives the rest: it returns at once when the engine is not up, then takes fonts and lists from
 * one file and the layout from another chosen by the display letter. ReadNameList only appends, so
 * the lists are emptied before they are filled.
 */
#include "playfield/gfx_config.h"

#include "engine/file_system.h"
#include "engine/ini_file.h"
#include "engine/launcher.h"
#include "engine/string_util.h"
#include "game/world.h"
#include "gfx/font.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"

namespace {

constexpr const char* kGfxFile = "gfx.ini";
constexpr const char* kFontSection = "fonts";
constexpr const char* kListSection = "bitmaps";

// The font files and sprite definitions can be read: the game's engine is
// up. A World built in code without it (tools, tests) reads nothing.
bool GraphicsReady() {
  return gFileSystem != nullptr && gSpriteDefCache != nullptr && gSpriteDefCache->fileSystem() != nullptr;
}

Font* LoadFont(IniFile* ini, const char* key) {
  Font* font = new Font;
  // The key is also the fallback value, so a missing entry loads a font named after its key.
  font->Load(ini->GetStringPtr(key, key, kFontSection));
  return font;
}

}  // namespace

void ReadNameList(IniFile* ini, const char* key, NameList* names) {
  const IniKey* k = ini != nullptr ? ini->FindKey(kListSection, 0, key) : nullptr;
  if (k == nullptr) return;
  for (int i = 0; i < k->ValueCount(); ++i) {
    const IniValue* v = k->ValueAt(i);
    // The text is copied because the names must outlive the ini object, which LoadGfxConfig
    // deletes.
    if (v != nullptr && v->type == kIniString && v->text != nullptr) names->Add(DupString(v->text));
  }
}

const char* NameByNumber(const NameList& names, uint32_t value) {
  // The unsigned remainder wraps any number into the list: value 7 with 3 names picks index 1. The
  // count test also prevents a division by zero.
  return names.Count() > 0 ? names.At(int(value % uint32_t(names.Count()))) : nullptr;
}

const char* LayoutFileFor(char displayLetter) {
  if (displayLetter == 'L') return "layout_480.ini";
  if (displayLetter == 'Q') return "layout_q.ini";
  return "layout.ini";
}

// ---- the World's part --------------------------------------------------------

void World::LoadGfxConfig() {
  if (!GraphicsReady()) return;
  IniFile* ini = new IniFile;
  ini->Load(kGfxFile);
  SetFont(kGenFont, LoadFont(ini, "genfont"));
  SetFont(kBigFont, LoadFont(ini, "bigfont"));
  FreeNpcPartLists();
  ReadNameList(ini, "npcbody", &gfxNames_.npcBody);
  ReadNameList(ini, "npcpremade", &gfxNames_.npcPremade);
  ReadNameList(ini, "npchair", &gfxNames_.npcHair);
  ReadNameList(ini, "npchead", &gfxNames_.npcHead);
  ReadNameList(ini, "combatbg", &gfxNames_.combatBg);
  // Called once fonts and name lists are in place, but before the layout is loaded.
  OnGfxLoaded();
  IniFile* layout = new IniFile;
  layout->Load(LayoutFileFor(DisplayModeLetter()));
  SetGraphics(layout);
  // Only ini is deleted here; layout was handed to SetGraphics and stays in use.
  delete ini;
}

void World::FreeNpcPartLists() {
  gfxNames_.npcBody.Clear();
  gfxNames_.npcPremade.Clear();
  gfxNames_.npcHair.Clear();
  gfxNames_.npcHead.Clear();
  gfxNames_.combatBg.Clear();
}

void World::OnGfxLoaded() {}
void World::OnGfxFree() {}
