// Sprite: one placed, animated instance of a sprite definition: position and
// depth in its Layer, a frame of the definition's bitmap, alpha (0..32, 32
// opaque), zoom (1024 = 100 %), rotation (16.16 degrees), flags, and the
// sequencer that plays the definition's animations. Owned by its Layer, or
// by its creator while in none. Change operations return at once when the
// value does not change, else report the old box to the layer before they
// store; a dirty sprite reports nothing more until the layer collects it.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"
#include "gfx/rect.h"

class Bitmap;
class Layer;
class SpriteDef;

// Given as a coordinate, keeps the current value.
constexpr int32_t kKeepCoord = 87654321;
// The zoom of a sprite drawn at its own size (100 %).
constexpr int32_t kUnzoomed = 1024;

// SetPosAligned modes: the low nibble aligns x, the high nibble y, within
// the layer.
enum AlignMode : uint32_t {
  kAlignHCenter = 0x2,
  kAlignRight = 0x3,
  kAlignVCenter = 0x20,
  kAlignBottom = 0x40,
};

class Sprite : public HeapObject {
 public:
  Sprite();
  // A second copy of other's definition (Assign); in no layer.
  Sprite(const Sprite& other);
  Sprite& operator=(const Sprite&) = delete;
  // Releases the definition; leaves its layer's list when still in one.
  virtual ~Sprite();

  // Binding. Every binding drops the animation state of the old definition.
  void ResetFromDef();
  void Assign(const Sprite& other);
  // The definition of a .spr file from the cache; 0 (and no definition) when
  // none is obtained. Keeps the position.
  int Load(const char* name, bool mandatory);
  // A new unnamed one-frame definition around bitmap; a reference to the
  // bitmap is added.
  void SetBitmap(Bitmap* bitmap);
  // A new unnamed definition over a bitmap file; 0 (and no definition) when
  // the file is missing and not mandatory.
  int BindBitmapFile(const char* name, bool mandatory);
  // BindBitmapFile (mandatory); flags other than 0 become the sprite's and
  // the definition's; the position is stored without invalidating.
  void LoadBitmapFile(const char* name, int32_t x, int32_t y, int32_t z, uint32_t flags);
  // A blank w x h RGB565 bitmap without alpha that only this sprite's
  // definition references; the pixels are not cleared.
  void CreateBitmap(int32_t w, int32_t h, bool banded);
  // Private copies of the definition and its bitmap, before painting on them.
  void MakeUnique();

  // Changes.
  // kKeepCoord keeps a coordinate; returns kKeepCoord when nothing changed,
  // else 0. A new depth re-sorts the sprite in its layer (after equal ones).
  int32_t SetPos(int32_t x, int32_t y, int32_t z);
  // Invalidates first, even when the position stays, then SetPos with the
  // coordinates aligned within the layer (AlignMode).
  void SetPosAligned(uint32_t mode, int32_t x, int32_t y);
  // -1 picks a random frame; frames outside the definition are ignored.
  void SetFrame(int32_t n);
  void SetRotation(int32_t angle);
  void SetZoom(int32_t zoom);
  void SetVisible(int visible);
  void SetFlags(uint32_t mask);
  void ClearFlags(uint32_t mask);
  void SetFlagsRaw(uint32_t value) { flags = value; }
  // Alpha is kept within 0..32.
  void SetAlpha(int32_t a);
  // 1 when the alpha changed, else 0.
  int AddAlpha(int32_t delta);
  void Invalidate();

  // Animation: SetAnimation starts the named animation at once, or queues it
  // behind the playing one; Animate is one logic tick.
  void SetAnimation(const char* name);
  void Animate();

  // Geometry in the caller's coordinates: offX and offY are subtracted from
  // the sprite's position (layer origin minus layer position).
  void GetBounds(Rect* out, int32_t offX, int32_t offY) const;
  bool HitTestBox(int32_t px, int32_t py, int32_t offX, int32_t offY) const;
  // Inside the box, and for an unscaled sprite over a frame pixel that is
  // not the key colour.
  bool HitTestPixel(int32_t px, int32_t py, int32_t offX, int32_t offY) const;

  // Composites src's current frame over dst's, pixel by pixel with both
  // alphas, into dst's own bitmap (make it unique first). A bitmap without
  // alpha plane counts as opaque everywhere; only the area both frames
  // cover is touched.
  static void DrawOver(Sprite* dst, const Sprite* src);
  // DrawOver for parts drawn with a key: a source without alpha plane is
  // clear where it is 0xF81F and opaque elsewhere (a source with one is
  // drawn by its alpha, as DrawOver does).
  static void DrawOverKeyed(Sprite* dst, const Sprite* src);

  Bitmap* GetBitmap() const;
  int32_t FrameCount() const;  // 1 for a single image, 0 without a bitmap

  SpriteDef* def = nullptr;
  uint32_t flags = 0;
  int32_t x = 0, y = 0, z = 0;
  int32_t w = 0, h = 0;
  int32_t alpha = 32;
  int32_t frame = 0;
  int32_t rotation = 0;
  int32_t zoom = kUnzoomed;
  uint32_t frameOffset = 0;  // first pixel of the frame: frame x frame height x width
  uint8_t dirty = 0;
  int16_t animCur = -1;
  int16_t animNext = -1;
  uint8_t animPhase = 0;  // 0 intro, 1 loop, 2 outro, 3 switch to the queued one
  int16_t animPos = 0;
  int16_t animWait = 0;
  int16_t nextDelay = 0;
  Layer* layer = nullptr;  // not owned

 private:
  void ReleaseDef();
  void ClearAnimation();
  void BindUnnamedDef(SpriteDef* def, Bitmap* bitmap);
  // Frame height when the definition cuts its bitmap into frames, else 0.
  int32_t StripeHeight() const;
  bool ShowLetter(const char* frames);
  void SwitchToQueued();
  void FinishPass(bool hasOutro);
  void FrameOrigin(int32_t* fx, int32_t* fy) const;
  static void Composite(Sprite* dst, const Sprite* src, bool keyed);
};

// A sprite over a bitmap file cut into frames of frameHeight rows; flags
// become the sprite's and the definition's.
Sprite* NewStripedBitmapSprite(const char* name, uint32_t flags, int32_t frameHeight);
