// Cache rules that need no files: names, counts, keep-unreferenced, purge,
// MakeUnique and the out-of-memory purge. Objects get names through Rename.
#include <gtest/gtest.h>

#include <vector>

#include "engine/host_hooks.h"
#include "gfx/bitmap_cache.h"
#include "gfx/resource_caches.h"
#include "gfx/sprite_def_cache.h"
#include "tests/gfx/gfx_fixture.h"

namespace {

// Gives each test a fresh cache. The base fixture is set up first and torn down last, so cache_
// lives entirely inside it.
class ResourceCacheTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    cache_ = new BitmapCache(nullptr);
  }
  void TearDown() override {
    delete cache_;
    // Deleting the cache must also free what it still holds. A test that leaves an uncached object
    // behind fails here.
    EXPECT_EQ(HeapAllocated(), 0u);
    GfxTest::TearDown();
  }

  // A bitmap registered under `name` with one reference.
  Bitmap* Named(const char* name, int w = 4, int h = 4) {
    Bitmap* b = Bitmap::Create(w, h, 0);
    // The object enters the cache here with its one reference; Rename then only gives it a name to
    // be found by.
    cache_->AddUnnamed(b);
    cache_->Rename(b, name);
    return b;
  }

  BitmapCache* cache_ = nullptr;
};

TEST_F(ResourceCacheTest, NamesMatchWithoutCaseExceptTheFirstLetter) {
  Named("Tiles/Grass.bmp");
  // Flags are part of the match: the right name with flags 0x10 is not found. Find answers with an
  // index, or -1 for no match.
  const struct { const char* name; uint32_t flags; int index; } cases[] = {
      {"Tiles/Grass.bmp", 0, 0}, {"TILES/GRASS.BMP", 0, 0}, {"Tiles/grass.bmp", 0, 0},
      {"tiles/Grass.bmp", 0, -1}, {"Tiles/Grass.bm", 0, -1}, {"Tiles/Grass.bmp", 0x10, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(cache_->Find(c.name, c.flags), c.index) << c.name;
  EXPECT_TRUE(CacheNamesMatch("@a", "@A"));
  EXPECT_FALSE(CacheNamesMatch("", "a"));
}

TEST_F(ResourceCacheTest, UnnamedObjectsAreNeverFoundAndAddRefCounts) {
  Bitmap* b = Bitmap::Create(1, 1, 0);
  cache_->AddUnnamed(b);
  // An unnamed entry does not match even the empty name.
  EXPECT_EQ(cache_->Find("", 0), -1);
  cache_->AddRef(b);
  cache_->AddRef(b);
  EXPECT_EQ(cache_->RefCount(b), 3);
  Bitmap stranger;
  cache_->AddRef(&stranger);  // not cached: left alone
  EXPECT_EQ(cache_->Count(), 1);
}

// At the last release an object stays only if keeping is on and it has a name that does not begin
// with @.
TEST_F(ResourceCacheTest, LastReleaseKeepsNamedObjectsUnlessTheNameBeginsWithAt) {
  struct Case { bool keep; const char* name; bool kept; };
  const Case cases[] = {{true, "menu.bmp", true}, {true, "@menu.bmp", false}, {true, nullptr, false},
                        {false, "menu.bmp", false}, {false, "@menu.bmp", false}};
  for (const Case& c : cases) {
    cache_->SetKeepUnreferenced(c.keep);
    Bitmap* b = c.name ? Named(c.name) : Bitmap::Create(1, 1, 0);
    if (!c.name) cache_->AddUnnamed(b);
    cache_->AddRef(b);
    cache_->Release(b);
    EXPECT_EQ(cache_->RefCount(b), 1);
    cache_->Release(b);
    EXPECT_EQ(cache_->Count(), c.kept ? 1 : 0) << (c.name ? c.name : "(unnamed)") << " keep " << c.keep;
    // A count of 0 means the object is still listed without users, which differs from the -1 given
    // for one that is not in the cache.
    if (c.kept) {
      EXPECT_EQ(cache_->RefCount(b), 0);
    }
    // Removes the kept object, so the next case again starts from an empty cache.
    cache_->Clear();
  }
}

TEST_F(ResourceCacheTest, ExtraReleasesOfAKeptObjectLeaveItForPurge) {
  cache_->SetKeepUnreferenced(true);
  Bitmap* b = Named("a.bmp");
  cache_->Release(b);
  // The count is already 0 here and must stay there; the object is neither deleted early nor
  // counted below zero.
  cache_->Release(b);
  EXPECT_EQ(cache_->RefCount(b), 0);
  cache_->Purge();
  EXPECT_EQ(cache_->Count(), 0);
}

TEST_F(ResourceCacheTest, PurgeDeletesExactlyTheUnreferenced) {
  cache_->SetKeepUnreferenced(true);
  const char* names[] = {"a.bmp", "b.bmp", "c.bmp", "d.bmp", "e.bmp"};
  Bitmap* held[5];
  for (int i = 0; i < 5; ++i) held[i] = Named(names[i]);
  // The first two are neighbours, so a purge that skips the entry after a removed one would be
  // caught.
  for (int i : {0, 1, 3}) cache_->Release(held[i]);
  const uint32_t before = HeapAllocated();
  cache_->Purge();
  ASSERT_EQ(cache_->Count(), 2);
  // The survivors close up in their old order: c.bmp moves from index 2 to 0 and e.bmp from 4 to
  // 1, and lookups by name must follow.
  EXPECT_EQ(cache_->ObjectAt(0), held[2]);
  EXPECT_EQ(cache_->ObjectAt(1), held[4]);
  EXPECT_EQ(cache_->Find("e.bmp", 0), 1);
  EXPECT_LT(HeapAllocated(), before);
}

TEST_F(ResourceCacheTest, ReleasingAnObjectTheCacheDoesNotHoldDeletesIt) {
  const uint32_t before = HeapAllocated();
  // Release takes ownership even of an object that was never added, so the heap returns to its
  // earlier level. Null is ignored.
  cache_->Release(Bitmap::Create(30, 30, Bitmap::kWithAlpha));
  cache_->Release(nullptr);
  EXPECT_EQ(HeapAllocated(), before);
  EXPECT_EQ(cache_->Count(), 0);
}

TEST_F(ResourceCacheTest, MakeUniqueOfASoleUserUnnamesTheSameObject) {
  Bitmap* b = Named("hero.bmp");
  // With one reference no copy is needed: the same pointer comes back and only the name goes, so
  // later lookups cannot share it.
  EXPECT_EQ(cache_->MakeUnique(b), b);
  EXPECT_EQ(cache_->Find("hero.bmp", 0), -1);
  EXPECT_EQ(cache_->RefCount(b), 1);
  Bitmap* loose = Bitmap::Create(1, 1, 0);
  EXPECT_EQ(cache_->MakeUnique(loose), loose);  // not cached: already private
  // The cache did not adopt this bitmap, so the test has to free it before the heap check in
  // TearDown.
  delete loose;
}

TEST_F(ResourceCacheTest, MakeUniqueOfASharedObjectRegistersACopy) {
  Bitmap* b = Named("hero.bmp");
  b->Row(1)[2] = 0x1234;
  cache_->AddRef(b);
  cache_->AddRef(b);
  // One of the three references moves to the copy, which leaves two on the original and one on the
  // copy.
  Bitmap* copy = cache_->MakeUnique(b);
  ASSERT_NE(copy, b);
  EXPECT_EQ(copy->PixelAt(2, 1), 0x1234);
  EXPECT_EQ(cache_->RefCount(b), 2);
  EXPECT_EQ(cache_->RefCount(copy), 1);
  // The original loses its name too, although two users still hold it.
  EXPECT_EQ(cache_->Find("hero.bmp", 0), -1);
  // The copy is shared by a second owner, and both release it: one delete.
  cache_->AddRef(copy);
  cache_->Release(copy);
  cache_->Release(copy);
  // The second release deleted the copy, and -1 is the count for an object the cache does not
  // list.
  EXPECT_EQ(cache_->RefCount(copy), -1);
  cache_->Release(b);
  cache_->Release(b);
  EXPECT_EQ(cache_->Count(), 0);
}

TEST_F(ResourceCacheTest, MissingFilesGiveNullOrTheFatalMessageWhenMandatory) {
  EXPECT_EQ(cache_->Get("absent.bmp", 0, false), nullptr);
  EXPECT_TRUE(ENDS_IN_CRITICAL_ERROR(cache_->Get("absent.bmp", 0, true)));
  EXPECT_EQ(halt_.code, 1);
  EXPECT_EQ(halt_.line1, "Failed to open file:\nabsent.bmp\nexiting application.");
  // Neither failed load may leave an entry behind.
  EXPECT_EQ(cache_->Count(), 0);
}

// The global caches and the heap's out-of-memory handler.
class CachePurgeTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    // The heap is set to 1 MB before the caches are created, small enough for the exhaustion test
    // to fill.
    UseHeap(1u << 20);
    CreateResourceCaches(nullptr);
    gBitmapCache->SetKeepUnreferenced(true);
    gSpriteDefCache->SetKeepUnreferenced(true);
  }
  void TearDown() override {
    // The handler is removed first, so it cannot run while the caches it purges are being
    // destroyed.
    SetOutOfMemoryHandler(nullptr);
    DestroyResourceCaches();
    GfxTest::TearDown();
  }

  // Returns with one reference held by the caller; once that is released the bitmap stays cached,
  // since keeping is on.
  Bitmap* KeptBitmap(const char* name, int w, int h) {
    Bitmap* b = Bitmap::Create(w, h, Bitmap::kBanded);
    gBitmapCache->AddUnnamed(b);
    gBitmapCache->Rename(b, name);
    return b;
  }
  SpriteDef* KeptDefinition(const char* name, Bitmap* bitmap) {
    SpriteDef* def = new SpriteDef(gBitmapCache);
    // No reference is added: the definition takes over the caller's and gives it back when it is
    // deleted.
    def->bitmap = bitmap;
    gSpriteDefCache->AddUnnamed(def);
    gSpriteDefCache->Rename(def, name);
    gSpriteDefCache->Release(def);
    return def;
  }
};

TEST_F(CachePurgeTest, DefinitionsArePurgedBeforeTheirBitmaps) {
  Bitmap* b = KeptBitmap("a.bmp", 8, 8);
  KeptDefinition("a.spr", b);  // holds the bitmap's only reference
  // In the other order the bitmap would still be referenced when its cache is purged, then drop to
  // 0 and stay behind.
  PurgeResourceCaches();
  EXPECT_EQ(gSpriteDefCache->Count(), 0);
  EXPECT_EQ(gBitmapCache->Count(), 0);
}

int gSentinel;
// MemAlloc hands on what the handler returns, so this address, which no heap block can have, marks
// a failed request.
void* AnswerSentinel(size_t) { return &gSentinel; }

TEST_F(CachePurgeTest, AnExhaustedHeapPurgesTheCachesWithoutAllocating) {
  for (int i = 0; i < 4; ++i) {
    char name[16] = "pic0.bmp";
    name[3] = char('0' + i);
    gBitmapCache->Release(KeptBitmap(name, 320, 320));  // 200 KB each, kept
  }
  // Fill every free byte: a handler that answers with a sentinel tells when
  // a size no longer fits.
  std::vector<void*> fillers;
  SetOutOfMemoryHandler(AnswerSentinel);
  // The size is halved only when it no longer fits, so each size is used up before the next, down
  // to 8 bytes.
  for (size_t n = 512u << 10; n >= 8;) {
    void* p = MemAlloc(n);
    if (p == &gSentinel) n /= 2; else fillers.push_back(p);
  }
  // Now only the purge can make room, and any allocation inside it would
  // end in the out-of-memory error.
  SetOutOfMemoryHandler(OnOutOfMemory);
  void* big = nullptr;
  // No single 200 KB bitmap leaves room for 600 KB, so the purge must free several and the heap
  // must join their space.
  EXPECT_FALSE(ENDS_IN_CRITICAL_ERROR(big = MemAlloc(600u << 10))) << halt_.line1;
  EXPECT_NE(big, nullptr);
  EXPECT_EQ(gBitmapCache->Count(), 0);
  MemFree(big);
  for (void* p : fillers) MemFree(p);
}

}  // namespace
