// Fixture for save games: the world of tests/support/save_world.h in place
// of WorldTest's, helpers that save and load through the pool with the
// pool's heap counted, and a fresh world of the same story.
#pragma once

#include <string>

#include "tests/game/world_fixture.h"
#include "tests/support/save_world.h"

class SaveTest : public WorldTest {
 protected:
  static constexpr uint32_t kHills = saveworld::kHills;
  static constexpr uint32_t kCave = saveworld::kCave;
  static constexpr uint32_t kWolf = saveworld::kWolf;
  static constexpr uint32_t kGuard = saveworld::kGuard;
  static constexpr uint32_t kSword = saveworld::kSword;
  static constexpr uint32_t kMail = saveworld::kMail;

  void SetUp() override {
    WorldTest::SetUp();
    saveworld::BuildSaveWorld(world_);
  }
  void Play() { saveworld::PlaySaveWorld(world_); }

  PtrArray<Trigger>& Triggers() { return world_->Triggers(); }

  // Saves with the pool's heap counted (the fired list is collected first
  // so its growth is not taken for pool bytes).
  int Save(const char* path) {
    world_->CollectFiredTriggers();
    const uint32_t before = HeapAllocated();
    const int saved = world_->SaveGame(path);
    poolBytes_ += HeapAllocated() - before;
    return saved;
  }
  std::string Saved(const char* path = "savegame\\save0.dat") {
    EXPECT_EQ(Save(path), 1);
    return ReadPool(path);
  }
  // Anything that writes pool files, with their heap counted.
  template <class F>
  auto Counted(F f) {
    world_->CollectFiredTriggers();
    const uint32_t before = HeapAllocated();
    auto result = f();
    poolBytes_ += HeapAllocated() - before;
    return result;
  }
  // A fresh world of the same story in place of the test's world.
  void FreshWorld() {
    delete world_;
    world_ = new World;
    world_->SetActionQueue(queue_);
    saveworld::BuildSaveWorld(world_);
  }
};
