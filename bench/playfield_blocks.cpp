// Map blocks, over small tile sheets of the test archive's kind.
//
// (a) One full mixed ground block: its 5 x 5 cells with the ring are a
// checkerboard of two backgrounds (four or more differing neighbours, so
// nine pieces for nearly every cell), and each of its nine cells has a
// tile, a decoration and a shade: some 240 pieces (the "pieces" counter). BuildGroundBlock (its scratch layer, the tiles, the
// render and the bitmap, freed again) without and with light noise, next
// to its floor: the same pieces, made once, drawn straight with SpriteBlit
// in depth order into a 96 x 96 bitmap.
//
// (b) A full-screen scroll: a 320 x 320 view over a 40 x 40-cell level, its
// origin one pixel further right and down each frame; the blocks of the
// window are built as they enter it (ground, upper and animated groups)
// and freed when they leave, and the ground and object layers are drawn
// whole every frame. Per frame: the total, the building and the ground
// layer's drawing, next to a memcpy of the frame (320 x 320 x 2 bytes) and
// to the same bytes copied in the rows of the blocks that cover it.
//
// Goals: a block without noise within 1.5 x its floor; the ground layer's
// drawing within 1.3 x the memcpy.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/host_hooks.h"
#include "game/world.h"
#include "gfx/bitmap.h"
#include "gfx/bitmap_cache.h"
#include "gfx/blit_clip.h"
#include "gfx/draw_target.h"
#include "gfx/layer.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite.h"
#include "gfx/sprite_blit.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/sprite_ref_list.h"
#include "host/launcher.h"
#include "playfield/ground_block.h"
#include "playfield/map_region.h"
#include "playfield/upper_sprites.h"
#include "tests/gfx/target_buffer.h"
#include "tests/playfield/tile_sheets.h"
#include "tests/playfield/square_level.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int32_t kSide = 40;               // cells
constexpr int32_t kBlocks = (kSide + 2) / 3;
constexpr int32_t kView = 320;              // pixels
constexpr int32_t kTravel = kSide * 32 - kView;
constexpr int32_t kMixedBlock = 1;          // block (1, 1): cells 3..5, its ring 2..6

uint32_t Next(uint32_t* seed) {
  *seed = *seed * 1664525u + 1013904223u;
  return *seed >> 8;
}

struct Bench {
  Bench() : launcher(Options(), clock) {
    launcher.Send(kCmdQuery);
    launcher.pool().LoadOnce();
    HeapInit();
    VfsMount();
    gFileSystem = new FileSystem;
    world = new World;  // before the caches: a world without fonts or lists
    CreateResourceCaches(gFileSystem);
    gBitmapCache->SetKeepUnreferenced(true);
    gSpriteDefCache->SetKeepUnreferenced(true);
    level = NewSquareLevel(world, kSide);
    Furnish();
    ground.SetSize(kView, kView);
    objects.SetSize(kView, kView);
  }
  host::LauncherOptions Options() {
    testzip::ZipBuilder zip;
    tilefix::AddSheets(zip);
    host::LauncherOptions o;
    o.arenaBytes = 64u << 20;
    o.heapRegions = {24u << 20};
    o.dataPath = dir.Write("data.zip", zip.Build());
    return o;
  }

  // A village-like mix everywhere, the checkerboard around the mixed block.
  void Furnish() {
    static const uint32_t kWalls[] = {2, 18, 1, 29, 0x81000000u | 16 | 16 << 6 | 1 << 12 | 1 << 18};
    static const uint16_t kObjects[] = {3, 55, 95, 1, 27};
    static const uint8_t kAnimated[] = {1, 5, 33};
    uint32_t seed = 5;
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x) {
        LevelCell& c = *level->CellAt(x, y);
        const uint32_t r = Next(&seed);
        c.background = uint8_t(1 + (x / 4 + y / 5 + (r % 9 == 0 ? 1 : 0)) % 3);
        if (x % 7 == 3 || y % 6 == 2) c.tile = uint8_t(1 + r % 4);
        if (r % 5 == 0) c.decoration = uint8_t(1 + r % 2);
        if (r % 7 == 1) c.shade = uint8_t((1 + r % 4) | (r % 4) << 6);
        if (r % 9 == 2) c.trees = uint8_t((1 + r % 3) << 6 | (1 + r % 3));
        if (r % 13 == 3) c.walls = kWalls[r % 5];
        if (r % 11 == 4) c.object = kObjects[r % 5];
        if (r % 31 == 5) c.animatedObject = kAnimated[r % 3];
      }
    }
    for (int32_t y = 2; y <= 6; ++y) {
      for (int32_t x = 2; x <= 6; ++x) {
        LevelCell& c = *level->CellAt(x, y);
        c.background = uint8_t(1 + (x + y) % 2);
        c.tile = uint8_t(1 + (x + y) % 8);
        c.decoration = uint8_t(1 + x % 2);
        c.shade = uint8_t(0x41 + y % 2);
      }
    }
  }

  // ---- the scroll ----

  bool Visible(int32_t c, int32_t r, int32_t ox, int32_t oy) const {
    return 96 * c < ox + kView && 96 * c + 96 > ox && 96 * r < oy + kView && 96 * r + 96 > oy;
  }
  void Free(int32_t c, int32_t r) {
    ground.DeleteSprite(groundBlock[r][c]);
    objects.DeleteSpriteList(upper[r][c]);
    objects.DeleteSpriteList(animated[r][c]);
    groundBlock[r][c] = nullptr;
    upper[r][c] = animated[r][c] = nullptr;
  }
  void Build(int32_t c, int32_t r) {
    Sprite* block = BuildGroundBlock(world, level, 3 * c, 3 * r);
    ground.AddSprite(block, 96 * c, 96 * r, 0, 0, 0, 0);
    groundBlock[r][c] = block;
    upper[r][c] = BuildUpperSprites(world, level, &objects, 3 * c, 3 * r);
    animated[r][c] = BuildAnimObjectSprites(world, level, &objects, 3 * c, 3 * r, 0);
  }
  void UpdateWindow(int32_t ox, int32_t oy) {
    for (int32_t r = 0; r < kBlocks; ++r) {
      for (int32_t c = 0; c < kBlocks; ++c) {
        const bool wanted = Visible(c, r, ox, oy);
        if (!wanted && groundBlock[r][c] != nullptr) Free(c, r);
        if (wanted && groundBlock[r][c] == nullptr) Build(c, r);
      }
    }
  }

  TempDir dir;
  host::VirtualClock clock;
  host::Launcher launcher;
  World* world = nullptr;
  MapLevel* level = nullptr;
  Layer ground, objects;
  Sprite* groundBlock[kBlocks][kBlocks] = {};
  SpriteRefList* upper[kBlocks][kBlocks] = {};
  SpriteRefList* animated[kBlocks][kBlocks] = {};
};

Bench& TheBench() {
  static Bench* bench = new Bench;
  return *bench;
}

void BuildBlocks(benchmark::State& state, int32_t quality) {
  Bench& b = TheBench();
  b.world->Settings().graphicsQuality = quality;
  for (auto _ : state) {
    Sprite* block = BuildGroundBlock(b.world, b.level, 3 * kMixedBlock, 3 * kMixedBlock);
    benchmark::DoNotOptimize(block->GetBitmap()->pixels[0]);
    delete block;
  }
  b.world->Settings().graphicsQuality = 0;
}

void BM_GroundBlockBuild(benchmark::State& state) { BuildBlocks(state, 0); }
void BM_GroundBlockBuildWithNoise(benchmark::State& state) { BuildBlocks(state, 1); }

// The floor: the very pieces, already made, blitted in depth order.
void BM_GroundBlockFloorSpriteBlit(benchmark::State& state) {
  Bench& b = TheBench();
  Layer pieces;
  PlaceGroundPieces(b.world, b.level, &pieces, 3 * kMixedBlock, 3 * kMixedBlock);
  TargetBuffer pixels(96, 96);
  const DrawTarget t = pixels.Whole();
  const BlitClip clip{0, 0, 0, 0, 96, 96};
  for (auto _ : state) {
    for (int i = 0; i < pieces.Count(); ++i) SpriteBlit(&pieces, &t, pieces.At(i), &clip);
    benchmark::DoNotOptimize(pixels.px[0]);
  }
  state.counters["pieces"] = pieces.Count();
}

// Only the placing of those pieces as tiles in a layer (and their deletion
// with it): the share of a build that is not drawing.
void BM_GroundBlockPlaceOnly(benchmark::State& state) {
  Bench& b = TheBench();
  for (auto _ : state) {
    Layer pieces;
    PlaceGroundPieces(b.world, b.level, &pieces, 3 * kMixedBlock, 3 * kMixedBlock);
    benchmark::DoNotOptimize(pieces.Count());
  }
}

void BM_ScrollFrame(benchmark::State& state) {
  Bench& b = TheBench();
  TargetBuffer frame(kView, kView);
  DrawTarget t = frame.Whole();
  using Clock = std::chrono::steady_clock;
  Clock::duration building{}, groundDraw{}, objectDraw{};
  int32_t step = 0;
  for (auto _ : state) {
    const int32_t o = step++ % (kTravel + 1);
    const auto t0 = Clock::now();
    b.UpdateWindow(o, o);
    const auto t1 = Clock::now();
    b.ground.SetOrigin(o, o);
    b.objects.SetOrigin(o, o);
    b.ground.Draw(&t);
    const auto t2 = Clock::now();
    b.objects.Draw(&t);
    const auto t3 = Clock::now();
    building += t1 - t0;
    groundDraw += t2 - t1;
    objectDraw += t3 - t2;
    benchmark::DoNotOptimize(frame.px[0]);
  }
  const double n = double(state.iterations());
  const double build = std::chrono::duration<double, std::nano>(building).count() / n;
  const double groundNs = std::chrono::duration<double, std::nano>(groundDraw).count() / n;
  const double objectNs = std::chrono::duration<double, std::nano>(objectDraw).count() / n;
  state.counters["build_ns"] = build;
  state.counters["ground_draw_ns"] = groundNs;
  state.counters["object_draw_ns"] = objectNs;
  state.counters["build_share_%"] = 100.0 * build / (build + groundNs + objectNs);
}

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<uint16_t> from(kView * kView, 0x1234), to(kView * kView);
  for (auto _ : state) {
    memcpy(to.data(), from.data(), sizeof(uint16_t) * from.size());
    benchmark::DoNotOptimize(to[0]);
    benchmark::ClobberMemory();
  }
}

// The same frame copied in the pieces that 96 x 96 blocks cut it into (the
// origin at 48, 48: four pieces across, the outer two partial, four down),
// each row of each piece one memcpy from a block-sized source of its own.
void BM_FrameMemcpyInBlockRows(benchmark::State& state) {
  constexpr int32_t kPieces = (kView + 48 + 95) / 96;
  std::vector<uint16_t> blocks(size_t(kPieces) * kPieces * 96 * 96, 0x1234), to(kView * kView);
  for (auto _ : state) {
    for (int32_t y = 0; y < kView; ++y) {
      const int32_t by = (y + 48) / 96, sy = (y + 48) % 96;
      for (int32_t bx = 0; bx < kPieces; ++bx) {
        const int32_t x0 = bx * 96 - 48 > 0 ? bx * 96 - 48 : 0;
        const int32_t x1 = bx * 96 + 48 < kView ? bx * 96 + 48 : kView;
        const uint16_t* from = blocks.data() + (size_t(by) * kPieces + size_t(bx)) * 96 * 96;
        memcpy(to.data() + size_t(y) * kView + x0, from + sy * 96 + (x0 - (bx * 96 - 48)),
               sizeof(uint16_t) * size_t(x1 - x0));
      }
    }
    benchmark::DoNotOptimize(to[0]);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_GroundBlockBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundBlockBuildWithNoise)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundBlockFloorSpriteBlit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundBlockPlaceOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMicrosecond)->Iterations(4 * (kTravel + 1));
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMemcpyInBlockRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
