/*
 * Keeps a sprite's own state (place, depth, frame, alpha, rotation, zoom, flags, animation) on top
 * of a reference-counted definition that supplies the bitmap and the starting values. Code that
 * swaps the definition marks the old box, releases the old definition and then sets the state up
 * again. Setters that move or reshape the picture invalidate before they change the value, so that
 * the layer still sees the old box. Animation turns the letters of the definition's strings into
 * frame changes, one step per call. Hit tests build on the same bounds, and compositing writes
 * straight into a bitmap.
 */
#include "gfx/sprite.h"

#include "engine/random.h"
#include "engine/string_util.h"
#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/layer.h"
#include "gfx/pixel_ops.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_anchor.h"
#include "gfx/sprite_blit_rotated.h"
#include "gfx/sprite_def.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/sprite_flags.h"

namespace {
constexpr int32_t kRotatedMargin = 2;  // also holds the 1:1 shortcut, which draws column and row 0

// Delays are ticks; a negative one waits no tick, a huge one the longest.
int16_t Ticks(int32_t delay) { return int16_t(delay < 0 ? 0 : delay > 32767 ? 32767 : delay); }

BitmapCache* BitmapsOf(const SpriteDef* def) {
  BitmapCache* cache = def != nullptr ? def->bitmapCache() : nullptr;
  return cache != nullptr ? cache : gBitmapCache;
}

// Box placement of one axis for unrotated sprites.
void PlaceAxis(Anchor anchor, int32_t* origin, int32_t* size) {
  // A far anchor puts the box before the position. A centred one gets a spare pixel: position 100
  // with size 10 becomes size 11 from 95, so it covers 95 to 105.
  if (anchor == Anchor::kFar) {
    *origin -= *size;
  } else if (anchor == Anchor::kCentre) {
    *size += 1;
    *origin -= *size / 2;
  }
}

// zoom is a 10-bit fixed-point factor, 1024 leaving the size as it is, and the result is rounded:
// size 5 at 1536 is 7.5 and gives 8. The 64-bit product keeps large sizes from overflowing.
int32_t Zoomed(int32_t size, int32_t zoom) {
  return int32_t((int64_t(size) * zoom + 512) >> 10);
}

// One channel of DrawOver's mix, as 8-bit values.
int32_t MixChannel(int32_t s, int32_t d, int32_t sa, int32_t da, int32_t a) {
  // Source over target, each weighted by its alpha, divided by the resulting alpha. With s 200 at
  // sa 16 over d 100 at da 32, a is 32 and the sum 3200 - 1600 + 3200 gives 150.
  const int32_t v = (s * sa - ((sa * da * d) >> 5) + da * d) / a;
  return v < 0 ? 0 : v > 255 ? 255 : v;
}

void MixPixel(uint16_t* dp, uint8_t* dap, uint16_t sp, int32_t sa) {
  const int32_t da = dap != nullptr ? *dap : kOpaqueAlpha;
  if (sa == 0) return;
  // An opaque source hides the target, and a target of alpha 0 has no colour worth mixing, so the
  // source pixel is taken exactly, without rounding.
  if (sa >= kOpaqueAlpha || da == 0) {
    *dp = sp;
    if (dap != nullptr) *dap = uint8_t(sa >= kOpaqueAlpha ? kOpaqueAlpha : sa);
    return;
  }
  // Coverage of both together: 16 over 16 gives 16 + 16 - 8 = 24. Since sa is 1 to 31 here, a is
  // at least sa, so the division in MixChannel never meets 0.
  const int32_t a = sa + da - ((sa * da) >> 5);
  const uint16_t d = *dp;
  const int32_t r = MixChannel((sp >> 8) & 0xF8, (d >> 8) & 0xF8, sa, da, a);
  const int32_t g = MixChannel((sp >> 3) & 0xFC, (d >> 3) & 0xFC, sa, da, a);
  const int32_t b = MixChannel((sp & 0x1F) * 8, (d & 0x1F) * 8, sa, da, a);
  *dp = Pack565(uint32_t(r), uint32_t(g), uint32_t(b));
  if (dap != nullptr) *dap = uint8_t(a);
}
}  // namespace

Sprite::Sprite() { ResetFromDef(); }

Sprite::Sprite(const Sprite& other) : HeapObject() { Assign(other); }

Sprite::~Sprite() {
  // The layer's own deletions detach first; anyone else's leave no stale
  // entry behind.
  if (layer != nullptr) layer->RemoveSprite(this);
  ReleaseDef();
}

void Sprite::ReleaseDef() {
  // Without the cache (torn down at shutdown) the definition is gone already.
  if (def != nullptr && gSpriteDefCache != nullptr) gSpriteDefCache->Release(def);
  def = nullptr;
}

// animCur -1 means nothing plays and animNext -1 that nothing is queued; Animate returns at once
// in this state.
void Sprite::ClearAnimation() {
  animCur = -1;
  animNext = -1;
  animPhase = 0;
  animPos = 0;
  animWait = 0;
  nextDelay = 0;
}

Bitmap* Sprite::GetBitmap() const { return def != nullptr ? def->bitmap : nullptr; }

int32_t Sprite::StripeHeight() const { return def != nullptr ? def->StripeHeight() : 0; }

int32_t Sprite::FrameCount() const { return def != nullptr ? def->FrameCount() : 0; }

void Sprite::ResetFromDef() {
  frameOffset = 0;
  x = y = z = 0;
  ClearAnimation();
  const Bitmap* b = GetBitmap();
  if (b == nullptr) {
    alpha = kOpaqueAlpha;
    rotation = 0;
    zoom = kUnzoomed;
    flags = 0;
    frame = 0;
    return;
  }
  alpha = ClampAlpha(def->defAlpha);
  rotation = def->defRotate;
  flags = def->defFlags;
  zoom = def->defZoom;
  w = b->width;
  // A frame height outside the bitmap cuts no frames: one image.
  const int32_t stripe = StripeHeight();
  if (stripe != 0) {
    h = stripe;
    // No valid frame equals -1, so SetFrame cannot take its "unchanged" exit and does set the
    // frame and its offset.
    frame = -1;
    SetFrame(def->defPhase);
  } else {
    h = b->height;
    frame = 0;
  }
}

// Only the definition is shared. Position, frame, alpha and the rest start from its defaults, not
// from the other sprite's current values.
void Sprite::Assign(const Sprite& other) {
  // The new reference comes before the release: when both sprites use the same definition, its
  // count must not fall to 0 in between.
  if (other.def != nullptr && gSpriteDefCache != nullptr) gSpriteDefCache->AddRef(other.def);
  ReleaseDef();
  def = other.def;
  layer = nullptr;
  dirty = 0;
  ResetFromDef();
}

int Sprite::Load(const char* name, bool mandatory) {
  // The picture changes whatever the new size: the old box goes first.
  Invalidate();
  ReleaseDef();
  if (gSpriteDefCache != nullptr) def = gSpriteDefCache->Get(name, 0, mandatory);
  if (def == nullptr || def->bitmap == nullptr) {
    // A definition without a bitmap counts as a failure too, and its reference is given back. The
    // sprite then has no definition but keeps its position.
    ReleaseDef();
    return 0;
  }
  // The reset zeroes position and depth. Restoring them directly leaves the layer's order valid
  // without a Resort, and since dirty is already set, the SetFrame inside the reset does not
  // report a box at 0, 0.
  const int32_t keepX = x, keepY = y, keepZ = z;
  ResetFromDef();
  x = keepX;
  y = keepY;
  z = keepZ;
  return 1;
}

// The new definition shows bitmap whole, with the neutral defaults.
void Sprite::BindUnnamedDef(SpriteDef* fresh, Bitmap* bitmap) {
  fresh->bitmap = bitmap;
  fresh->defAlpha = kOpaqueAlpha;
  fresh->defFlags = 0;
  fresh->defPhase = 0;
  fresh->defRotate = 0;
  fresh->defZoom = kUnzoomed;
  fresh->frameHeight = 0;
  def = fresh;
  ClearAnimation();
  alpha = kOpaqueAlpha;
  rotation = 0;
  zoom = kUnzoomed;
  flags = 0;
  frame = 0;
  frameOffset = 0;
  w = bitmap != nullptr ? bitmap->width : 0;
  h = bitmap != nullptr ? bitmap->height : 0;
}

void Sprite::SetBitmap(Bitmap* bitmap) {
  Invalidate();
  ReleaseDef();
  SpriteDef* fresh = new SpriteDef(gBitmapCache);
  if (gSpriteDefCache != nullptr) gSpriteDefCache->AddUnnamed(fresh);
  // The definition takes a reference of its own; the caller keeps the one it had.
  if (bitmap != nullptr && gBitmapCache != nullptr) gBitmapCache->AddRef(bitmap);
  BindUnnamedDef(fresh, bitmap);
  if (bitmap != nullptr) fresh->frameHeight = bitmap->height;
  if (layer != nullptr && z != 0) layer->Resort(this, 0);  // the list stays in depth order
  x = y = z = 0;
}

int Sprite::BindBitmapFile(const char* name, bool mandatory) {
  Invalidate();
  ReleaseDef();
  SpriteDef* fresh = new SpriteDef(gBitmapCache);
  if (gSpriteDefCache != nullptr) gSpriteDefCache->AddUnnamed(fresh);
  Bitmap* bitmap = gBitmapCache != nullptr ? gBitmapCache->Get(name, 0, mandatory) : nullptr;
  if (bitmap == nullptr) {
    // Binding the empty definition for a moment lets ReleaseDef drop it, together with its cache
    // entry.
    def = fresh;
    ReleaseDef();
    ClearAnimation();
    return 0;
  }
  // The reference that Get returned passes to the definition, so no AddRef is needed here, unlike
  // in SetBitmap.
  BindUnnamedDef(fresh, bitmap);
  return 1;
}

void Sprite::LoadBitmapFile(const char* name, int32_t px, int32_t py, int32_t pz,
                            uint32_t newFlags) {
  BindBitmapFile(name, true);
  if (newFlags != 0) {
    flags = newFlags;
    // Stored in the definition as well, so that sprites assigned from this one start with the same
    // flags. The definition is new and unnamed, so no other sprite is affected.
    if (def != nullptr) def->defFlags = newFlags;
  }
  x = px;
  y = py;
  z = pz;
}

void Sprite::CreateBitmap(int32_t width, int32_t height, bool banded) {
  Bitmap* bitmap = Bitmap::Create(width, height, banded ? Bitmap::kBanded : 0);
  if (gBitmapCache != nullptr) gBitmapCache->AddUnnamed(bitmap);
  SetBitmap(bitmap);
  // Gives up the creator's reference. The count goes 1, then 2 in SetBitmap, then back to 1, so
  // the bitmap lives as long as the definition.
  if (gBitmapCache != nullptr) gBitmapCache->Release(bitmap);
}

void Sprite::MakeUnique() {
  if (def == nullptr) return;
  // The definition comes first: the bitmap pointer replaced below must belong to this sprite
  // alone, or the other users of the definition would change picture too.
  if (gSpriteDefCache != nullptr) def = gSpriteDefCache->MakeUnique(def);
  if (BitmapCache* bitmaps = BitmapsOf(def)) {
    if (def->bitmap != nullptr) def->bitmap = bitmaps->MakeUnique(def->bitmap);
  }
}

Sprite* NewStripedBitmapSprite(const char* name, uint32_t flags, int32_t frameHeight) {
  Sprite* sprite = new Sprite();
  sprite->LoadBitmapFile(name, 0, 0, 0, 0);
  sprite->flags = flags;
  if (sprite->def == nullptr) return sprite;
  sprite->def->defFlags = flags;
  sprite->def->frameHeight = frameHeight;
  // The sprite shows one frame, so that no frame reads past the bitmap.
  const Bitmap* b = sprite->def->bitmap;
  if (frameHeight > 0 && b != nullptr && frameHeight <= b->height) sprite->h = frameHeight;
  return sprite;
}

// Returns kKeepCoord when nothing changed, else 0. A coordinate passed as kKeepCoord keeps its
// present value.
int32_t Sprite::SetPos(int32_t nx, int32_t ny, int32_t nz) {
  if (nx == kKeepCoord) nx = x;
  if (ny == kKeepCoord) ny = y;
  if (nz == kKeepCoord) nz = z;
  if (nx == x && ny == y && nz == z) return kKeepCoord;
  Invalidate();
  x = nx;
  y = ny;
  if (nz != z && layer != nullptr) layer->Resort(this, nz);
  z = nz;
  return 0;
}

// Unlike the other setters it marks the old box first, changed or not:
// callers use it to have an aligned sprite drawn again.
void Sprite::SetPosAligned(uint32_t mode, int32_t nx, int32_t ny) {
  Invalidate();
  const int32_t lw = layer != nullptr ? layer->w : 0;
  const int32_t lh = layer != nullptr ? layer->h : 0;
  // The coordinate acts as an offset from the aligned place: in a layer 240 wide, a sprite 100
  // wide aligned right with nx -5 lands at 135. kKeepCoord must reach SetPos unaltered to be
  // recognised there.
  if (nx != kKeepCoord) {
    if ((mode & 0xF) == kAlignHCenter) nx += (lw - w) / 2;
    else if ((mode & 0xF) == kAlignRight) nx += lw - w;
  }
  if (ny != kKeepCoord) {
    if ((mode & 0xF0) == kAlignVCenter) ny += (lh - h) / 2;
    else if ((mode & 0xF0) == kAlignBottom) ny += lh - h;
  }
  SetPos(nx, ny, z);
}

void Sprite::SetFrame(int32_t n) {
  const int32_t stripe = StripeHeight();
  if (stripe == 0) return;
  const uint32_t count = uint32_t(FrameCount());
  // -1 picks a random frame; other values outside the range are ignored below and leave the
  // current frame.
  if (n == -1) n = int32_t(uint32_t(Rand()) % count);
  if (n == frame || n < 0 || uint32_t(n) >= count) return;
  frame = n;
  // Counted in pixels, not bytes: frame 3 of height 16 in a bitmap 32 wide starts at 1536. Marking
  // after the change is fine here, as the box does not depend on the frame.
  frameOffset = uint32_t(stripe) * uint32_t(def->bitmap->width) * uint32_t(n);
  Invalidate();
}

void Sprite::SetRotation(int32_t angle) {
  if (angle == rotation) return;
  Invalidate();
  rotation = angle;
}

void Sprite::SetZoom(int32_t newZoom) {
  if (newZoom == zoom) return;
  // Reported again even when dirty: the box before the zoom change.
  dirty = 0;
  // Must run before the new zoom is stored, because the bounds are computed from the current one.
  Invalidate();
  zoom = newZoom;
}

void Sprite::SetVisible(int visible) {
  const uint32_t next = visible == 0 ? (flags | SpriteFlags::INVISIBLE)
                                     : (flags & ~SpriteFlags::INVISIBLE);
  if (next == flags) return;
  Invalidate();
  flags = next;
}

void Sprite::SetFlags(uint32_t mask) {
  if ((flags & mask) == mask) return;
  Invalidate();
  flags |= mask;
}

void Sprite::ClearFlags(uint32_t mask) {
  if ((flags & mask) == 0) return;
  Invalidate();
  flags &= ~mask;
}

void Sprite::SetAlpha(int32_t a) {
  const int32_t next = ClampAlpha(a);
  if (next == alpha) return;
  Invalidate();
  alpha = next;
}

int Sprite::AddAlpha(int32_t delta) {
  // The sum is taken in 64 bits so that an extreme delta clamps to 0 or 32 instead of overflowing.
  const int32_t next = ClampAlpha(int64_t(alpha) + delta);
  if (next == alpha) return 0;
  Invalidate();
  alpha = next;
  return 1;
}

// While dirty is set, further changes mark nothing more. The first call therefore has to come
// before the box changes, since it is the one that reports the old place. A sprite without a layer
// still becomes dirty.
void Sprite::Invalidate() {
  if (layer != nullptr && dirty == 0) layer->InvalidateSprite(this);
  dirty = 1;
}

void Sprite::SetAnimation(const char* name) {
  int found = -1;
  const int count = def != nullptr ? def->AnimationCount() : 0;
  for (int i = 0; i < count && found < 0; ++i) {
    if (EqualNoCase(def->AnimationAt(i).name, name)) found = i;
  }
  // An unknown name cancels whatever was queued, while the running animation goes on.
  if (found < 0) {
    animNext = -1;
    return;
  }
  const SpriteAnimation& a = def->AnimationAt(found);
  // A running animation is not cut off: the new one waits for the end of the current pass and
  // replaces any queued earlier.
  if (animCur >= 0) {
    animNext = int16_t(found);
    nextDelay = Ticks(a.delay);
    return;
  }
  animCur = int16_t(found);
  animNext = -1;
  // Phases are 0 intro, 1 loop, 2 outro and 3 nothing left; playing starts at the first string
  // that exists.
  animPhase = a.intro != nullptr ? 0 : a.loop != nullptr ? 1 : 2;
  animPos = 0;
  animWait = 0;
}

// Shows the frame of the letter at animPos and steps on; true when the
// string has more letters.
bool Sprite::ShowLetter(const char* frames) {
  // 'A' is frame 0 and 'D' frame 3. '@' comes out as -1, which SetFrame takes as a random frame;
  // letters beyond the last frame keep the current picture.
  SetFrame(int32_t(uint8_t(frames[animPos])) - 'A');
  ++animPos;
  return frames[animPos] != '\0';
}

void Sprite::SwitchToQueued() {
  // With nothing queued animNext is -1, so this also serves to stop the animation.
  animCur = animNext;
  animNext = -1;
  animPhase = 0;
  animPos = 0;
  animWait = nextDelay;
}

// The end of an intro or loop pass with an animation queued: its outro
// first, when there is one.
void Sprite::FinishPass(bool hasOutro) {
  if (hasOutro) {
    animPhase = 2;
    animPos = 0;
  } else {
    SwitchToQueued();
  }
}

void Sprite::Animate() {
  if (def == nullptr || animCur < 0 || animCur >= def->AnimationCount()) return;
  // A delay of 2 uses up two calls before the next letter, so each letter stays for three calls.
  if (animWait > 0) {
    --animWait;
    return;
  }
  const SpriteAnimation& a = def->AnimationAt(animCur);
  // The tests run in this order so that several missing strings are skipped within one call. Intro
  // "AB" with loop "CD" shows frames 0, 1, 2, 3, 2, 3 and so on until another animation is queued.
  if (animPhase == 0 && a.intro == nullptr) animPhase = 1;
  if (animPhase == 1 && a.loop == nullptr) animPhase = 2;
  if (animPhase == 2 && a.outro == nullptr) animPhase = 3;
  const bool queued = animNext >= 0;
  if (animPhase == 3) {
    SwitchToQueued();
    return;
  }
  if (animPhase == 0) {
    if (!ShowLetter(a.intro)) {
      if (queued) {
        FinishPass(a.outro != nullptr);
      } else {
        animPhase = 1;
        animPos = 0;
      }
    }
  } else if (animPhase == 1) {
    if (!ShowLetter(a.loop)) {
      if (queued) FinishPass(a.outro != nullptr);
      else animPos = 0;
    }
  } else if (!ShowLetter(a.outro)) {
    if (queued) SwitchToQueued();
    else animCur = -1;
  }
  // animCur may have just switched or ended. After a switch, the letter now showing is held for
  // the new animation's delay.
  if (animCur >= 0 && animCur < def->AnimationCount()) {
    animWait = Ticks(def->AnimationAt(animCur).delay);
  }
}

void Sprite::GetBounds(Rect* out, int32_t offX, int32_t offY) const {
  int32_t x0 = x - offX, y0 = y - offY;
  const uint32_t mode = flags & SpriteFlags::RZ_MASK;
  int32_t bw = w, bh = h;
  if (mode == SpriteFlags::RZ_NONE || mode == SpriteFlags::RZ_ZOOMED ||
      mode == SpriteFlags::RZ_HQZOOMED) {
    if (mode != SpriteFlags::RZ_NONE) {
      // Width 10 at zoom 1536 gives 15 + 2 = 17. Centred at 100, PlaceAxis makes that 18 from 91,
      // so the box ends at 109, exclusive.
      bw = Zoomed(w, zoom) + 2;
      bh = Zoomed(h, zoom) + 2;
    }
    PlaceAxis(HorizontalAnchor(flags), &x0, &bw);
    PlaceAxis(VerticalAnchor(flags), &y0, &bh);
    *out = Rect{x0, y0, x0 + bw, y0 + bh};
    return;
  }
  // Turned sprites: the box the rotating blitter draws in, centred on the
  // position, with a margin.
  const Rect turned = RotatedBox(w, h, rotation, zoom);
  *out = Rect{x0 + turned.left - kRotatedMargin, y0 + turned.top - kRotatedMargin,
              x0 + turned.right + kRotatedMargin, y0 + turned.bottom + kRotatedMargin};
}

bool Sprite::HitTestBox(int32_t px, int32_t py, int32_t offX, int32_t offY) const {
  Rect box;
  GetBounds(&box, offX, offY);
  return box.left <= px && px < box.right && box.top <= py && py < box.bottom;
}

// Frame column and row 0 in the caller's coordinates, as the 1:1 blitter
// places them.
void Sprite::FrameOrigin(int32_t* fx, int32_t* fy) const {
  *fx = int32_t(DrawnStart(HorizontalAnchor(flags), x, w));
  *fy = int32_t(DrawnStart(VerticalAnchor(flags), y, h));
}

bool Sprite::HitTestPixel(int32_t px, int32_t py, int32_t offX, int32_t offY) const {
  if (!HitTestBox(px, py, offX, offY)) return false;
  // Zoomed and turned sprites are not tested by pixel: any point in their box is a hit.
  if ((flags & SpriteFlags::RZ_MASK) != SpriteFlags::RZ_NONE) return true;
  const Bitmap* b = GetBitmap();
  if (b == nullptr) return false;
  int32_t fx, fy;
  FrameOrigin(&fx, &fy);
  // The frame origin is in layer coordinates, so the view offset is added back to the point.
  const int32_t col = px + offX - fx, row = py + offY - fy;
  // Dividing the pixel offset by the width gives the frame's first row: 1536 / 32 = 48.
  const int32_t bitmapRow = int32_t(frameOffset / uint32_t(b->width > 0 ? b->width : 1)) + row;
  // The box can be a pixel larger than the frame when centred, so a point inside it may still miss
  // the frame.
  if (col < 0 || col >= w || col >= b->width || row < 0 || row >= h) return false;
  if (bitmapRow < 0 || bitmapRow >= b->height) return false;
  // Only the key colour counts as a hole; the alpha plane is not consulted.
  return b->PixelAt(col, bitmapRow) != kKeyColor;
}

void Sprite::DrawOver(Sprite* dst, const Sprite* src) { Composite(dst, src, false); }

void Sprite::DrawOverKeyed(Sprite* dst, const Sprite* src) { Composite(dst, src, true); }

// Lays the current frames of both sprites corner on corner, ignoring their positions, and writes
// into dst's bitmap in place. Every sprite sharing that bitmap changes unless dst was made unique
// first, and nothing is invalidated here.
void Sprite::Composite(Sprite* dst, const Sprite* src, bool keyed) {
  Bitmap* db = dst != nullptr ? dst->GetBitmap() : nullptr;
  const Bitmap* sb = src != nullptr ? src->GetBitmap() : nullptr;
  if (db == nullptr || sb == nullptr || db->width <= 0 || sb->width <= 0) return;
  const int32_t dRow0 = int32_t(dst->frameOffset / uint32_t(db->width));
  const int32_t sRow0 = int32_t(src->frameOffset / uint32_t(sb->width));
  int32_t cols = dst->w < src->w ? dst->w : src->w;
  int32_t rows = dst->h < src->h ? dst->h : src->h;
  if (cols > db->width) cols = db->width;
  if (cols > sb->width) cols = sb->width;
  // Rows are limited to what lies below each frame's start; a result of 0 or less draws nothing.
  if (rows > db->height - dRow0) rows = db->height - dRow0;
  if (rows > sb->height - sRow0) rows = sb->height - sRow0;
  for (int32_t r = 0; r < rows; ++r) {
    uint16_t* dp = db->Row(dRow0 + r);
    uint8_t* dap = db->AlphaRow(dRow0 + r);
    const uint16_t* sp = sb->Row(sRow0 + r);
    const uint8_t* sap = sb->AlphaRow(sRow0 + r);
    for (int32_t c = 0; c < cols; ++c) {
      // An alpha plane takes precedence over the key colour. Without one, key pixels are skipped
      // only in keyed mode and are otherwise copied as opaque.
      MixPixel(dp + c, dap != nullptr ? dap + c : nullptr, sp[c],
               sap != nullptr ? sap[c] : (keyed && sp[c] == kKeyColor) ? 0 : kOpaqueAlpha);
    }
  }
}
