/*
 * Reads one effect's INI file into a flat EffectParams. The type comes first, since it selects the
 * key table that says which fields to fill; integers, texts and place points follow. The parser is
 * deleted before the constructor returns, so texts are duplicated, and the destructor frees them
 * together with the points.
 */
#include "combat/effect_params.h"

#include <cstring>

#include "combat/combat_action.h"
#include "combat/data_path.h"
#include "combat/effect_keys.h"
#include "engine/heap.h"
#include "engine/ini_file.h"
#include "engine/string_util.h"

namespace {

int32_t ClampSteps(int32_t n) { return n < 0 ? 0 : n > kMaxPathSteps ? kMaxPathSteps : n; }

void ReadInts(const IniFile& file, const char* section, const EffectTypeKeys& keys, EffectParams* p) {
  for (int i = 0; i < keys.intCount; ++i) {
    const EffectIntKey& k = keys.ints[i];
    // A null name marks a fixed value, stored without a lookup.
    p->*k.field = k.name != nullptr ? file.GetInt(k.fallback, k.name, section) : k.fallback;
  }
  // Runs for every type; one without an Nsteps key keeps the 0 from the memset.
  p->nSteps = ClampSteps(p->nSteps);
}

void ReadTexts(const IniFile& file, const char* section, const EffectTypeKeys& keys, EffectParams* p) {
  for (int i = 0; i < keys.textCount; ++i) {
    const EffectTextKey& k = keys.texts[i];
    p->*k.field = DupString(file.GetStringPtr(k.fallback, k.name, section));
  }
}

// Place lines fill the section's occurrences in file order, one point each.
void ReadPlaces(const IniFile& file, const char* section, EffectParams* p) {
  // Counted first so that one allocation fits exactly. Without a Place line, points stays null and
  // pointCount 0.
  int32_t n = 0;
  while (n < kMaxPlacePoints && file.FindKey(section, n, "Place") != nullptr) ++n;
  if (n == 0) return;
  p->points = static_cast<EffectPoint*>(MemAlloc(sizeof(EffectPoint) * size_t(n)));
  for (int32_t i = 0; i < n; ++i) {
    p->points[i] = EffectPoint{file.GetInt(0, "Place", section, i, 0), file.GetInt(0, "Place", section, i, 1)};
  }
  p->pointCount = n;
}

}  // namespace

EffectFile::EffectFile(const char* name) {
  // Fields the type has no key for read as 0, and pointers never filled are null when the
  // destructor reaches them.
  memset(&params_, 0, sizeof params_);
  IniFile* file = new IniFile;
  // Lets a file write a name such as GHOST where a number is read.
  file->SetSymbolTable(kEffectSymbols);
  char path[kDataPathSize];
  if (FormatDataPath(path, "effects", name)) file->Load(path);
  params_.type = file->GetInt(EffectType::PIXELWAVE, "Type", name);
  // An unknown type would index outside the key tables; LoadEffect ends the cue of such a file.
  if (params_.type >= 0 && params_.type < EffectType::kCount) {
    const EffectTypeKeys& keys = kEffectTypeKeys[params_.type];
    ReadInts(*file, name, keys, &params_);
    ReadTexts(*file, name, keys, &params_);
    if (keys.place) ReadPlaces(*file, name, &params_);
  }
  delete file;
}

EffectFile::~EffectFile() {
  MemFree(params_.sprite);
  MemFree(params_.sprite1);
  MemFree(params_.sprite2);
  MemFree(params_.points);
}
