/*
 * Checks how texts are packed into the pool's chunks and who frees what. Intern takes over a heap
 * text and frees it, while Add copies a text and leaves the source alone; both put the result in
 * the first chunk with room, or in a new chunk when there is none. A chunk is a 4-byte count of
 * used bytes followed by the texts, each with its NUL. The fixture compares the heap before Create
 * and after Destroy, so a chunk or an interned text that is not freed fails the test that made it.
 * The last test follows the pool through the game's own start-up and shutdown.
 */
#include "game/string_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/heap.h"
#include "engine/string_util.h"
#include "tests/support/demo_module.h"
#include "tests/support/module_fixture.h"

namespace {

// Intern takes only a text the caller owns: a literal or a const text is
// refused at compile time (Add is for those).
template <class T, class = void>
struct CanIntern : std::false_type {};
// Chosen only when a call to Intern with a T compiles; otherwise the false case above stands. The
// overload rules are thus checked while building, with no pool needed.
template <class T>
struct CanIntern<T, std::void_t<decltype(std::declval<StringPool&>().Intern(std::declval<T>()))>>
    : std::true_type {};
static_assert(CanIntern<char*>::value, "a heap text interns");
static_assert(!CanIntern<const char*>::value, "a borrowed text does not");
static_assert(!CanIntern<const char(&)[4]>::value, "a literal does not");

class StringPoolTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    UseHeap(4u << 20);
    // Taken after the heap is set up and before the pool exists, so the pool object itself is part
    // of what Destroy must give back.
    baseline_ = HeapAllocated();
    pool_ = StringPool::Create();
  }
  void TearDown() override {
    StringPool::Destroy();
    EXPECT_EQ(gStringPool, nullptr);
    EXPECT_EQ(HeapAllocated(), baseline_) << "the pool gave back all it took";
    EXPECT_EQ(HeapVerify(), 0);
  }

  // A heap text of n characters.
  static char* HeapText(size_t n, char c = 'x') { return DupString(std::string(n, c).c_str()); }

  StringPool* pool_ = nullptr;
  uint32_t baseline_ = 0;
};

// A text fits only while the used bytes stay below 16384. After 10000 bytes, 6383 more make 16383
// and stay in the chunk, but 6384 would make exactly 16384 and open a second one.
TEST_F(StringPoolTest, ATextThatWouldFillAChunkExactlyStartsANewOne) {
  struct Case { uint32_t second; int chunks; };  // n with the NUL, after 10000
  const Case cases[] = {{6383, 1}, {6384, 2}, {6385, 2}};
  for (const Case& c : cases) {
    pool_->Clear();
    pool_->Intern(HeapText(10000 - 1));
    pool_->Intern(HeapText(c.second - 1));
    EXPECT_EQ(pool_->ChunkCount(), c.chunks) << c.second;
    EXPECT_EQ(pool_->ChunkUsed(0), c.chunks == 1 ? 10000 + c.second : 10000u) << c.second;
  }
}

// Two texts of 10000 bytes cannot share a chunk, so the first is left with room at its end.
// "short" needs 6 bytes and goes there, at offset 10000, although the second chunk is newer.
TEST_F(StringPoolTest, AShortTextGoesToTheFirstChunkWithRoom) {
  const char* first = pool_->Intern(HeapText(9999, 'a'));
  const char* second = pool_->Intern(HeapText(9999, 'b'));
  ASSERT_EQ(pool_->ChunkCount(), 2);
  const char* third = pool_->Add("short");
  EXPECT_EQ(third, first + 10000) << "back into the older chunk";
  EXPECT_EQ(pool_->ChunkUsed(0), 10006u);
  EXPECT_EQ(std::string(second), std::string(9999, 'b'));
}

TEST_F(StringPoolTest, NullGivesNullAndAllocatesNothing) {
  const uint32_t before = HeapAllocated();
  EXPECT_EQ(pool_->Intern(nullptr), nullptr);
  EXPECT_EQ(pool_->Add(nullptr), nullptr);
  EXPECT_EQ(HeapAllocated(), before);
  EXPECT_EQ(pool_->ChunkCount(), 0);
}

TEST_F(StringPoolTest, InternFreesTheHeapTextAndAddCopiesALiteral) {
  const uint32_t before = HeapAllocated();
  const char* pooled = pool_->Intern(DupString("sword"));
  const uint32_t chunk = HeapAllocated() - before;
  EXPECT_STREQ(pooled, "sword");
  EXPECT_GE(chunk, StringPool::kChunkTextBytes);
  EXPECT_LT(chunk, StringPool::kChunkTextBytes + 64) << "the passed text was freed";
  static const char kDefault[] = "combat/monsters/barbar.spr";
  const char* copy = pool_->Add(kDefault);
  EXPECT_NE(copy, kDefault);
  EXPECT_STREQ(copy, kDefault);
  // The copy fits in the chunk that the first text opened, so the heap does not grow.
  EXPECT_EQ(HeapAllocated() - before, chunk);
}

TEST_F(StringPoolTest, ATextTooBigForAChunkGetsOneOfItsOwnSize) {
  const char* small = pool_->Add("a");
  const char* big = pool_->Intern(HeapText(20000, 'B'));
  ASSERT_EQ(pool_->ChunkCount(), 2);
  EXPECT_EQ(pool_->ChunkUsed(1), 20001u);
  EXPECT_EQ(std::string(big), std::string(20000, 'B'));
  // Each one-letter text takes 2 bytes, so "b" starts 2 after "a", and "d" later brings the first
  // chunk to 6.
  EXPECT_EQ(pool_->Add("b"), small + 2) << "the next short text still goes to the first chunk";
  pool_->Add(std::string(StringPool::kChunkTextBytes - 1, 'c').c_str());  // n = 16384
  EXPECT_EQ(pool_->ChunkCount(), 3);
  EXPECT_EQ(pool_->ChunkUsed(2), StringPool::kChunkTextBytes);
  pool_->Add("d");
  EXPECT_EQ(pool_->ChunkUsed(0), 6u) << "full chunks are passed over";
}

// Callers keep the bare pointers, so adding chunks must not move older texts. The texts average
// about 58 bytes, which makes some 580000 bytes and about 35 chunks, and they are compared only
// after the last one is in.
TEST_F(StringPoolTest, PooledTextsKeepTheirAddressAndContents) {
  std::vector<std::pair<const char*, std::string>> texts;
  for (int i = 0; i < 10000; ++i) {
    const std::string text = "text " + std::to_string(i) + std::string(size_t(i % 97), '.');
    texts.emplace_back(pool_->Intern(DupString(text.c_str())), text);
  }
  EXPECT_GT(pool_->ChunkCount(), 20);
  for (const auto& t : texts) ASSERT_EQ(std::string(t.first), t.second);
  EXPECT_EQ(HeapVerify(), 0);
}

TEST_F(StringPoolTest, ClearLeavesAnEmptyPoolThatStillWorks) {
  pool_->Add("one");
  pool_->Add(std::string(20000, 'x').c_str());
  pool_->Clear();
  EXPECT_EQ(pool_->ChunkCount(), 0);
  EXPECT_STREQ(pool_->Add("two"), "two");
  EXPECT_EQ(pool_->ChunkCount(), 1);
}

TEST_F(StringPoolTest, ChunksAddedByHandAreUsedAndFreed) {
  char* chunk = static_cast<char*>(MemAlloc(4 + StringPool::kChunkTextBytes));
  const uint32_t used = 100;
  // Marks the first 100 text bytes as taken, so the next text must start at offset 4 + 100. The
  // pool then owns the chunk, and FreeChunks returns it to the heap.
  memcpy(chunk, &used, 4);
  EXPECT_EQ(pool_->AddChunk(chunk), 0);
  EXPECT_EQ(pool_->Add("x"), chunk + 4 + 100);
  pool_->FreeChunks();
  EXPECT_EQ(pool_->ChunkCount(), 0);
}

// The game's start-up makes the pool before any story is read; shutdown
// destroys it.
class StringPoolLifeTest : public DemoModuleTest {};

TEST_F(StringPoolLifeTest, StartUpCreatesThePoolAndShutdownDestroysIt) {
  Init(DemoOptions());
  ASSERT_NE(gStringPool, nullptr);
  EXPECT_GT(gStringPool->ChunkCount(), 0) << "the started game's first level pooled its texts";
  Shutdown();
  EXPECT_EQ(gStringPool, nullptr);
}

}  // namespace
