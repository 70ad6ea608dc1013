// A .spr definition and its bitmap from arbitrary bytes (the definition's
// text, a NUL, the BMP file it names), loaded through the caches as a
// sprite, animated through every animation it lists, framed, hit-tested and
// drawn by the blitter its flags choose on screen and off: the values of
// the file (frame heights, phases, zooms, angles, flags, frame letters)
// must never lead outside a buffer, and everything taken is given back. A
// bitmap that is missing or does not decode ends in "Failed to open file",
// as it should. Seeds: fuzz/corpus/fuzz_sprite_def/ (the demo data's
// definitions with their bitmaps), made by varnolt_fuzz_seeds.
#include <cstddef>
#include <cstdint>

#include "engine/heap.h"
#include "fuzz/fuzz_module.h"
#include "gfx/blit_clip.h"
#include "gfx/draw_target.h"
#include "gfx/sprite.h"
#include "gfx/sprite_blitters.h"
#include "gfx/sprite_def.h"

namespace {

constexpr int kSide = 64;
constexpr int kTicks = 40;
constexpr int kMaxAnimations = 8;

void DrawWith(SpriteBlitter blit, Sprite* sprite) {
  static uint16_t pixels[kSide * kSide];
  if (blit == nullptr) return;
  DrawTarget target{};
  target.bitsPerPixel = 16;
  target.xStep = 2;
  target.yStep = 2 * kSide;
  target.pixels = reinterpret_cast<uint8_t*>(pixels);
  target.right = target.bottom = kSide;
  const BlitClip clip{-8, -8, 0, 0, kSide, kSide};
  blit(nullptr, &target, sprite, &clip);
}

void Exercise(Sprite* s) {
  const int animations = s->def->AnimationCount();
  for (int a = 0; a < animations && a < kMaxAnimations; ++a) {
    s->SetAnimation(s->def->AnimationAt(a).name);
    if (a + 1 < animations) s->SetAnimation(s->def->AnimationAt(a + 1).name);  // queued
    for (int t = 0; t < kTicks; ++t) s->Animate();
  }
  for (int frame : {-1, 0, 1, 3, s->FrameCount() - 1}) s->SetFrame(frame);
  Rect box;
  s->GetBounds(&box, 0, 0);
  for (int p = -2; p < 40; p += 7) s->HitTestPixel(s->x + p, s->y + p, 0, 0);
  DrawWith(ScreenBlitterFor(s->flags, s->zoom, s->rotation), s);
  DrawWith(OffscreenBlitterFor(s->flags), s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzModule module(32u << 20);
  module.Start();
  const std::string spr = InputPart(data, size, 0, 2);
  const std::string bmp = InputPart(data, size, 1, 2);
  FuzzModule::AddFile("fuzz/a.spr", spr);
  FuzzModule::AddFile(NamedFile(spr, "bmp"), bmp);
  module.RunWithFiles([] {
    Sprite* s = new Sprite;
    if (s->Load("fuzz/a.spr", false) == 1) Exercise(s);
    delete s;
  });
  return 0;
}
