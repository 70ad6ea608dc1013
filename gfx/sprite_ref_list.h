// SpriteRefList: a list of sprite references, each with four words that
// belong to the list's user (map levels and screens keep their own data
// there). It owns neither the sprites nor their layer: empty or delete it
// before the layer deletes the sprites it names, or use
// Layer::DeleteSpriteList. Hit tests scan from the last record.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class Sprite;

struct SpriteRef {
  Sprite* sprite;
  uint32_t a, b, c, d;
};

class SpriteRefList : public HeapObject {
 public:
  // Hit-test candidates: a box or a diamond bit is needed; the pixel bit
  // refines a box.
  static constexpr uint32_t kHitBox = 0x40000000;
  static constexpr uint32_t kHitPixel = 0x20000000;
  static constexpr uint32_t kHitDiamond = 0x10000000;
  static constexpr int32_t kNearby = 20;  // proximity slack of the precise test

  SpriteRefList() = default;
  SpriteRefList(const SpriteRefList&) = delete;
  SpriteRefList& operator=(const SpriteRefList&) = delete;
  ~SpriteRefList();

  int Add(Sprite* sprite, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  int AppendRecord(const SpriteRef& record);  // copied whole; returns its index
  int Count() const { return count_; }
  // Null for an index outside the list.
  SpriteRef* At(int i) const;
  // Moves the records behind i down; the sprite is not deleted.
  void RemoveAt(int i);

  // The last-added candidate whose box (placed by the reference's layer
  // position) holds (x, y); the reference itself is never hit.
  Sprite* HitTest(int32_t x, int32_t y, const Sprite* reference) const;
  // The same scan, rejecting far sprites first, then by diamond, pixel or
  // box as each sprite's hit bits say.
  Sprite* HitTestPrecise(int32_t x, int32_t y, const Sprite* reference) const;

  void SetFlagsAll(uint32_t mask);
  void ClearFlagsAll(uint32_t mask);
  void SetAlphaAll(int32_t a);
  int AddAlphaAll(int32_t delta);  // 1 when any sprite changed
  // The same frame on every sprite (frames a sprite lacks are ignored).
  void SetFrameAll(int32_t frame);

 private:
  SpriteRef* data_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};
