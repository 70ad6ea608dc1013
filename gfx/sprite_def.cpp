/*
 * Builds sprite definitions from .spr text, copies them and frees what they own. Load parses the
 * text, reads the defaults, fetches the bitmap and only then settles the flags and frame height
 * that depend on it; the animations come last. Each definition made with a cache holds one
 * reference to its bitmap, taken by Load or Clone and given back by the destructor. Animation
 * strings are duplicated on the way in, so no two definitions share them.
 */
#include "gfx/sprite_def.h"

#include "engine/array_growth.h"
#include "engine/heap.h"
#include "engine/ini_file.h"
#include "engine/string_util.h"
#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/bmp_reader.h"
#include "gfx/sprite_flags.h"

namespace {

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

char* CopyOrNone(const char* s) { return (s == nullptr || s[0] == '\0') ? nullptr : DupString(s); }

}  // namespace

SpriteDef::~SpriteDef() {
  // Without a cache no reference is counted, so there is none to give back; Clone tests the same
  // pair before AddRef, and the two conditions must stay alike.
  if (bitmap != nullptr && bitmapCache_ != nullptr) bitmapCache_->Release(bitmap);
  for (int i = 0; i < animationCount_; ++i) {
    const SpriteAnimation& a = animations_[i];
    MemFree(a.name);
    MemFree(a.intro);
    MemFree(a.loop);
    MemFree(a.outro);
  }
  MemFree(animations_);
}

void SpriteDef::AddAnimation(const char* name, int32_t delay, const char* intro, const char* loop,
                             const char* outro) {
  // Copies first: the growth below must see a complete record count.
  const SpriteAnimation record = {DupString(name != nullptr ? name : ""), delay, CopyOrNone(intro),
                                  CopyOrNone(loop), CopyOrNone(outro)};
  // Growing may move the array, so a reference obtained from AnimationAt must not be kept across
  // this call.
  animations_ = static_cast<SpriteAnimation*>(
      GrowForOne(animations_, animationCount_, &animationCapacity_, sizeof(SpriteAnimation)));
  animations_[animationCount_++] = record;
}

SpriteDef* SpriteDef::Clone() const {
  SpriteDef* copy = new SpriteDef(bitmapCache_);
  copy->bitmap = bitmap;
  if (bitmap != nullptr && bitmapCache_ != nullptr) bitmapCache_->AddRef(bitmap);
  copy->frameHeight = frameHeight;
  copy->defAlpha = defAlpha;
  copy->defFlags = defFlags;
  copy->defRotate = defRotate;
  copy->defZoom = defZoom;
  copy->defPhase = defPhase;
  for (int i = 0; i < animationCount_; ++i) {
    const SpriteAnimation& a = animations_[i];
    // Going through AddAnimation duplicates the strings; copying the records whole would make both
    // destructors free the same memory.
    copy->AddAnimation(a.name, a.delay, a.intro, a.loop, a.outro);
  }
  return copy;
}

int32_t SpriteDef::StripeHeight() const {
  // frameHeight is a public field that can be set after loading, so its range is checked at each
  // call.
  if (bitmap == nullptr || frameHeight <= 0 || frameHeight > bitmap->height) return 0;
  return frameHeight;
}

int SpriteDef::FrameCount() const {
  if (bitmap == nullptr) return 0;
  const int32_t stripe = StripeHeight();
  // Rows left over at the bottom belong to no frame: a height of 100 with stripes of 32 gives 3
  // frames and leaves 4 rows.
  return stripe == 0 ? 1 : bitmap->height / stripe;
}

namespace {

// Reads one Animation line (occurrence n of the keys before any section).
void ReadAnimation(const IniFile& ini, int n, SpriteDef* def) {
  // The values of a line are, by position: 0 name, 1 delay (1 when absent), 2 intro, 3 loop, 4
  // outro.
  const char* const key = "Animation";
  auto frames = [&](int position) { return ini.GetStringPtr(nullptr, key, nullptr, n, position); };
  def->AddAnimation(ini.GetStringPtr("", key, nullptr, n, 0), ini.GetInt(1, key, nullptr, n, 1), frames(2),
                    frames(3), frames(4));
}

void ReadDefaults(const IniFile& ini, SpriteDef* def) {
  // Alpha outside 0..32 would break the packed blending arithmetic.
  def->defAlpha = uint8_t(Clamp(ini.GetInt(32, "DefAlpha", nullptr), 0, 32));
  def->defFlags = uint32_t(ini.GetInt(0, "DefFlags", nullptr));
  def->defPhase = ini.GetInt(0, "DefPhase", nullptr);
  def->defRotate = ini.GetInt(0, "DefRotate", nullptr);
  def->defZoom = ini.GetInt(1024, "DefZoom", nullptr);
}

}  // namespace

SpriteDef* SpriteDef::Load(BitmapCache* bitmapCache, const char* text, uint32_t flags) {
  (void)flags;  // the cache key's flags; they do not change the definition
  IniFile ini;
  ini.SetSymbolTable(SpriteFlagSymbols);
  ini.Parse(text != nullptr ? text : "");
  const char* bmpName = ini.GetStringPtr(nullptr, "bmp", nullptr);
  // Tested before the definition is allocated, so this exit has nothing to free.
  if (bmpName == nullptr || bmpName[0] == '\0' || bitmapCache == nullptr) return nullptr;

  SpriteDef* def = new SpriteDef(bitmapCache);
  ReadDefaults(ini, def);
  // Despite its key this is the height of one frame, not a number of frames: 32 on a bitmap 96
  // high gives 3 frames. It can be checked only once the bitmap is there.
  const int32_t stripes = ini.GetInt(0, "Stripes", nullptr);
  uint32_t loadFlags = uint32_t(ini.GetInt(0, "bmpflags", nullptr));
  // Lighten and darken sprites keep their colours exact; the rest are corrected.
  if (!(def->defFlags & (SpriteFlags::BLT_LIGHTEN | SpriteFlags::BLT_DARKEN))) {
    loadFlags |= BitmapLoadFlags::COLORCORRECT;
  }
  def->bitmap = bitmapCache->Get(bmpName, loadFlags, true);  // missing: fatal
  // Without an alpha plane there is nothing for ALPHA_PIXEL to apply, so sprites must not inherit
  // it.
  if (!def->bitmap->HasAlpha()) def->defFlags &= ~SpriteFlags::ALPHA_PIXEL;
  // Stripes 0, or a height the bitmap cannot hold, shows the whole bitmap
  // as one image, so frame counts are never 0.
  def->frameHeight = (stripes >= 1 && stripes <= def->bitmap->height) ? stripes : 0;
  for (int n = 0; ini.FindKey(nullptr, n, "Animation") != nullptr; ++n) ReadAnimation(ini, n, def);
  return def;
}
