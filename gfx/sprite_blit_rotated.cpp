#include "gfx/sprite_blit_rotated.h"

#include "engine/fixed_math.h"
#include "engine/heap.h"
#include "gfx/blit_rule.h"
#include "gfx/blit_source.h"

using namespace SpriteFlags;

namespace {
constexpr int64_t kOne = 65536;        // 16.16
constexpr int32_t kMaxSide = 65536;    // keeps every product below within 64 bits
constexpr int64_t kFar = int64_t(1) << 29;  // "everywhere", still safe to add to
constexpr int32_t kStackRows = 128;

// Source steps per target pixel, 16.16: one pixel right moves the source
// position by (ux, vx), one pixel down by (uy, vy).
struct Sampling {
  int64_t ux, uy, vx, vy;
};

// zoom > 0. The inverse zoom is 8.8 (256 at 100 %).
Sampling SamplingFor(int32_t rotation, int32_t zoom) {
  const int64_t iz = (67108864u / uint32_t(zoom)) >> 8;
  const int32_t quarter = int32_t(int64_t(rotation) + kFixQuarterTurn);
  return Sampling{(FixCos(rotation) / 256) * iz, (FixCos(quarter) / 256) * iz,
                  (FixSin(rotation) / 256) * iz, (FixSin(quarter) / 256) * iz};
}

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  const int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }
int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The steps k >= 0 along a row for which -limit < start + k x step < limit,
// as [from, to).
struct Run {
  int64_t from, to;
};
Run OpenRun(int64_t start, int64_t step, int64_t limit) {
  if (step == 0) return (-limit < start && start < limit) ? Run{0, INT64_MAX} : Run{0, 0};
  if (step < 0) {
    start = -start;
    step = -step;
  }
  return Run{FloorDiv(-limit - start, step) + 1, CeilDiv(limit - start, step)};
}

// Source offsets from the frame's centre are inside when their truncated
// values lie strictly within the half sizes: -hw < trunc(u) < hw, that is
// -hw x 65536 < u < hw x 65536.
struct Inside {
  int32_t hw, hh;
  int64_t LimitU() const { return hw * kOne; }
  int64_t LimitV() const { return hh * kOne; }
};

Inside InsideFor(int32_t w, int32_t h) {
  return Inside{int32_t(Clamp(w, 0, kMaxSide)) / 2, int32_t(Clamp(h, 0, kMaxSide)) / 2};
}

// Bounds of the target offsets whose source lies inside: the corners of the
// open parallelogram that the sampling maps onto the frame, found by
// inverting the sampling. Exact, so no pixel the inside test accepts is cut
// off, at any angle or zoom.
Rect InsideBounds(const Sampling& m, const Inside& in) {
  if (in.hw == 0 || in.hh == 0) return Rect{0, 0, 0, 0};
  int64_t det = m.ux * m.vy - m.uy * m.vx;
  if (det == 0) return Rect{-kFar, -kFar, kFar, kFar};  // every pixel samples one line
  const int sign = det < 0 ? -1 : 1;
  det *= sign;
  int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    const int64_t u = (i & 1) ? in.LimitU() : -in.LimitU();
    const int64_t v = (i & 2) ? in.LimitV() : -in.LimitV();
    const int64_t x = sign * (m.vy * u - m.uy * v), y = sign * (m.ux * v - m.vx * u);
    if (i == 0 || x < minX) minX = x;
    if (i == 0 || x > maxX) maxX = x;
    if (i == 0 || y < minY) minY = y;
    if (i == 0 || y > maxY) maxY = y;
  }
  // Strictly inside: the first whole pixel past the low corner, up to the
  // last one before the high corner.
  return Rect{int32_t(Clamp(FloorDiv(minX, det) + 1, -kFar, kFar)),
              int32_t(Clamp(FloorDiv(minY, det) + 1, -kFar, kFar)),
              int32_t(Clamp(CeilDiv(maxX, det), -kFar, kFar)),
              int32_t(Clamp(CeilDiv(maxY, det), -kFar, kFar))};
}

// Row addresses of the frame, looked up per pixel: banded bitmaps keep rows
// in bands. On the stack for small frames.
class FrameRows {
 public:
  FrameRows(const BlitSource& src, bool withAlpha) {
    if (src.h > kStackRows) {
      pixels_ = static_cast<const uint16_t**>(MemAlloc(sizeof(uint16_t*) * size_t(src.h)));
      alpha_ = static_cast<const uint8_t**>(MemAlloc(sizeof(uint8_t*) * size_t(src.h)));
      owned_ = true;
    }
    for (int32_t r = 0; r < src.h; ++r) {
      pixels_[r] = src.Row(r);
      alpha_[r] = withAlpha ? src.AlphaRow(r) : nullptr;
    }
  }
  FrameRows(const FrameRows&) = delete;
  FrameRows& operator=(const FrameRows&) = delete;
  ~FrameRows() {
    if (owned_) {
      MemFree(pixels_);
      MemFree(alpha_);
    }
  }
  const uint16_t* const* pixels() const { return pixels_; }
  const uint8_t* const* alpha() const { return alpha_; }

 private:
  const uint16_t* stackPixels_[kStackRows];
  const uint8_t* stackAlpha_[kStackRows];
  const uint16_t** pixels_ = stackPixels_;
  const uint8_t** alpha_ = stackAlpha_;
  bool owned_ = false;
};

struct Turned {
  BlitArea area;
  int64_t cx, cy;
  Sampling m;
  Inside in;
  uint32_t layerAlpha;
};

template <uint32_t kMode>
void DrawTurned(const DrawTarget* target, const Turned& t, const FrameRows& rows) {
  using Rule = BlitRule<kMode>;
  const uint16_t* const* px = rows.pixels();
  const uint8_t* const* al = rows.alpha();
  const int32_t n = t.area.right - t.area.left;
  const int64_t dx = t.area.left - t.cx, dy = t.area.top - t.cy;
  int64_t rowU = t.m.ux * dx + t.m.uy * dy, rowV = t.m.vx * dx + t.m.vy * dy;
  for (int32_t y = t.area.top; y < t.area.bottom; ++y, rowU += t.m.uy, rowV += t.m.vy) {
    // The inside pixels of a row are one run; find its ends at once.
    const Run ru = OpenRun(rowU, t.m.ux, t.in.LimitU());
    const Run rv = OpenRun(rowV, t.m.vx, t.in.LimitV());
    const int64_t from = Clamp(ru.from > rv.from ? ru.from : rv.from, 0, n);
    const int64_t to = Clamp(ru.to < rv.to ? ru.to : rv.to, 0, n);
    if (to <= from) continue;
    uint16_t* d = TargetRow(target, y) + t.area.left;
    int64_t u = rowU + from * t.m.ux, v = rowV + from * t.m.vx;
    for (int64_t k = from; k < to; ++k, u += t.m.ux, v += t.m.vx) {
      // Truncation toward zero, as the inside test counts.
      const int32_t col = int32_t(u / kOne) + t.in.hw, row = int32_t(v / kOne) + t.in.hh;
      Rule::Apply(d + k, px[row][col], Rule::kPixel ? al[row][col] : 0, t.layerAlpha);
    }
  }
}

using TurnedFn = void (*)(const DrawTarget*, const Turned&, const FrameRows&);
struct TurnedMode {
  uint32_t mode;
  TurnedFn draw;
};
template <uint32_t kMode>
constexpr TurnedMode Mode() {
  return TurnedMode{kMode, DrawTurned<kMode>};
}

constexpr uint32_t L = ALPHA_LAYER, P = ALPHA_PIXEL, K = TRANS_COLOR;
constexpr TurnedMode kTurnedModes[] = {
    Mode<0>(),         Mode<L>(),           Mode<P>(),
    Mode<L | P>(),     Mode<K | L>(),       Mode<K | P>(),
    Mode<K | L | P>(), Mode<BLT_LIGHTEN>(), Mode<BLT_LIGHTEN | P>(),
};

TurnedFn TurnedFor(uint32_t mode) {
  for (const TurnedMode& m : kTurnedModes) {
    if (m.mode == mode) return m.draw;
  }
  return nullptr;
}
}  // namespace

void SpriteBlitRotated(Layer*, const DrawTarget* target, Sprite* sprite, const BlitClip* clip) {
  BlitSource src;
  if (!OpenBlitSource(sprite, target, &src)) return;
  const uint32_t mode = BlendModeOf(sprite);
  const TurnedFn draw = TurnedFor(mode);
  if (draw == nullptr || sprite->zoom <= 0) return;  // zoom 0 (or less) draws nothing
  Turned t;
  t.cx = int64_t(sprite->x) - clip->offsetX;
  t.cy = int64_t(sprite->y) - clip->offsetY;
  t.m = SamplingFor(sprite->rotation, sprite->zoom);
  t.in = InsideFor(src.w, src.h);
  t.layerAlpha = LayerAlphaOf(sprite);
  const Rect box = InsideBounds(t.m, t.in);
  if (!ClipToArea(t.cx + box.left, t.cy + box.top, int64_t(box.right) - box.left,
                  int64_t(box.bottom) - box.top, clip, &t.area)) {
    return;
  }
  const FrameRows rows(src, (mode & ALPHA_PIXEL) != 0);
  draw(target, t, rows);
}

Rect RotatedBox(int32_t w, int32_t h, int32_t rotation, int32_t zoom) {
  if (zoom <= 0) return Rect{0, 0, 0, 0};
  return InsideBounds(SamplingFor(rotation, zoom), InsideFor(w, h));
}
