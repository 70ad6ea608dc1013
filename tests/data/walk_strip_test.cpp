// Walking-strip sources: three drawn directions become the eight of the
// strip, doubled, the diagonals reusing left and the right-hand side its
// mirror image; one frame a row serves all three phases; a strip can be the
// same as another; malformed sources are refused with their line.
#include <gtest/gtest.h>

#include <string>

#include "tests/data/bmp_check.h"
#include "tests/data/scratch_data.h"
#include "tools/data_builder/build_error.h"
#include "tools/data_builder/walk_strip.h"

namespace {

using datatest::ScratchData;

// Nine frames a..i, each filled with its letter, with a marker column 'z' on
// its left edge (so mirroring shows) and a keyed one on its right.
std::string Frame(char c) { return "z" + std::string(14, c) + "."; }

std::string Block(const char* label, char a, char b, char c) {
  std::string out = std::string(label) + "\n";
  for (int r = 0; r < 16; ++r) out += Frame(a) + " " + Frame(b) + " " + Frame(c) + "\n";
  return out;
}

std::string Legend() {
  std::string out = "depth = 24\ncolour = '.', key\ncolour = 'z', #000000\n";
  for (char c = 'a'; c <= 'i'; ++c) out += std::string("colour = '") + c + "', #0000" + std::to_string(10 + (c - 'a')) + "\n";
  return out;
}

uint32_t ColourOf(char c) { return 0xFF000000u | uint32_t(0x10 + (c - 'a')); }

databuild::Picture Build(const std::string& text) {
  databuild::SourceContext ctx(".");
  return databuild::BuildWalkStrip(text, "t.strip", ctx);
}

TEST(WalkStrip, ThreeDrawnDirectionsFillTheEight) {
  const databuild::Picture p =
      Build(Legend() + Block("down:", 'a', 'b', 'c') + Block("up:", 'd', 'e', 'f') + Block("left:", 'g', 'h', 'i'));
  ASSERT_EQ(p.image.width, 32);
  ASSERT_EQ(p.image.height, 768);
  // Per strip direction: its first frame's letter and whether it is mirrored.
  const struct {
    char first;
    bool mirrored;
  } expect[8] = {{'a', false}, {'g', false}, {'g', false}, {'g', false},
                 {'d', false}, {'g', true},  {'g', true},  {'g', true}};
  for (int d = 0; d < 8; ++d) {
    for (int phase = 0; phase < 3; ++phase) {
      SCOPED_TRACE("direction " + std::to_string(d) + " phase " + std::to_string(phase));
      const int top = (3 * d + phase) * 32;
      EXPECT_EQ(p.image.At(15, top + 20), ColourOf(char(expect[d].first + phase)));
      const int marker = expect[d].mirrored ? 30 : 0;  // doubled: two columns
      EXPECT_EQ(p.image.At(marker, top), 0xFF000000u);
      EXPECT_EQ(p.image.At(marker + 1, top + 31), 0xFF000000u);
      EXPECT_NE(p.image.At(expect[d].mirrored ? 0 : 30, top), 0xFF000000u);
    }
  }
}

TEST(WalkStrip, OneFrameARowServesEveryPhase) {
  std::string text = Legend();
  for (const char* label : {"down:", "up:", "left:"}) {
    text += std::string(label) + "\n";
    for (int r = 0; r < 16; ++r) text += Frame('e') + "\n";
  }
  const databuild::Picture p = Build(text);
  for (int f = 0; f < 24; ++f) EXPECT_EQ(p.image.At(20, f * 32 + 5), ColourOf('e')) << f;
}

TEST(WalkStrip, MalformedSourcesAreRefusedWithTheirLine) {
  // Lines: 1-12 the legend, 13 "down:", 30 "up:", 47 "left:", 64 the end.
  const std::string head = Legend();
  const std::string down = Block("down:", 'a', 'b', 'c'), up = Block("up:", 'd', 'e', 'f');
  const std::string left = Block("left:", 'g', 'h', 'i');
  const size_t row = Frame('a').size() * 3 + 3;
  std::string twoFrames = down, narrow = down;
  twoFrames.replace(down.size() - row, row - 1, Frame('a') + " " + Frame('b'));
  narrow.replace(down.size() - row, row - 1, Frame('a') + " " + Frame('b') + " " + Frame('c').substr(1));
  const struct {
    std::string text, message;
  } cases[] = {
      {head + down + left, "t.strip:30: expected the line 'up:'"},
      {head + twoFrames + up + left, "t.strip:29: a row holds one or three frames"},
      {head + narrow + up + left, "t.strip:29: frames are 16 characters wide"},
      {"scale = 2\n" + head + down + up + left, "t.strip:1: walking strips are drawn at 16 x 16"},
      {head + down + up + left + "xyz\n", "t.strip:64: nothing follows"},
      {head + down + up + left.substr(0, 40), "'left:' needs 16 rows"},
      {"same = \"a.strip\"\ndepth = 8\n", "or is only same"},
      {head, "or is only same"},
  };
  for (const auto& c : cases) {
    std::string got;
    try {
      Build(c.text);
    } catch (const databuild::BuildError& e) {
      got = e.what();
    }
    EXPECT_NE(got.find(c.message), std::string::npos) << "got: " << got << "\nwanted: " << c.message;
  }
}

using StripCopies = ScratchData;

TEST_F(StripCopies, ACopyIsTheSameStripAndCannotBeCopiedAgain) {
  Write("npc/walk_parts/a.strip", Legend() + Block("down:", 'a', 'b', 'c') + Block("up:", 'd', 'e', 'f') +
                                      Block("left:", 'g', 'h', 'i'));
  Write("npc/walk_full/b.strip", "; a copy\nsame = \"npc/walk_parts/a.strip\"\n");
  const std::vector<databuild::Member> members = databuild::CollectMembers(dir_ / "data");
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].name, "npc/walk_full/b.bmp");
  EXPECT_EQ(members[0].bytes, members[1].bytes);

  Write("npc/walk_full/c.strip", "same = \"npc/walk_full/b.strip\"\n");
  EXPECT_EQ(Error(), "npc/walk_full/c.strip:1: 'npc/walk_full/b.strip' is itself a copy; name the drawn strip");
}

}  // namespace
