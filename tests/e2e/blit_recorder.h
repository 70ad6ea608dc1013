// Watches what the layers draw on screen during a run: every sprite handed
// to a blitter for the current application's back buffer is recorded once
// per rendered frame (the frame counter, the file of its definition, its
// position and alpha, the launcher's clock), and every sprite is drawn by
// the real blitter (forms composing their texts into bitmaps are not
// recorded). Installed for the recorder's lifetime.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/application.h"
#include "gfx/draw_target.h"
#include "gfx/render_frame.h"
#include "gfx/sprite.h"
#include "gfx/sprite_blitters.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/resource_caches.h"
#include "gfx/vt_palm_surface.h"
#include "host/clock.h"

struct BlitRecord {
  uint32_t frame;
  std::string file;  // "" for a definition made in code
  int32_t x, y, w, alpha;
  uint32_t clockMs;
};

class BlitRecorder {
 public:
  explicit BlitRecorder(host::Clock& clock) : clock_(clock), saved_(gSpriteBlitters) {
    active_ = this;
    gSpriteBlitters = {Record<0>, Record<1>, Record<2>, Record<3>};
  }
  ~BlitRecorder() {
    gSpriteBlitters = saved_;
    active_ = nullptr;
  }
  BlitRecorder(const BlitRecorder&) = delete;
  BlitRecorder& operator=(const BlitRecorder&) = delete;

  const std::vector<BlitRecord>& records() const { return records_; }

  // The records of one file, in order.
  std::vector<BlitRecord> Of(const std::string& file) const {
    std::vector<BlitRecord> out;
    for (const BlitRecord& r : records_) {
      if (r.file == file) out.push_back(r);
    }
    return out;
  }

 private:
  static std::string FileOf(const Sprite* sprite) {
    if (gSpriteDefCache == nullptr) return "";
    for (int i = 0; i < gSpriteDefCache->Count(); ++i) {
      if (gSpriteDefCache->ObjectAt(i) == sprite->def) {
        const char* name = gSpriteDefCache->KeyAt(i)->name;
        return name ? name : "";
      }
    }
    return "";
  }

  void Note(const Sprite* sprite) {
    // A sprite is drawn once for every dirty rect it meets; one record a frame.
    if (!seen_.insert({FrameCounter, sprite}).second) return;
    records_.push_back({FrameCounter, FileOf(sprite), sprite->x, sprite->y, sprite->w,
                        sprite->alpha & 0xFF, clock_.NowMs()});
  }

  static bool OnScreen(const DrawTarget* target) {
    const VTPALMSURFACE* surface = gCurrentApp != nullptr ? gCurrentApp->Surface() : nullptr;
    return surface != nullptr && target->pixels == reinterpret_cast<const uint8_t*>(surface->GetBackBuffer());
  }

  template <int kIndex>
  static void Record(Layer* layer, const DrawTarget* target, Sprite* sprite, const BlitClip* clip) {
    if (OnScreen(target)) active_->Note(sprite);
    const SpriteBlitter real[] = {active_->saved_.plain, active_->saved_.scaled,
                                  active_->saved_.smooth, active_->saved_.rotated};
    real[kIndex](layer, target, sprite, clip);
  }

  static inline BlitRecorder* active_ = nullptr;
  host::Clock& clock_;
  SpriteBlitters saved_;
  std::vector<BlitRecord> records_;
  std::set<std::pair<uint32_t, const Sprite*>> seen_;
};
