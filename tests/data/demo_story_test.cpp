// The demo story as the game reads it: build/data.zip mounted as the data
// archive, its story folder loaded by World::LoadStory, each region's cells
// and each level's triggers, all compared with the compiler's own model of
// data/ (and the same for the unsplit form the builder writes on request).
#include <gtest/gtest.h>

#include <unistd.h>

#include <map>
#include <set>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_system.h"
#include "game/action_queue.h"
#include "game/flag.h"
#include "game/item.h"
#include "game/monster_record.h"
#include "game/npc_record.h"
#include "game/string_pool.h"
#include "game/trigger.h"
#include "game/world.h"
#include "playfield/map.h"
#include "playfield/map_level.h"
#include "playfield/map_region.h"
#include "tests/data/data_archive.h"
#include "tests/support/files_fixture.h"
#include "tests/support/run_command.h"
#include "tools/data_builder/story_compiler.h"

namespace {

// Compares two readings of the same story: the model compiled from the source data and the world
// that the game's loader builds from an archive. SetUp opens the archive and compiles the model; a
// test then calls Load to mount either the built archive or an unsplit one, and ExpectRecords
// looks up the model's records in the world by uid or name. Cells and level triggers are loaded on
// demand, so the test of the split form fetches them region by region before comparing. The last
// test needs no world and compares written files byte for byte.
const std::filesystem::path kData = std::filesystem::path(VARNOLT_SOURCE_DIR) / "data";

// The compiler's view of an archive: its member names and gfx.ini.
databuild::ArchiveView ViewOfArchive(const datatest::DataArchive& archive) {
  std::vector<databuild::Member> members;
  for (const datatest::ZipMember& z : archive.members()) {
    databuild::Member m;
    m.name = z.name;
    // Only gfx.ini is unpacked; every other member is passed on by name with no bytes.
    if (datatest::Folded(z.name) == "gfx.ini") m.bytes = archive.ReadOrEmpty(z.name);
    members.push_back(std::move(m));
  }
  return databuild::ViewOf(members);
}

class DemoStory : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    std::string why;
    bytes_ = datatest::ReadFileBytes(VARNOLT_DATA_ZIP);
    // A fatal failure in SetUp keeps the test body from running, so no test works with a model
    // made from an archive that did not open.
    ASSERT_TRUE(archive_.Open(bytes_, &why)) << why;
    model_ = databuild::CompileStory(kData, ViewOfArchive(archive_));
  }
  void TearDown() override {
    // Taken down in the opposite order to Load: the world goes before the queue it was given, and
    // the file system last. Deleting the null pointers of a test that never called Load does
    // nothing.
    delete world_;
    delete queue_;
    StringPool::Destroy();
    delete gFileSystem;
    // The pointer is global and outlives the fixture, so it must not keep the address of a deleted
    // object for the next test.
    gFileSystem = nullptr;
  }

  // Mounts the archive and loads its story into a new world.
  void Load(const std::vector<uint8_t>& zip) {
    // The archive is in place before the file system is made, and the string pool and queue exist
    // before the story is loaded into the world.
    StartWithArchive(zip);
    gFileSystem = new FileSystem;
    StringPool::Create();
    queue_ = new ActionQueue;
    world_ = new World;
    world_->SetActionQueue(queue_);
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_EQ(world_->LoadStory("Story"), 1);
  }

  // The people, items and monsters of the model, each found in the world.
  void ExpectRecords() {
    for (const story::Npc& n : model_.npcs) {
      NpcRecord* record = world_->GetNpc(n.uid);
      // Looked up by uid, then checked for null before the name and topics are read from it.
      ASSERT_NE(record, nullptr) << *n.name;
      EXPECT_STREQ(record->name, n.name->c_str());
      EXPECT_EQ(record->topics.Count(), int(n.topics.size())) << *n.name;
    }
    // The look-up goes by name and must give back the same uid, so two items with one name would
    // fail for at least one of them.
    for (const story::ItemGroup& g : model_.itemGroups)
      for (const story::Item& i : g.items) EXPECT_EQ(world_->FindItemByName(i.name->c_str()), i.uid) << *i.name;
    for (const story::Monster& m : model_.monsters) EXPECT_NE(world_->GetMonster(m.uid), nullptr) << *m.name;
    for (const story::Quest& q : model_.quests) EXPECT_EQ(world_->FindQuestByName(q.name->c_str()), q.uid);
    for (const story::Flag& f : model_.flags) {
      ASSERT_NE(world_->GetFlag(f.uid), nullptr) << f.name;
      EXPECT_EQ(world_->GetFlag(f.uid)->nValue, f.nValue) << f.name;
      EXPECT_EQ(world_->GetFlag(f.uid)->nHiValue, f.nHiValue) << f.name;
    }
  }

  // Open receives a copy, so these raw bytes stay whole for Load to mount.
  std::vector<uint8_t> bytes_;
  datatest::DataArchive archive_;
  story::Story model_;
  ActionQueue* queue_ = nullptr;
  World* world_ = nullptr;
};

TEST_F(DemoStory, TheModelHoldsTheDemoWorld) {
  // The sizes are asserted before the indexing that relies on them.
  ASSERT_EQ(model_.regions.size(), 2u);
  EXPECT_EQ(model_.regions[0].name, "Greenvale");
  EXPECT_EQ(model_.regions[1].name, "Deepcave");
  ASSERT_EQ(model_.regions[0].maps.size(), 2u);
  EXPECT_EQ(model_.regions[0].maps[1].levels[0].name, "Hills");
  ASSERT_EQ(model_.regions[1].maps[0].levels.size(), 2u);
  EXPECT_EQ(model_.startLevel, model_.regions[0].maps[0].levels[0].uid);
  std::set<int32_t> categories, modes;
  for (const story::ItemGroup& g : model_.itemGroups) categories.insert(g.category);
  // The categories must be exactly these six, while the walk modes below need only include the
  // listed ones.
  EXPECT_EQ(categories, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
  for (const story::Npc& n : model_.npcs) modes.insert(n.moveKind);
  for (int mode : {0, 1, 2, 4, 6, 7, 8, 9}) EXPECT_TRUE(modes.count(mode)) << "walk mode " << mode;
  std::map<uint32_t, int> buckets;
  // People whose uids leave the same remainder by 15 fall together: 4, 19 and 34 all land in
  // bucket 4. The demo must have at least one bucket with three, so that finding a person among
  // others in a bucket is exercised.
  for (const story::Npc& n : model_.npcs) ++buckets[n.uid % 15];
  int most = 0;
  for (const auto& b : buckets) most = std::max(most, b.second);
  EXPECT_GE(most, 3) << "three people share a bucket";
}

TEST_F(DemoStory, TheArchiveLoadsIntoTheWorldAsCompiled) {
  Load(bytes_);
  ASSERT_EQ(world_->Regions().Count(), int(model_.regions.size()));
  // The model spells the region "Greenvale", so this look-up succeeds only if case is ignored.
  EXPECT_NE(world_->FindLevel("greenvale", "village", "VILLAGE"), nullptr) << "story.txt's start";
  for (size_t r = 0; r < model_.regions.size(); ++r) {
    MapRegion* region = world_->Regions().At(int(r));
    EXPECT_STREQ(region->name, model_.regions[r].name.c_str());
    // The cells are there only between this call and FreeCells below, so all comparing of this
    // region's levels happens in between.
    region->LoadCells();
    for (size_t m = 0; m < model_.regions[r].maps.size(); ++m)
      for (size_t l = 0; l < model_.regions[r].maps[m].levels.size(); ++l) {
        const story::MapLevel& want = model_.regions[r].maps[m].levels[l];
        MapLevel* level = world_->GetLevel(want.uid);
        ASSERT_NE(level, nullptr) << want.name;
        // Equal sizes come first, because x and y run over the model's size and index its cells.
        ASSERT_EQ(level->width, want.width);
        ASSERT_EQ(level->height, want.height);
        for (int32_t y = 0; y < want.height; ++y)
          for (int32_t x = 0; x < want.width; ++x) {
            const LevelCell* cell = level->CellAt(x, y);
            ASSERT_NE(cell, nullptr) << want.name;
            for (uint32_t layer = 0; layer < kCellLayerCount; ++layer)
              ASSERT_EQ(CellLayerValue(*cell, layer), CellLayerValue(want.cells[size_t(y * want.width + x)], layer))
                  << want.name << " " << x << ":" << y << " layer " << layer;
          }
        // Triggers are fetched level by level here, so the total is complete only after the loops
        // over all regions.
        world_->LoadLevelTriggers(want.uid);
      }
    region->FreeCells();
  }
  size_t triggers = 0;
  for (const story::Trigger& t : model_.triggers) {
    triggers += 1;
    EXPECT_NE(world_->Index().Find(t.uid), nullptr) << t.note;
  }
  // Finding each uid shows that none is missing; the equal count shows that there are no extra
  // ones.
  EXPECT_EQ(world_->Triggers().Count(), int(triggers));
  ExpectRecords();
}

TEST_F(DemoStory, TheUnsplitFormLoadsTheSameRecords) {
  // The process id keeps test runs that go on at the same time from writing to one file.
  const std::filesystem::path out = std::filesystem::temp_directory_path() / ("varnolt_unsplit_" + std::to_string(getpid()) + ".zip");
  std::string output;
  ASSERT_EQ(datatest::RunCommand(datatest::ShellQuoted(VARNOLT_DATA_BUILDER) + " --unsplit --data " +
                                     datatest::ShellQuoted(kData.string()) + " --out " + datatest::ShellQuoted(out.string()),
                       &output),
            0)
      << output;
  datatest::DataArchive unsplit;
  std::string why;
  ASSERT_TRUE(unsplit.Open(datatest::ReadFileBytes(out.string()), &why)) << why;
  // Only names under "Story/" are judged. Any region or level file there would mean the story was
  // still split.
  for (const datatest::ZipMember& m : unsplit.members())
    if (m.name.rfind("Story/", 0) == 0) {
      EXPECT_TRUE(m.name == "Story/story.rpg" || m.name == "Story/story.txt") << m.name;
    }
  Load(datatest::ReadFileBytes(out.string()));
  // The bytes were already read into memory for the mount, so the file can go before the records
  // are checked.
  std::filesystem::remove(out);
  // Here the whole count must be reached by loading the story alone, with no call for single
  // levels.
  EXPECT_EQ(world_->Triggers().Count(), int(model_.triggers.size()));
  ExpectRecords();
}

TEST_F(DemoStory, TwoCompilationsWriteTheSameFiles) {
  std::vector<story::StoryFile> a, b;
  // WriteStory returns its error as text, so an empty string means success.
  ASSERT_EQ(story::WriteStory(model_, story::StoryLayout::Split(), "Story", &a), "");
  // The second run compiles from the source again, so an order or number that changes between runs
  // would show up as a difference.
  ASSERT_EQ(story::WriteStory(databuild::CompileStory(kData, ViewOfArchive(archive_)), story::StoryLayout::Split(),
                              "Story", &b),
            "");
  // Needed before the loop, which uses one index for both lists.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].path, b[i].path);
    EXPECT_TRUE(a[i].bytes == b[i].bytes) << a[i].path;
    // The written bytes are copied into a vector of the type the archive returns so that the two
    // can be compared. This also catches an archive built before the data was last changed.
    EXPECT_TRUE(archive_.ReadOrEmpty(a[i].path) == std::vector<uint8_t>(a[i].bytes.begin(), a[i].bytes.end()))
        << a[i].path << " in data.zip is what the compiler writes";
  }
}

}  // namespace
