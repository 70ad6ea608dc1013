#include "gfx/sprite_def_cache.h"

#include "engine/file_system.h"
#include "engine/heap.h"

SpriteDef* SpriteDefCache::LoadObject(const char* name, uint32_t flags) {
  void* text = nullptr;
  uint32_t size = 0;
  if (fileSystem() == nullptr || fileSystem()->LoadFile(name, &text, &size) != 0) return nullptr;
  // The loaded buffer ends in two NUL bytes: it is a C string as it stands.
  SpriteDef* def = SpriteDef::Load(bitmapCache_, static_cast<const char*>(text), flags);
  MemFree(text);
  return def;
}
template class ResourceCache<SpriteDefCache, SpriteDef>;
