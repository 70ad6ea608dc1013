// The stage the action and effect fuzz targets play on: for every input a
// fresh module heap and file pool holding the fighters' sheet
// ("fighters/f.spr", with the animations moves play), a dragonfly head, a
// lens-flare light and the other sprites the demo effects name, and a
// 320 x 320 View with the fighters' layer: a backdrop and two fighters.
// Stop checks that the layer holds what it held and that the heap is back
// as it was, and traps otherwise. An input whose effect names a sprite file
// the pool lacks rightly ends in "Failed to open file" (sprite files are
// mandatory): Play returns early then, and the next input starts over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "combat/action_player.h"
#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/random.h"
#include "engine/vfs.h"
#include "fuzz/fuzz_module.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/view.h"
#include "tests/support/view_bands.h"
#include "tools/bmp/bmp_writer.h"

namespace fuzzstage {

constexpr size_t kMaxFile = 60000;  // the pool takes files up to 63000 bytes

// Four bits of anchor flags (GRAB_BOTTOM, GRAB_RIGHT, GRAB_HCENTER, GRAB_VCENTER).
inline uint32_t AnchorFlags(uint32_t bits) { return (bits & 0xFu) << 24; }

inline void WritePool(const std::string& name, const std::string& data) {
  VfsFile* f = VfsOpen(name.c_str(), "wb");
  if (!data.empty()) VfsWrite(data.data(), 1, uint32_t(data.size()), f);
  VfsClose(f);
}

// The next part up to a NUL (or the end), at most kMaxFile bytes of it.
inline std::string TakePart(const uint8_t** p, const uint8_t* end) {
  const uint8_t* start = *p;
  while (*p < end && **p != 0) ++*p;
  std::string part(reinterpret_cast<const char*>(start), size_t(*p - start));
  if (*p < end) ++*p;
  if (part.size() > kMaxFile) part.resize(kMaxFile);
  return part;
}

inline FuzzModule& Module() {
  static FuzzModule module(32u << 20);
  return module;
}

inline std::string SheetBmp() {
  bmp::Image image(24, 16 * 8);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) image.At(x, y) = (x + y) % 7 == 0 ? 0xFFFF00FFu : 0xFF306090u + uint32_t(y);
  }
  const std::vector<uint8_t> bytes = bmp::Encode(image, 24);
  return std::string(bytes.begin(), bytes.end());
}

// A fresh heap and pool with the stage's fixed files.
inline void SetUpModule() {
  Module().Start();
  WritePool("fighters/f.bmp", SheetBmp());
  WritePool("fighters/f.spr",
            "bmp = \"fighters/f.bmp\"\nStripes = 16\nDefFlags = TRANS_COLOR\n"
            "Animation = \"Idle\", 1, \"\", \"AB\", \"\"\n"
            "Animation = \"Attack\", 0, \"CDE\", \"\", \"\"\n"
            "Animation = \"Swing\", 0, \"CD\", \"AB\", \"\"\n"
            "Animation = \"Damage1\", 0, \"FG\", \"\", \"\"\n"
            "Animation = \"Damage4\", 0, \"FGH\", \"\", \"F\"\n"
            "Animation = \"Back2\", 2, \"H\", \"\", \"\"\n"
            "Animation = \"Drink\", 0, \"DCB\", \"A\", \"\"\n");
  WritePool("combat/fej.spr", "bmp = \"fighters/f.bmp\"\nStripes = 16\n");
  WritePool("gfx/light.spr", "bmp = \"fighters/f.bmp\"\n");
  for (const char* name : {"gfx/spark.spr", "gfx/mote.spr", "gfx/orb.spr"}) {
    WritePool(name, "bmp = \"fighters/f.bmp\"\nStripes = 16\nDefFlags = ALPHA_LAYER\n"
                    "Animation = \"Anim\", 0, \"\", \"ABC\", \"\"\n");
  }
  for (const char* name : {"gfx/light1.spr", "gfx/light2.spr", "gfx/flair1.spr", "gfx/flair2.spr", "gfx/flair3.spr",
                           "gfx/rainbow.spr"}) {
    WritePool(name, "bmp = \"fighters/f.bmp\"\nDefFlags = ALPHA_LAYER\n");
  }
}

// Runs body (a Start ... Stop); false when a critical error cut it short.
template <class Body>
bool Play(Body body) {
  return Module().Guarded(body);
}

struct Stage {
  View* view;
  Layer* layer;
  Sprite* sprites[3];  // backdrop, fighter 1, fighter 2
  ActionPlayer* player;
  size_t heapBefore;
};

// After SetUpModule and the input's files: the fighters' flags (anchors)
// as given.
inline Stage Start(uint32_t flags1, uint32_t flags2, uint32_t seed) {
  Stage s{};
  s.heapBefore = HeapAllocated();
  gFileSystem = new FileSystem;
  CreateResourceCaches(gFileSystem);
  SRand(seed);
  s.view = new View;
  s.view->SetSize(320, 320);
  s.layer = new Layer;
  s.view->AddDrawable(s.layer, 100);
  Sprite* backdrop = new Sprite;
  backdrop->CreateBitmap(320, 40, false);
  s.layer->AddSprite(backdrop, 0, 140, 0, 0, 0, 0);
  s.sprites[0] = backdrop;
  s.sprites[1] = s.layer->AddSpriteFromFile("fighters/f.spr", 280, 200, 200, 0, flags1, 0);
  s.sprites[2] = s.layer->AddSpriteFromFile("fighters/f.spr", 40, 200, 300, 0, flags2, 0);
  s.player = new ActionPlayer("actions.txt", "effects.txt", nullptr);
  return s;
}

// Draws once, releases every action, and checks what is left.
inline void Stop(Stage& s, int fightersLeft) {
  std::vector<uint16_t> screen(320 * 320);
  DrawViewBands(s.view, screen.data(), 320, 320, true);
  s.player->ReleaseLayer();
  if (s.layer->Count() != 1 + fightersLeft || s.player->DrawLayer() != nullptr) __builtin_trap();
  delete s.player;
  delete s.view;
  DestroyResourceCaches();
  delete gFileSystem;
  gFileSystem = nullptr;
  if (HeapAllocated() != s.heapBefore || HeapVerify() != 0) __builtin_trap();
}

}  // namespace fuzzstage
