// The graphics configuration: name lists as written (texts only), the
// World's fonts, lists and layout file by display mode, a missing
// "gfx.ini", and a World that gives back all it took.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ini_file.h"
#include "gfx/font.h"
#include "playfield/gfx_config.h"
#include "tests/playfield/tile_fixture.h"

namespace {

// Copies the names into strings so that comparisons look at the text and not at pointers.
std::vector<std::string> Names(const NameList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list.At(i));
  return out;
}

using GfxConfigTest = TileTest;

// Unquoted values are passed over, so grey and 12 leave three hair names. A repeated section adds
// keys that the first one lacks but does not override those it has: npcbody keeps its five names.
// The same key under another section is not found, and a missing key or a null file gives an empty
// list.
TEST_F(GfxConfigTest, ANameListHoldsTheQuotedValuesOfTheFirstSectionInOrder) {
  IniFile ini;
  ini.Parse(
      "[bitmaps]\n"
      "npcbody = \"one\", \"two\", \"three\", \"four\", \"five\"\n"
      "npchair = \"brown\", grey, \"blond\", 12, \"red\"\n"
      "[bitmaps]\n"
      "npcbody = \"again\"\n"  // a second occurrence of the section
      "npchead = \"late\"\n"   // fills the first, which lacks it
      "[other]\n"
      "npcpremade = \"elsewhere\"\n");
  const struct { const char* key; std::vector<std::string> names; } kRows[] = {
      {"npcbody", {"one", "two", "three", "four", "five"}},
      {"npchair", {"brown", "blond", "red"}},
      {"npchead", {"late"}},
      {"npcpremade", {}},
      {"combatbg", {}}};
  for (const auto& r : kRows) {
    NameList names;
    ReadNameList(&ini, r.key, &names);
    EXPECT_EQ(Names(names), r.names) << r.key;
  }
  NameList none;
  ReadNameList(nullptr, "npcbody", &none);
  EXPECT_EQ(none.Count(), 0);
}

// The number is reduced modulo the count, so 4 in a list of three picks index 1. It has to be
// treated as unsigned: 0xFFFFFFFF taken as -1 would not give a valid index. An empty list has no
// modulus, so it yields null, which callers must expect.
TEST_F(GfxConfigTest, NamesByNumberWrapAndAnEmptyListHasNone) {
  NameList names;
  names.Add(DupString("a"));
  names.Add(DupString("b"));
  names.Add(DupString("c"));
  EXPECT_STREQ(NameByNumber(names, 0), "a");
  EXPECT_STREQ(NameByNumber(names, 4), "b");
  EXPECT_STREQ(NameByNumber(names, 0xFFFFFFFFu), "a");  // 4294967295 mod 3
  EXPECT_EQ(NameByNumber(NameList(), 7), nullptr);
}

// Only 'L' and 'Q' have a layout of their own here; the other letters in the table share
// layout.ini.
TEST_F(GfxConfigTest, TheLayoutFileByDisplayLetter) {
  const struct { char letter; const char* file; } kRows[] = {
      {'L', "layout_480.ini"}, {'Q', "layout_q.ini"}, {'H', "layout.ini"},
      {'P', "layout.ini"},     {'6', "layout.ini"},   {'S', "layout.ini"}};
  for (const auto& r : kRows) EXPECT_STREQ(LayoutFileFor(r.letter), r.file) << r.letter;
}

TEST_F(GfxConfigTest, TheWorldReadsFontsListsAndLayout) {
  const GfxNameLists& lists = world_->GfxNames();
  EXPECT_EQ(Names(lists.npcBody), (std::vector<std::string>{"body_a", "body_b"}));
  EXPECT_EQ(Names(lists.npcPremade), (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(Names(lists.npcHair), (std::vector<std::string>{"hair_a", "hair_b", "hair_c"}));
  EXPECT_EQ(Names(lists.npcHead), (std::vector<std::string>{"head_a"}));
  EXPECT_EQ(Names(lists.combatBg), (std::vector<std::string>{"cave", "field"}));
  for (int i : {World::kGenFont, World::kBigFont}) {
    // Stops the test on a missing font, since the next line would go through a null pointer.
    ASSERT_NE(world_->GetFont(i), nullptr) << i;
    EXPECT_GT(world_->GetFont(i)->GlyphHeight(), 0) << i;
  }
  // Different heights show that the two slots hold different fonts and not the same one twice.
  EXPECT_NE(world_->GetFont(World::kGenFont)->GlyphHeight(), world_->GetFont(World::kBigFont)->GlyphHeight());
  ASSERT_NE(world_->Graphics(), nullptr);
  EXPECT_STREQ(world_->Graphics()->GetStringPtr("", "file", "layout"), "plain");  // display 'P'
}

TEST_F(GfxConfigTest, FreeingTheListsEmptiesAllFive) {
  // Despite its name this also empties the combat backgrounds, not just the lists of person parts.
  world_->FreeNpcPartLists();
  const GfxNameLists& lists = world_->GfxNames();
  for (const NameList* l : {&lists.npcBody, &lists.npcPremade, &lists.npcHair, &lists.npcHead, &lists.combatBg}) {
    EXPECT_EQ(l->Count(), 0);
  }
}

TEST_F(GfxConfigTest, AWorldMadeAndDeletedGivesBackAllItTook) {
  const uint32_t before = HeapAllocated();
  World* world = new World;
  // Makes sure this second World really read its lists; otherwise an equal heap level at the end
  // would prove nothing about freeing them.
  EXPECT_EQ(world->GfxNames().combatBg.Count(), 2);
  EXPECT_GT(HeapAllocated(), before);
  delete world;
  EXPECT_EQ(HeapAllocated(), before);
  EXPECT_EQ(HeapVerify(), 0);
}

class WideGfxConfigTest : public TileTest {
 protected:
  // Uses the same archive as the plain fixture and changes only the display mode, so the layout
  // read below depends on the letter alone. The mode has to be set before the World is made,
  // because the World picks its layout while loading.
  void MountData() override {
    host::LauncherOptions o = OptionsWith(Archive());
    o.displayMode = 'L';
    Restart(o);
  }
};

TEST_F(WideGfxConfigTest, TheWideScreenReadsItsOwnLayout) {
  EXPECT_STREQ(world_->Graphics()->GetStringPtr("", "file", "layout"), "wide");
}

class NoGfxIniTest : public TileTest {
 protected:
  void MountData() override {
    // Static, so the archive is built once and its bytes outlive this call. The false leaves
    // "gfx.ini" out.
    static const std::vector<uint8_t> archive = tilefix::BuildArchive(false);
    StartWithArchive(archive);
  }
};

// Without the configuration the name lists are empty, but both fonts must still exist, so text can
// be drawn.
TEST_F(NoGfxIniTest, EmptyListsAndTheDefaultFonts) {
  const GfxNameLists& lists = world_->GfxNames();
  for (const NameList* l : {&lists.npcBody, &lists.npcPremade, &lists.npcHair, &lists.npcHead, &lists.combatBg}) {
    EXPECT_EQ(l->Count(), 0);
  }
  EXPECT_NE(world_->GetFont(World::kGenFont), nullptr);
  EXPECT_NE(world_->GetFont(World::kBigFont), nullptr);
  EXPECT_GT(world_->GetFont(World::kBigFont)->GlyphHeight(), 0);
}

// Worlds built in code before the caches exist (the story and creature
// fixtures, tools) read no configuration.
using GfxConfigWithoutEngineTest = WorldTest;

// Unlike the case of a missing "gfx.ini", there are no default fonts here: both the font and the
// layout are null, and code running on such a World cannot count on them.
TEST_F(GfxConfigWithoutEngineTest, AWorldBuiltInCodeReadsNothing) {
  EXPECT_EQ(world_->GfxNames().npcBody.Count(), 0);
  EXPECT_EQ(world_->GetFont(World::kGenFont), nullptr);
  EXPECT_EQ(world_->Graphics(), nullptr);
}

}  // namespace
