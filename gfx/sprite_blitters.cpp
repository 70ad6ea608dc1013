/*
 * Finds the function that draws a sprite by looking up its resize field in one of two route
 * tables, one for the screen and one for off-screen drawing. A route names a member of
 * gSpriteBlitters, not a function, so the pointer is read at each call and a table swapped at run
 * time takes effect at once. The screen lookup may replace the routed blitter with the plain one;
 * a field without a route gives null in both.
 */
#include "gfx/sprite_blitters.h"

#include <cstddef>

#include "gfx/sprite_blit.h"
#include "gfx/sprite_blit_rotated.h"
#include "gfx/sprite_blit_scaled.h"
#include "gfx/sprite.h"
#include "gfx/sprite_flags.h"

namespace {
constexpr uint32_t kAnchorMask = 0xF000000;

struct Route {
  uint32_t resize;
  SpriteBlitter SpriteBlitters::*blitter;
  bool plainNeedsNoRotation;  // the GRAB_CENTER shortcut also needs rotation 0
};

constexpr Route kScreenRoutes[] = {
    {SpriteFlags::RZ_NONE, &SpriteBlitters::plain, false},
    {SpriteFlags::RZ_ZOOMED, &SpriteBlitters::scaled, false},
    {SpriteFlags::RZ_HQZOOMED, &SpriteBlitters::smooth, false},
    {SpriteFlags::RZ_ROTOZOOMED, &SpriteBlitters::rotated, true},
};

// Off-screen composition draws high-quality zoomed sprites too, with their
// own blitter, so a picture built in a bitmap matches the one on screen.
constexpr Route kOffscreenRoutes[] = {
    {SpriteFlags::RZ_NONE, &SpriteBlitters::plain, false},
    {SpriteFlags::RZ_ZOOMED, &SpriteBlitters::scaled, false},
    {SpriteFlags::RZ_HQZOOMED, &SpriteBlitters::smooth, false},
    {SpriteFlags::RZ_ROTOZOOMED, &SpriteBlitters::rotated, false},
};

template <size_t N>
const Route* FindRoute(const Route (&routes)[N], uint32_t flags) {
  for (const Route& route : routes) {
    // The whole field is compared, not single bits: RZ_ZOOMED and RZ_ROTOZOOMED set together give
    // 0x300, which matches no route.
    if (route.resize == (flags & SpriteFlags::RZ_MASK)) return &route;
  }
  return nullptr;
}
}  // namespace

SpriteBlitters DefaultSpriteBlitters() {
  return SpriteBlitters{SpriteBlit, SpriteBlitScaled, SpriteBlitSmooth, SpriteBlitRotated};
}

SpriteBlitters gSpriteBlitters = {SpriteBlit, SpriteBlitScaled, SpriteBlitSmooth,
                                  SpriteBlitRotated};

SpriteBlitter ScreenBlitterFor(uint32_t flags, int32_t zoom, int32_t rotation) {
  const Route* route = FindRoute(kScreenRoutes, flags);
  if (route == nullptr) return nullptr;
  // Rotation counts for RZ_ROTOZOOMED alone. The anchor must equal GRAB_CENTER exactly, so
  // 0xD000000, which adds GRAB_BOTTOM, keeps the routed blitter.
  const bool asIs = zoom == kUnzoomed && (flags & kAnchorMask) == SpriteFlags::GRAB_CENTER &&
                    (!route->plainNeedsNoRotation || rotation == 0);
  return asIs ? gSpriteBlitters.plain : gSpriteBlitters.*route->blitter;
}

SpriteBlitter OffscreenBlitterFor(uint32_t flags) {
  const Route* route = FindRoute(kOffscreenRoutes, flags);
  return route == nullptr ? nullptr : gSpriteBlitters.*route->blitter;
}
