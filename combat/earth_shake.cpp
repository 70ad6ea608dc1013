/*
 * Jolts a layer's sprites around the positions copied at construction. Shake and Calm both work
 * from those copies, so offsets do not add up over frames, and Calm shrinks the size until Restore
 * puts everything back. The saved sprite pointers are borrowed: Forget has to run before such a
 * sprite is deleted, or a later move touches freed memory.
 */
#include "combat/earth_shake.h"

#include "combat/divide.h"
#include "engine/heap.h"
#include "engine/random.h"
#include "gfx/layer.h"
#include "gfx/sprite.h"

EarthShake::EarthShake(const Layer* layer, int32_t size) : size_(size) {
  count_ = layer != nullptr ? layer->Count() : 0;
  if (count_ == 0) return;
  places_ = static_cast<Place*>(MemAlloc(sizeof(Place) * size_t(count_)));
  for (int32_t i = 0; i < count_; ++i) {
    Sprite* s = layer->At(i);
    places_[i] = Place{s, s->x, s->y, s->z};
  }
}

EarthShake::~EarthShake() { MemFree(places_); }

int32_t EarthShake::Offset() const {
  // With size 3, a Rand() of 7 gives 7 mod 6 - 3 = -2. A size of 0 would divide by zero, so Shake
  // and Calm rule it out first.
  const int64_t span = 2 * int64_t(size_);
  return Saturate32(int64_t(Rand()) % span - size_);
}

void EarthShake::MoveTo(const Place& place, int32_t dx, int32_t dy) {
  if (place.sprite == nullptr) return;
  moved_ = true;
  place.sprite->SetPos(Saturate32(int64_t(place.x) + dx), Saturate32(int64_t(place.y) + dy), place.z);
}

void EarthShake::Shake() {
  if (size_ <= 0) return;
  for (int32_t i = 0; i < count_; ++i) {
    // Drawn for forgotten sprites too, so the number of Rand calls depends on count_ alone.
    const int32_t dx = Offset();
    const int32_t dy = Offset();
    MoveTo(places_[i], dx, dy);
  }
}

bool EarthShake::Calm() {
  if (size_ <= 0) return true;
  // From size 3, two calls shake at sizes 2 and 1 and the third restores.
  --size_;
  if (size_ == 0) {
    Restore();
    return true;
  }
  const int32_t dx = Offset();
  const int32_t dy = Offset();
  for (int32_t i = 0; i < count_; ++i) MoveTo(places_[i], dx, dy);
  return false;
}

void EarthShake::Restore() {
  if (!moved_) return;  // what never moved may have been placed by others since
  for (int32_t i = 0; i < count_; ++i) MoveTo(places_[i], 0, 0);
}

void EarthShake::Forget(const Sprite* sprite) {
  for (int32_t i = 0; i < count_; ++i) {
    if (places_[i].sprite == sprite) places_[i].sprite = nullptr;
  }
}
