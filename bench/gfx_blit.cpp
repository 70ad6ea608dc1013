// The sprite blitters against their nearest equivalents, in one program, on
// one 512 x 512 RGB565 destination with the whole destination as the clip:
// memcpy row by row (the floor for the plain copy), SDL2's software
// SDL_BlitSurface (copy, colour key with and without RLE, alpha-mod blend,
// per-pixel alpha, additive) and SDL_BlitScaled, and pixman (SRC, OVER with
// a solid mask, over_8888_0565, ADD, nearest and bilinear transforms).
// Sprites are 16 x 16, 32 x 48, 96 x 96 and 320 x 320: a disc on the key
// colour with an alpha plane falling off from its centre. The counter Mpx/s
// counts destination pixels written (for the scaled cases, of the zoomed
// picture).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/blit_clip.h"
#include "gfx/draw_target.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_blit.h"
#include "gfx/sprite_blit_rotated.h"
#include "gfx/sprite_blit_scaled.h"
#include "gfx/sprite_flags.h"
#include "host/bound_module.h"

#if VARNOLT_HAVE_SDL2
#include <SDL.h>
#endif
#if VARNOLT_HAVE_PIXMAN
#include <pixman.h>
#endif

using namespace SpriteFlags;

namespace {

constexpr int kDest = 512;
// The largest picture, 320 zoomed to 480, ends at 8 + 480 = 488, inside the 512 pixels. The memcpy
// case does no clipping of its own, so it relies on this.
constexpr int kAt = 8;            // the sprite's top left in the destination
constexpr int kZoom = 1536;       // 150 % for the scaled cases
// Full red and blue with no green in RGB565. Picture would need an x near the right edge and a y
// near the top to produce it, a corner outside the disc, so no pixel of the disc is taken for the
// key.
constexpr uint16_t kKey = 0xF81F;
// On the scale 0..32, so this is one half. The SDL and pixman cases rescale it to their own ranges
// to blend equally strongly.
constexpr uint8_t kLayerAlpha = 16;

// Zoom is a fraction of 1024 and adding 512 rounds to nearest. At kZoom, 16 gives 24, 32 gives 48
// and 320 gives 480.
int Zoomed(int size) { return (size * kZoom + 512) >> 10; }

// The sprite's pictures in every format the libraries take.
struct Picture {
  int w, h;
  std::vector<uint16_t> rgb565;   // the disc on the key colour
  std::vector<uint8_t> alpha;     // 0..32, 32 in the middle, 0 outside the disc
  std::vector<uint32_t> argb;     // non-premultiplied, alpha as 8 bits (SDL)
  std::vector<uint32_t> premul;   // premultiplied (pixman)

  // Fills all four formats from one pass so that the libraries draw the same shape. Width and
  // height must be at least 2, because half of each is used as a divisor below.
  Picture(int width, int height) : w(width), h(height) {
    const int n = w * h;
    rgb565.resize(size_t(n));
    alpha.resize(size_t(n));
    argb.resize(size_t(n));
    premul.resize(size_t(n));
    // Alpha falls from 32 in the middle to 0 on the edge of the inscribed
    // ellipse; outside it the picture is the key colour.
    const int cx = w / 2, cy = h / 2;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int i = y * w + x, dx = x - cx, dy = y - cy;
        // Squared distance from the centre, scaled per axis so that the ellipse's edge is 1024.
        // For a width of 16, dx = -4 on the middle row gives 16 * 1024 / 64 = 256, hence alpha 32
        // - 8 = 24.
        const int e = dx * dx * 1024 / (cx * cx) + dy * dy * 1024 / (cy * cy);  // 1024 on the edge
        // The last step inside the edge, e = 1023, still gives 32 - 31 = 1, so alpha 0 means
        // outside the disc and nothing else. The key colour below depends on that.
        const uint8_t a = uint8_t(e >= 1024 ? 0 : 32 - e / 32);
        const uint32_t r = uint32_t(x * 255 / w), g = uint32_t(y * 255 / h), b = uint32_t((x ^ y) & 0xFF);
        rgb565[size_t(i)] = a == 0 ? kKey : uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
        alpha[size_t(i)] = a;
        // Widens 0..32 to 0..255: 32 becomes 255, 16 becomes 127 and 1 becomes 7.
        const uint32_t a8 = a * 255 / 32;
        argb[size_t(i)] = a8 << 24 | r << 16 | g << 8 | b;
        // Pixman's OVER expects colours already multiplied by alpha. With a8 = 127, a red of 200
        // is stored as 200 * 127 / 255 = 99; outside the disc the whole word is 0.
        premul[size_t(i)] = a8 << 24 | (r * a8 / 255) << 16 | (g * a8 / 255) << 8 | (b * a8 / 255);
      }
    }
  }
};

// Rows are packed, 512 pixels or 1024 bytes each. The pixels are filled once per case and not
// restored between iterations, so each draw lands on the result of the one before.
struct Dest {
  std::vector<uint16_t> px = std::vector<uint16_t>(size_t(kDest) * kDest, 0x4208);
};

// Takes the pixels of one iteration; kIsRate divides the total by the elapsed time. For example,
// 9216 pixels (96 x 96) drawn 100000 times in 0.2 s reports 4608.
void Report(benchmark::State& state, int64_t pixels) {
  state.counters["Mpx/s"] =
      benchmark::Counter(double(state.iterations()) * double(pixels) / 1e6, benchmark::Counter::kIsRate);
}

// --- the engine --------------------------------------------------------

using Blitter = void (*)(Layer*, const DrawTarget*, Sprite*, const BlitClip*);

// A sprite over the picture (with its alpha plane) in the engine's heap, and
// the destination as a target. The memcpy floor copies this same bitmap into
// this same destination, so both read and write memory laid out alike.
struct Scene {
  // Declared first, so it is built before the constructor's body makes engine objects and
  // destroyed after the destructor's body has freed them.
  host::BoundModule module{64u << 20};
  Picture pic;
  // BM_Memcpy_Rows reads this bitmap's pixels after the constructor has released it to the cache,
  // so it relies on the sprite keeping the bitmap alive.
  Bitmap* bitmap;
  Sprite* sprite;
  Dest dest;
  DrawTarget target{};
  BlitClip clip{0, 0, 0, 0, kDest, kDest};

  explicit Scene(const benchmark::State& state) : pic(int(state.range(0)), int(state.range(1))) {
    // Must come before the first use of gBitmapCache below.
    CreateResourceCaches(nullptr);
    bitmap = Bitmap::Create(pic.w, pic.h, Bitmap::kWithAlpha);
    // One block copy for the whole picture, which requires bitmap rows without padding.
    // BM_Memcpy_Rows indexes them the same way, by y * w.
    std::memcpy(bitmap->pixels, pic.rgb565.data(), pic.rgb565.size() * 2);
    std::memcpy(bitmap->alpha, pic.alpha.data(), pic.alpha.size());
    gBitmapCache->AddUnnamed(bitmap);
    sprite = new Sprite();
    sprite->SetBitmap(bitmap);
    // Released only once the sprite has the bitmap; the reverse order could leave SetBitmap with a
    // freed one.
    gBitmapCache->Release(bitmap);
    target.bitsPerPixel = 16;
    target.xStep = 2;
    target.yStep = 2 * kDest;
    // Points into the vector's own storage, so dest.px must not be resized while the target is in
    // use.
    target.pixels = reinterpret_cast<uint8_t*>(dest.px.data());
  }
  ~Scene() {
    // The sprite goes first because it still refers to a bitmap held in the caches.
    delete sprite;
    DestroyResourceCaches();
  }
};

// Shared body of the engine cases: the blitter and the flags select the work, and a zoom of 1024
// means 100 %. The sprite is set up before the loop, so only the blit call is timed.
void Engine(benchmark::State& state, Blitter blit, uint32_t flags, int32_t zoom, int32_t rotation) {
  Scene scene(state);
  Sprite* s = scene.sprite;
  s->flags = flags;
  s->alpha = kLayerAlpha;
  s->zoom = zoom;
  s->rotation = rotation;
  const bool centred = rotation != 0;
  // A turned sprite is placed at (256, 256). A 320 x 320 picture turned by 30 degrees about that
  // point reaches about 219 pixels each way and still fits the destination.
  s->SetPos(centred ? kDest / 2 : kAt, centred ? kDest / 2 : kAt, 0);
  for (auto _ : state) {
    blit(nullptr, &scene.target, s, &scene.clip);
    // Makes the compiler treat the destination as read, so it cannot drop or merge the stores of
    // successive iterations.
    benchmark::ClobberMemory();
  }
  const Picture& pic = scene.pic;
  // Counts the full rectangle, key-coloured corners included, so that cases of one size share the
  // same pixel count. A 32 x 48 sprite at kZoom counts 48 * 72 = 3456.
  Report(state, zoom == 1024 ? int64_t(pic.w) * pic.h : int64_t(Zoomed(pic.w)) * Zoomed(pic.h));
}

void BM_Engine_Copy(benchmark::State& s) { Engine(s, SpriteBlit, 0, 1024, 0); }
void BM_Engine_Key(benchmark::State& s) { Engine(s, SpriteBlit, TRANS_COLOR, 1024, 0); }
void BM_Engine_LayerAlpha(benchmark::State& s) { Engine(s, SpriteBlit, ALPHA_LAYER, 1024, 0); }
void BM_Engine_KeyLayerAlpha(benchmark::State& s) {
  Engine(s, SpriteBlit, TRANS_COLOR | ALPHA_LAYER, 1024, 0);
}
void BM_Engine_PixelAlpha(benchmark::State& s) { Engine(s, SpriteBlit, ALPHA_PIXEL, 1024, 0); }
void BM_Engine_Additive(benchmark::State& s) { Engine(s, SpriteBlit, BLT_LIGHTEN, 1024, 0); }
void BM_Engine_Subtractive(benchmark::State& s) { Engine(s, SpriteBlit, BLT_DARKEN, 1024, 0); }
void BM_Engine_ScaledNearest(benchmark::State& s) {
  Engine(s, SpriteBlitScaled, RZ_ZOOMED, kZoom, 0);
}
void BM_Engine_ScaledKey(benchmark::State& s) {
  Engine(s, SpriteBlitScaled, RZ_ZOOMED | TRANS_COLOR, kZoom, 0);
}
void BM_Engine_Smooth(benchmark::State& s) {
  Engine(s, SpriteBlitSmooth, RZ_HQZOOMED | TRANS_COLOR, kZoom, 0);
}

// The pairs are width and height, read back as range(0) and range(1). Every case applies this
// list, which keeps results comparable size by size.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({16, 16})->Args({32, 48})->Args({96, 96})->Args({320, 320})->MinTime(0.2);
}

BENCHMARK(BM_Engine_Copy)->Apply(Sizes);
BENCHMARK(BM_Engine_Key)->Apply(Sizes);
BENCHMARK(BM_Engine_LayerAlpha)->Apply(Sizes);
BENCHMARK(BM_Engine_KeyLayerAlpha)->Apply(Sizes);
BENCHMARK(BM_Engine_PixelAlpha)->Apply(Sizes);
BENCHMARK(BM_Engine_Additive)->Apply(Sizes);
BENCHMARK(BM_Engine_Subtractive)->Apply(Sizes);
BENCHMARK(BM_Engine_ScaledNearest)->Apply(Sizes);
BENCHMARK(BM_Engine_ScaledKey)->Apply(Sizes);
BENCHMARK(BM_Engine_Smooth)->Apply(Sizes);

// The rotating blitter turns around the sprite's centre; pixels counted are
// those of the unturned picture at 100 %.
void BM_Engine_Rotated30(benchmark::State& state) {
  // The angle is in degrees with 16 fraction bits.
  Engine(state, SpriteBlitRotated, RZ_ROTOZOOMED | TRANS_COLOR | ALPHA_LAYER, 1024, 30 << 16);
}
BENCHMARK(BM_Engine_Rotated30)->Apply(Sizes);

// --- memcpy --------------------------------------------------------------

void BM_Memcpy_Rows(benchmark::State& state) {
  Scene scene(state);
  const int w = scene.pic.w, h = scene.pic.h;
  for (auto _ : state) {
    for (int y = 0; y < h; ++y) {
      // Offsets are in pixels: row 0 starts at 8 * 512 + 8 = 4104.
      std::memcpy(&scene.dest.px[size_t(kAt + y) * kDest + kAt], scene.bitmap->pixels + size_t(y * w),
                  size_t(w) * 2);
    }
    benchmark::ClobberMemory();
  }
  Report(state, int64_t(w) * h);
}
BENCHMARK(BM_Memcpy_Rows)->Apply(Sizes);

// --- SDL2 ----------------------------------------------------------------

#if VARNOLT_HAVE_SDL2
enum class SdlWork { kCopy, kKey, kKeyRle, kAlphaMod, kPixelAlpha, kAdd, kScaled };

void Sdl(benchmark::State& state, SdlWork work) {
  Picture pic(int(state.range(0)), int(state.range(1)));
  Dest dest;
  // The surfaces wrap the vectors' memory without copying it, so pic and dest must outlive them.
  // The pitch is in bytes.
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(dest.px.data(), kDest, kDest, 16,
                                                        kDest * 2, SDL_PIXELFORMAT_RGB565);
  SDL_Surface* src =
      work == SdlWork::kPixelAlpha
          ? SDL_CreateRGBSurfaceWithFormatFrom(pic.argb.data(), pic.w, pic.h, 32, pic.w * 4,
                                               SDL_PIXELFORMAT_ARGB8888)
          : SDL_CreateRGBSurfaceWithFormatFrom(pic.rgb565.data(), pic.w, pic.h, 16, pic.w * 2,
                                               SDL_PIXELFORMAT_RGB565);
  // SDL turns blending on by default for formats with alpha, so every case starts from a plain
  // copy and the switch adds what it needs.
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
  switch (work) {
    case SdlWork::kKey: SDL_SetColorKey(src, SDL_TRUE, kKey); break;
    case SdlWork::kKeyRle:
      SDL_SetColorKey(src, SDL_TRUE, kKey);
      // SDL encodes the surface when it is first blitted, so that one-time cost falls inside the
      // loop.
      SDL_SetSurfaceRLE(src, 1);
      break;
    case SdlWork::kAlphaMod:
      SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
      // 16 * 8 = 128 of 255, about one half.
      SDL_SetSurfaceAlphaMod(src, kLayerAlpha * 8);
      break;
    case SdlWork::kPixelAlpha: SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND); break;
    case SdlWork::kAdd: SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_ADD); break;
    default: break;
  }
  const bool scaled = work == SdlWork::kScaled;
  SDL_Rect at{kAt, kAt, scaled ? Zoomed(pic.w) : pic.w, scaled ? Zoomed(pic.h) : pic.h};
  for (auto _ : state) {
    // SDL writes the clipped rectangle back into its argument, so each pass starts from a fresh
    // copy and the count below uses the untouched one.
    SDL_Rect r = at;
    if (scaled) {
      SDL_BlitScaled(src, nullptr, dst, &r);
    } else {
      SDL_BlitSurface(src, nullptr, dst, &r);
    }
    benchmark::ClobberMemory();
  }
  Report(state, int64_t(at.w) * at.h);
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}

void BM_Sdl_Copy(benchmark::State& s) { Sdl(s, SdlWork::kCopy); }
void BM_Sdl_Key(benchmark::State& s) { Sdl(s, SdlWork::kKey); }
void BM_Sdl_KeyRle(benchmark::State& s) { Sdl(s, SdlWork::kKeyRle); }
void BM_Sdl_AlphaMod(benchmark::State& s) { Sdl(s, SdlWork::kAlphaMod); }
void BM_Sdl_PixelAlpha8888(benchmark::State& s) { Sdl(s, SdlWork::kPixelAlpha); }
void BM_Sdl_Additive(benchmark::State& s) { Sdl(s, SdlWork::kAdd); }
void BM_Sdl_BlitScaled(benchmark::State& s) { Sdl(s, SdlWork::kScaled); }
BENCHMARK(BM_Sdl_Copy)->Apply(Sizes);
BENCHMARK(BM_Sdl_Key)->Apply(Sizes);
BENCHMARK(BM_Sdl_KeyRle)->Apply(Sizes);
BENCHMARK(BM_Sdl_AlphaMod)->Apply(Sizes);
BENCHMARK(BM_Sdl_PixelAlpha8888)->Apply(Sizes);
BENCHMARK(BM_Sdl_Additive)->Apply(Sizes);
BENCHMARK(BM_Sdl_BlitScaled)->Apply(Sizes);
#endif

// --- pixman --------------------------------------------------------------

#if VARNOLT_HAVE_PIXMAN
enum class PixmanWork { kSrc, kOverSolidMask, kOver8888, kAdd, kNearest, kBilinear };

void Pixman(benchmark::State& state, PixmanWork work) {
  Picture pic(int(state.range(0)), int(state.range(1)));
  Dest dest;
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_r5g6b5, kDest, kDest,
                                                 reinterpret_cast<uint32_t*>(dest.px.data()), kDest * 2);
  // Only the 8888 case carries alpha per pixel. Pixman wants strides in bytes that are multiples
  // of 4, which two-byte pixels meet only at even widths, as all the sizes here are.
  pixman_image_t* src =
      work == PixmanWork::kOver8888
          ? pixman_image_create_bits(PIXMAN_a8r8g8b8, pic.w, pic.h, pic.premul.data(), pic.w * 4)
          : pixman_image_create_bits(PIXMAN_r5g6b5, pic.w, pic.h,
                                     reinterpret_cast<uint32_t*>(pic.rgb565.data()), pic.w * 2);
  pixman_image_t* mask = nullptr;
  pixman_op_t op = PIXMAN_OP_SRC;
  int w = pic.w, h = pic.h;
  switch (work) {
    case PixmanWork::kOverSolidMask: {
      // 16 * 2048 = 32768 of 65535, one half. The 565 source is opaque, so this mask alone makes
      // OVER blend.
      const pixman_color_t half{0, 0, 0, uint16_t(kLayerAlpha * 2048)};
      mask = pixman_image_create_solid_fill(&half);
      op = PIXMAN_OP_OVER;
      break;
    }
    case PixmanWork::kOver8888: op = PIXMAN_OP_OVER; break;
    case PixmanWork::kAdd: op = PIXMAN_OP_ADD; break;
    case PixmanWork::kNearest:
    case PixmanWork::kBilinear: {
      w = Zoomed(pic.w);
      h = Zoomed(pic.h);
      pixman_transform_t t;
      // The transform maps destination to source, so the factor is the inverse of the zoom: 1024 /
      // 1536 is about 0.667, and destination column 24 falls on source column 16.
      pixman_transform_init_scale(&t, pixman_double_to_fixed(1024.0 / kZoom),
                                  pixman_double_to_fixed(1024.0 / kZoom));
      pixman_image_set_transform(src, &t);
      pixman_image_set_filter(src, work == PixmanWork::kNearest ? PIXMAN_FILTER_NEAREST
                                                                : PIXMAN_FILTER_BILINEAR,
                              nullptr, 0);
      break;
    }
    default: break;
  }
  for (auto _ : state) {
    // The zeros are the source and mask origins. The size is that of the destination area, hence
    // the zoomed w and h for the transformed cases.
    pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, kAt, kAt, w, h);
    benchmark::ClobberMemory();
  }
  Report(state, int64_t(w) * h);
  // Only the solid mask case creates a mask, and unref does not accept null.
  if (mask != nullptr) pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
}

void BM_Pixman_Src(benchmark::State& s) { Pixman(s, PixmanWork::kSrc); }
void BM_Pixman_OverSolidMask(benchmark::State& s) { Pixman(s, PixmanWork::kOverSolidMask); }
void BM_Pixman_Over8888To565(benchmark::State& s) { Pixman(s, PixmanWork::kOver8888); }
void BM_Pixman_Add(benchmark::State& s) { Pixman(s, PixmanWork::kAdd); }
void BM_Pixman_Nearest(benchmark::State& s) { Pixman(s, PixmanWork::kNearest); }
void BM_Pixman_Bilinear(benchmark::State& s) { Pixman(s, PixmanWork::kBilinear); }
BENCHMARK(BM_Pixman_Src)->Apply(Sizes);
BENCHMARK(BM_Pixman_OverSolidMask)->Apply(Sizes);
BENCHMARK(BM_Pixman_Over8888To565)->Apply(Sizes);
BENCHMARK(BM_Pixman_Add)->Apply(Sizes);
BENCHMARK(BM_Pixman_Nearest)->Apply(Sizes);
BENCHMARK(BM_Pixman_Bilinear)->Apply(Sizes);
#endif

}  // namespace

BENCHMARK_MAIN();
