/*
 * Builds a figure's walking strip by one of two routes: a premade bitmap, or body, head and hair
 * drawn over each other into a blank strip. Both routes start from a full strip and cut it down to
 * eight frames when a reduced one is asked for. Composed strips are looked up by name in both
 * caches before any drawing and take that name once finished, so the same look is composed again
 * only after it has left a cache.
 */
#include "playfield/walk_sprite.h"

#include <cstdio>

#include "game/world.h"
#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/pixel_ops.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/sprite_flags.h"
#include "playfield/gfx_config.h"

namespace {

constexpr int32_t kFrameSide = 32;
constexpr int32_t kFullFrames = 24;
constexpr int32_t kReducedFrames = 8;
constexpr int32_t kFramesPerDirection = 3;
constexpr size_t kPathSize = 96;

// A strip of that many frames, all key colour, not yet cut into frames
// (so that the whole of it can be drawn into).
Sprite* BlankStrip(int32_t frames) {
  Sprite* strip = new Sprite();
  strip->CreateBitmap(kFrameSide, kFrameSide * frames, false);
  Bitmap* bitmap = strip->GetBitmap();
  // What no part covers later keeps the key colour and so shows as transparent.
  for (int32_t i = 0, n = bitmap->width * bitmap->height; i < n; ++i) bitmap->pixels[i] = kKeyColor;
  return strip;
}

// Must come after the last drawing, since from here on the sprite stands for one 32-pixel frame: a
// full strip gives 768 / 32 = 24 of them.
Sprite* CutIntoFrames(Sprite* strip) {
  strip->flags = SpriteFlags::TRANS_COLOR;
  strip->def->defFlags = SpriteFlags::TRANS_COLOR;
  strip->def->frameHeight = kFrameSide;
  strip->h = kFrameSide;
  return strip;
}

bool StripPath(char* out, const char* folder, const char* name) {
  const int n = snprintf(out, kPathSize, "npc/%s/%s.bmp", folder, name);
  // snprintf returns the length it needed, so 95 characters still fit with the closing zero, while
  // a longer path is refused instead of used cut short.
  return n > 0 && size_t(n) < kPathSize;
}

// Premade number p counts from 1; 0 and numbers beyond the list take the
// first; null for an empty list.
const char* PremadeName(const NameList& premades, int32_t premade) {
  if (premades.Count() == 0) return nullptr;
  return premade >= 1 && premade <= premades.Count() ? premades.At(premade - 1) : premades.At(0);
}

// A premade strip, or a blank one without a name.
Sprite* LoadPremade(const char* name) {
  char path[kPathSize];
  // A name too long for the path also ends in the blank strip.
  if (name == nullptr || !StripPath(path, "walk_full", name)) return CutIntoFrames(BlankStrip(kFullFrames));
  return NewStripedBitmapSprite(path, SpriteFlags::TRANS_COLOR, kFrameSide);
}

void DrawPart(Layer* layer, Sprite* strip, const NameList& names, int32_t value) {
  const char* name = value != 0 ? NameByNumber(names, uint32_t(value)) : nullptr;
  char path[kPathSize];
  if (name == nullptr || !StripPath(path, "walk_parts", name)) return;
  Sprite* part = layer->AddBitmapSprite(path, 0, 0, 0);
  part->flags |= SpriteFlags::TRANS_COLOR;
  layer->DrawSpriteInto(strip, part);
  // The part was in the scratch layer only for this one draw.
  layer->DeleteSprite(part);
}

// Later parts cover earlier ones: hair lies over the head, the head over the body.
Sprite* ComposeParts(Layer* layer, const GfxNameLists& lists, int32_t body, int32_t head, int32_t hair) {
  Sprite* strip = BlankStrip(kFullFrames);
  DrawPart(layer, strip, lists.npcBody, body);
  DrawPart(layer, strip, lists.npcHead, head);
  DrawPart(layer, strip, lists.npcHair, hair);
  return CutIntoFrames(strip);
}

// The middle frame of each direction of a full strip; the source is deleted.
Sprite* Reduce(Layer* layer, Sprite* source) {
  Sprite* strip = BlankStrip(kReducedFrames);
  for (int32_t i = 0; i < kReducedFrames; ++i) {
    // Frames 1, 4, 7 and so on up to 22.
    const int32_t frame = kFramesPerDirection * i + 1;
    // With a source shorter than a full strip the remaining directions stay blank.
    if (frame >= source->FrameCount()) break;
    source->SetFrame(frame);
    source->x = 0;
    // Direction i lands at 32 * i of the uncut strip, so direction 2 starts at row 64.
    source->y = kFrameSide * i;
    layer->DrawSpriteInto(strip, source);
  }
  delete source;
  return CutIntoFrames(strip);
}

void FormatCacheName(char* out, size_t size, int32_t body, int32_t head, int32_t hair, int32_t fullStrip) {
  snprintf(out, size, "@npc@%d@%d@%d@%d", int(body), int(head), int(hair), int(fullStrip));
}

// The composed strip of that name, when both caches hold it.
Sprite* CachedStrip(const char* name) {
  if (gBitmapCache == nullptr || gSpriteDefCache == nullptr) return nullptr;
  // Pixels and frame description are cached apart; with either one gone the strip is composed
  // anew.
  if (gBitmapCache->Find(name, 0) < 0 || gSpriteDefCache->Find(name, 0) < 0) return nullptr;
  Sprite* strip = new Sprite();
  strip->Load(name, false);
  return strip;
}

Sprite* NameStrip(Sprite* strip, const char* name) {
  if (gBitmapCache != nullptr) gBitmapCache->Rename(strip->GetBitmap(), name);
  if (gSpriteDefCache != nullptr) gSpriteDefCache->Rename(strip->def, name);
  return strip;
}

}  // namespace

Sprite* ComposeNpcWalkSprite(World* world, Layer* layer, int32_t premade, int32_t body, int32_t head,
                             int32_t hair, int32_t fullStrip) {
  const bool full = fullStrip != 0;
  if (world == nullptr) return CutIntoFrames(BlankStrip(full ? kFullFrames : kReducedFrames));
  const GfxNameLists& lists = world->GfxNames();
  // A premade number wins over the parts: premade 3 with body 2 ignores the body.
  if (premade != 0 || (body == 0 && head == 0 && hair == 0)) {
    Sprite* strip = LoadPremade(PremadeName(lists.npcPremade, premade));
    return full ? strip : Reduce(layer, strip);
  }
  char name[64];
  // Any nonzero fullStrip becomes 1, so that 1 and 5 share one cache entry.
  FormatCacheName(name, sizeof name, body, head, hair, full ? 1 : 0);
  if (Sprite* cached = CachedStrip(name)) return cached;
  Sprite* strip = ComposeParts(layer, lists, body, head, hair);
  // Named only after the reduction, because Reduce deletes the full strip and the reduced one
  // needs its own name, ending in @0.
  return NameStrip(full ? strip : Reduce(layer, strip), name);
}
