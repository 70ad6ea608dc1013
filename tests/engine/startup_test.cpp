/*
 * Drives the module's start and shutdown through launcher commands and checks the engine globals
 * they make and delete. Init starts the module with the demo options; the tests then look at the
 * file system, texts, caches, random generator, heap reserve and surface it leaves behind.
 * Shutdown must bring the global pointers back to null, and must also work when no init came
 * before it.
 */
#include <gtest/gtest.h>

#include "engine/file_system.h"
#include "engine/heap.h"
#include "engine/local_text.h"
#include "engine/random.h"
#include "game/game_startup.h"
#include "gfx/bitmap_cache.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"
#include "gfx/vt_palm_surface.h"
#include "tests/support/demo_module.h"

namespace {

class StartupTest : public DemoModuleTest {};

TEST_F(StartupTest, InitMountsTheDemoArchiveAndLoadsTheLocalTexts) {
  Init(DemoOptions());
  ASSERT_NE(gFileSystem, nullptr);
  EXPECT_EQ(gFileSystem->SourceCount(), 2);
  void* buffer = nullptr;
  uint32_t size = 0;
  ASSERT_EQ(gFileSystem->LoadFile("load\\LOAD1.spr", &buffer, &size), 0) << "served by the archive";
  // LoadFile hands over a heap block that the caller frees.
  MemFree(buffer);
  ASSERT_NE(gLocalText, nullptr);
  EXPECT_GT(gLocalText->Count(), 0u);
  EXPECT_STREQ(gLocalText->Find(2, ""), "Loading...");
}

TEST_F(StartupTest, TheGameKeepsUnreferencedPicturesWhereTheEngineMadeTheCachesWithout) {
  Init(DemoOptions());
  ASSERT_NE(gBitmapCache, nullptr);
  ASSERT_NE(gSpriteDefCache, nullptr);
  EXPECT_EQ(gBitmapCache->fileSystem(), gFileSystem);
  EXPECT_EQ(gSpriteDefCache->fileSystem(), gFileSystem);
  EXPECT_TRUE(gBitmapCache->KeepUnreferenced());
  EXPECT_TRUE(gSpriteDefCache->KeepUnreferenced());
}

TEST_F(StartupTest, TheRandomGeneratorIsSeededWithTheClockAtInit) {
  clock_.Set(4321);
  Init(DemoOptions());
  // A braced list is evaluated from left to right, so the three values stand in the order drawn;
  // reseeding with the clock's 4321 must replay them.
  const int afterInit[3] = {Rand(), Rand(), Rand()};
  SRand(4321);
  for (int value : afterInit) EXPECT_EQ(value, Rand());
}

TEST_F(StartupTest, TheHeapReserveIsFreeForOneLargeFile) {
  Init(DemoOptions());
  void* first = MemAllocReserve(kHeapReserveBytes);
  // The first block is still held here, so this request has to be met from somewhere other than
  // the reserve.
  void* second = MemAllocReserve(kHeapReserveBytes);
  EXPECT_GE(MemSize(first), size_t(kHeapReserveBytes));
  EXPECT_NE(first, second) << "the reserve serves one file at a time";
  MemFree(second);
}

TEST_F(StartupTest, TheSurfaceIsMadeForTheDisplay) {
  Init(DemoOptions('P', 320, 320));
  VTPALMSURFACE* surface = GameSurface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->Width(), 320);
  EXPECT_EQ(surface->Height(), 320);
}

TEST_F(StartupTest, ShutdownDeletesTheEngineGlobals) {
  Init(DemoOptions());
  Shutdown();
  EXPECT_EQ(gFileSystem, nullptr);
  EXPECT_EQ(gLocalText, nullptr);
  EXPECT_EQ(gBitmapCache, nullptr);
  EXPECT_EQ(gSpriteDefCache, nullptr);
}

TEST_F(StartupTest, ShutdownWithoutInitDoesNothing) {
  // Builds the launcher directly instead of calling Init, so the module gets a query and a
  // shutdown with no init command between them.
  launcher_ = std::make_unique<host::Launcher>(DemoOptions(), clock_);
  launcher_->Send(kCmdQuery);
  launcher_->Send(kCmdShutdown);
  EXPECT_EQ(gFileSystem, nullptr);
}

}  // namespace
