// EarthShake: the places an EARTHSHAKE cue saved, one {sprite, x, y, depth}
// per sprite of the reference layer as it was when the cue started, in
// list order. Shaking and restoring go by sprite, not by list index, so a
// layer that re-sorts (the fighters swap depths every move), grows or loses
// sprites meanwhile is handled: later sprites are not shaken, a forgotten
// sprite is skipped. Offsets come from the runtime's Rand. Owned by its cue.
#pragma once

#include <cstdint>

#include "engine/heap_object.h"

class Layer;
class Sprite;

class EarthShake : public HeapObject {
 public:
  EarthShake(const Layer* layer, int32_t size);
  EarthShake(const EarthShake&) = delete;
  EarthShake& operator=(const EarthShake&) = delete;
  ~EarthShake();

  // Running: every sprite at its saved place plus an offset of its own,
  // each axis rand() mod (2 size) - size. A size of 0 or less shakes nothing.
  void Shake();
  // Finishing, one step: the size drops by 1; while above 0 one offset
  // moves all sprites, at 0 they are back at their saved places and true
  // is returned (the cue is done). A size that never shook ends at once.
  bool Calm();
  // Every sprite back at its saved place, once any was moved.
  void Restore();
  // The sprite is being deleted: never touched again.
  void Forget(const Sprite* sprite);

  int32_t Size() const { return size_; }
  int32_t Count() const { return count_; }

 private:
  struct Place {
    Sprite* sprite;
    int32_t x, y, z;
  };
  int32_t Offset() const;
  void MoveTo(const Place& place, int32_t dx, int32_t dy);

  Place* places_ = nullptr;
  int32_t count_ = 0;
  int32_t size_;
  bool moved_ = false;
};
